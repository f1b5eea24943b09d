#ifndef SCANMANAGERIMPL_SCANMANAGERIMPLTYPES_H
#define SCANMANAGERIMPL_SCANMANAGERIMPLTYPES_H

#include <stdint.h>

#include <binder/Parcel.h>
#include <utils/String8.h>

namespace android {

// Analogue programme settings kept beside the programme data.
struct AtvMisc {
    bool bIsAutoColorSystem;
    int8_t eAudioMode;
    int8_t eAudioStandard;
    bool eMedium;
    int8_t eVideoStandard;
    int8_t eVolumeCompensation;
    bool isAutoFrequencyTuning;
    bool isDirectTuned;
    int8_t isDualAudioSelected;
    bool isHide;
    bool isLock;
    bool isRealtimeAudioDetectionEnabled;
    bool isSkip;
    int16_t u8AutoFrequencyTuningOffset;
    int16_t u8ChannelNumber;
    int8_t u8Favorite;
    int8_t unused;
};

constexpr int kAtvListPageSize = 5;

// One analogue programme.
struct AtvProgramData {
    int8_t finetune;
    int16_t listPage[kAtvListPageSize];
    AtvMisc misc;
    String8 name;
    int32_t pll;
    int16_t sort;
};

struct DtvNetworkRegion {
    String8 NetworkName;
    int16_t NetworkID;
};

constexpr int kMaxNetworkRegions = 254;

// The networks of a region; entries from 0 up to networkRegionsCount are valid.
struct DtvNetworkRegionInfo {
    int16_t networkRegionsCount;
    DtvNetworkRegion dtvNetworkRegion[kMaxNetworkRegions];
};

// The number of valid entries a count names, within the record's capacity.
// A count above the capacity keeps the entries the record can hold; a
// negative count names none.
int boundedRegionCount(int32_t count);

// Wire forms. AtvProgramData does not travel in declaration order: finetune,
// listPage, name, pll, sort, then the misc fields. DtvNetworkRegionInfo
// travels as its count and that many (name, id) pairs.
void writeRecord(Parcel& parcel, const AtvProgramData& data);
void readRecord(const Parcel& parcel, AtvProgramData& data);
void writeRecord(Parcel& parcel, const DtvNetworkRegionInfo& info);
void readRecord(const Parcel& parcel, DtvNetworkRegionInfo& info);

}  // namespace android

#endif
