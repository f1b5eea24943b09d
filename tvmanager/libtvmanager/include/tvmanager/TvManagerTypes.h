#ifndef TVMANAGER_TVMANAGERTYPES_H
#define TVMANAGER_TVMANAGERTYPES_H

#include <stdint.h>

#include <binder/Parcel.h>
#include <utils/String8.h>

namespace android {

// Reply of getTvInfo.
struct TvTypeInfo {
    int32_t eTV_type;
    int32_t eATV_type;
    int32_t eDTV_type;
    int32_t eAUDIO_type;
    int32_t eSTB_type;
    int32_t eIPEnable_type;
    int16_t u8RoutePath[4];
};

// Argument of resetForUsbUpgrade.
struct TvUsbUpgradeCfg {
    bool IsUpgradeKernel;
    bool IsUpgradeRootfs;
    bool IsUpgradeKrlib;
    bool IsUpgradeApplication;
    bool IsUpgradeConfig;
    String8 acPath;
};

// Wire form of the records, field by field in declaration order.
void writeRecord(Parcel& parcel, const TvTypeInfo& info);
void readRecord(const Parcel& parcel, TvTypeInfo& info);
void writeRecord(Parcel& parcel, const TvUsbUpgradeCfg& cfg);
void readRecord(const Parcel& parcel, TvUsbUpgradeCfg& cfg);

}  // namespace android

#endif
