/*
 * Defines how two TV record types are laid out in a Parcel. The fields carry no names or tags, so
 * each readRecord must take them in the order and types its writeRecord used.
 */
#include <tvmanager/TvManagerTypes.h>

#include <serviceclient/Marshal.h>

namespace android {

using serviceclient::read;
using serviceclient::writeAll;

void writeRecord(Parcel& parcel, const TvTypeInfo& info) {
    writeAll(parcel, info.eTV_type, info.eATV_type, info.eDTV_type, info.eAUDIO_type, info.eSTB_type,
             info.eIPEnable_type);
    // The number of routes isn't written: the array's size sets it on both sides, so changing that
    // size changes the format.
    for (const int16_t route : info.u8RoutePath) serviceclient::write(parcel, route);
}

void readRecord(const Parcel& parcel, TvTypeInfo& info) {
    info.eTV_type = read<int32_t>(parcel);
    info.eATV_type = read<int32_t>(parcel);
    info.eDTV_type = read<int32_t>(parcel);
    info.eAUDIO_type = read<int32_t>(parcel);
    info.eSTB_type = read<int32_t>(parcel);
    info.eIPEnable_type = read<int32_t>(parcel);
    for (int16_t& route : info.u8RoutePath) route = read<int16_t>(parcel);
}

void writeRecord(Parcel& parcel, const TvUsbUpgradeCfg& cfg) {
    // Five flags come first and the path last; moving one flag would still read without error but
    // give it another's meaning.
    writeAll(parcel, cfg.IsUpgradeKernel, cfg.IsUpgradeRootfs, cfg.IsUpgradeKrlib, cfg.IsUpgradeApplication,
             cfg.IsUpgradeConfig, cfg.acPath);
}

void readRecord(const Parcel& parcel, TvUsbUpgradeCfg& cfg) {
    cfg.IsUpgradeKernel = read<bool>(parcel);
    cfg.IsUpgradeRootfs = read<bool>(parcel);
    cfg.IsUpgradeKrlib = read<bool>(parcel);
    cfg.IsUpgradeApplication = read<bool>(parcel);
    cfg.IsUpgradeConfig = read<bool>(parcel);
    cfg.acPath = read<String8>(parcel);
}

}  // namespace android
