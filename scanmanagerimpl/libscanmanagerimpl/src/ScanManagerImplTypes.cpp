/*
 * Defines how program and region records are laid out in a parcel. Fields are identified by
 * position alone, so each read must take the same types in the same order as the matching write;
 * writeMisc() and readMisc() handle the nested part of AtvProgramData. Region lists have a leading
 * count, which boundedRegionCount() limits on both sides.
 */
#include <scanmanagerimpl/ScanManagerImplTypes.h>

#include <serviceclient/Marshal.h>

namespace android {

using serviceclient::read;
using serviceclient::writeAll;

// Maps a negative count to 0 and caps a large one: -3 gives 0, and kMaxNetworkRegions + 1 gives
// kMaxNetworkRegions.
int boundedRegionCount(int32_t count) {
    if (count < 0) return 0;
    return count > kMaxNetworkRegions ? kMaxNetworkRegions : count;
}

static void writeMisc(Parcel& parcel, const AtvMisc& misc) {
    writeAll(parcel, misc.bIsAutoColorSystem, misc.eAudioMode, misc.eAudioStandard, misc.eMedium, misc.eVideoStandard,
             misc.eVolumeCompensation, misc.isAutoFrequencyTuning, misc.isDirectTuned, misc.isDualAudioSelected,
             misc.isHide, misc.isLock, misc.isRealtimeAudioDetectionEnabled, misc.isSkip,
             misc.u8AutoFrequencyTuningOffset, misc.u8ChannelNumber, misc.u8Favorite, misc.unused);
}

// A field added or moved here must change at the same place in writeMisc(), or the fields after it
// are read from the wrong position.
static void readMisc(const Parcel& parcel, AtvMisc& misc) {
    misc.bIsAutoColorSystem = read<bool>(parcel);
    misc.eAudioMode = read<int8_t>(parcel);
    misc.eAudioStandard = read<int8_t>(parcel);
    misc.eMedium = read<bool>(parcel);
    misc.eVideoStandard = read<int8_t>(parcel);
    misc.eVolumeCompensation = read<int8_t>(parcel);
    misc.isAutoFrequencyTuning = read<bool>(parcel);
    misc.isDirectTuned = read<bool>(parcel);
    misc.isDualAudioSelected = read<int8_t>(parcel);
    misc.isHide = read<bool>(parcel);
    misc.isLock = read<bool>(parcel);
    misc.isRealtimeAudioDetectionEnabled = read<bool>(parcel);
    misc.isSkip = read<bool>(parcel);
    misc.u8AutoFrequencyTuningOffset = read<int16_t>(parcel);
    misc.u8ChannelNumber = read<int16_t>(parcel);
    misc.u8Favorite = read<int8_t>(parcel);
    misc.unused = read<int8_t>(parcel);
}

void writeRecord(Parcel& parcel, const AtvProgramData& data) {
    serviceclient::write(parcel, data.finetune);
    for (const int16_t page : data.listPage) serviceclient::write(parcel, page);
    writeAll(parcel, data.name, data.pll, data.sort);
    writeMisc(parcel, data.misc);
}

void readRecord(const Parcel& parcel, AtvProgramData& data) {
    data.finetune = read<int8_t>(parcel);
    for (int16_t& page : data.listPage) page = read<int16_t>(parcel);
    data.name = read<String8>(parcel);
    data.pll = read<int32_t>(parcel);
    data.sort = read<int16_t>(parcel);
    readMisc(parcel, data.misc);
}

// A count outside the record is bounded first, so no entry past the
// record is ever read or written.
void writeRecord(Parcel& parcel, const DtvNetworkRegionInfo& info) {
    const int count = boundedRegionCount(info.networkRegionsCount);
    // The bounded count is sent, not the stored one, so that it equals the number of pairs that
    // follow.
    parcel.writeInt32(count);
    for (int i = 0; i < count; ++i) {
        writeAll(parcel, info.dtvNetworkRegion[i].NetworkName, info.dtvNetworkRegion[i].NetworkID);
    }
}

void readRecord(const Parcel& parcel, DtvNetworkRegionInfo& info) {
    const int count = boundedRegionCount(parcel.readInt32());
    // Narrowing comes after bounding: 65537 cast to int16_t first would turn into 1 and look
    // valid. Entries beyond count keep what they held before.
    info.networkRegionsCount = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
        info.dtvNetworkRegion[i].NetworkName = read<String8>(parcel);
        info.dtvNetworkRegion[i].NetworkID = read<int16_t>(parcel);
    }
}

}  // namespace android
