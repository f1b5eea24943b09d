/*
 * Carries seven info records across a binder Parcel, each through a writeRecord and readRecord
 * pair that overload resolution picks by the record's type. A Parcel holds values in sequence
 * without field names, so both halves of a pair have to name the same fields in the same order and
 * with matching types. A field added, moved or retyped in one half needs the same change in the
 * other, or the values after it land in the wrong places. No state is kept between calls. The
 * audio list varies in length, so its count travels ahead of its entries.
 */
#include <playerimpl/PlayerImplTypes.h>

#include <serviceclient/Arrays.h>
#include <serviceclient/Marshal.h>

namespace android {

using serviceclient::boundedCount;
using serviceclient::read;
using serviceclient::readEach;
using serviceclient::writeAll;
using serviceclient::writeEach;

void writeRecord(Parcel& parcel, const VideoArcInfo& info) {
    writeAll(parcel, info.enARCType, info.en3DARCType, info.s16Adj_ARC_Left, info.s16Adj_ARC_Right,
             info.s16Adj_ARC_Up, info.s16Adj_ARC_Down, info.bSetCusWin);
}

// Each field is read in a statement of its own because a read moves the parcel's position on.
// Reads passed as arguments to one call could run in any order and swap, say, the left and right
// adjustments.
void readRecord(const Parcel& parcel, VideoArcInfo& info) {
    info.enARCType = read<int32_t>(parcel);
    info.en3DARCType = read<int32_t>(parcel);
    info.s16Adj_ARC_Left = read<int16_t>(parcel);
    info.s16Adj_ARC_Right = read<int16_t>(parcel);
    info.s16Adj_ARC_Up = read<int16_t>(parcel);
    info.s16Adj_ARC_Down = read<int16_t>(parcel);
    info.bSetCusWin = read<bool>(parcel);
}

void writeRecord(Parcel& parcel, const VideoInfo& info) {
    writeAll(parcel, info.u16HResolution, info.u16VResolution, info.u32FrameRate, info.enScanType, info.u8ModeIndex);
}

// The template argument, not the field's prefix, decides how a value is read: the u16, u32 and u8
// fields here come back as signed 16, 32 and 8 bit integers.
void readRecord(const Parcel& parcel, VideoInfo& info) {
    info.u16HResolution = read<int16_t>(parcel);
    info.u16VResolution = read<int16_t>(parcel);
    info.u32FrameRate = read<int32_t>(parcel);
    info.enScanType = read<int32_t>(parcel);
    info.u8ModeIndex = read<int8_t>(parcel);
}

// One track: eleven Int32, the language entry's fields last.
void writeRecord(Parcel& parcel, const AudioInfo& info) {
    const LangIso639& lang = info.isoLangInfo;
    writeAll(parcel, info.audPid, info.audType, info.broadcastMixAd, info.aacType, info.aacProfileAndLevel);
    writeEach(parcel, lang.isoLangInfo);
    writeAll(parcel, lang.audMode, lang.audType, lang.u8IsValid);
}

void readRecord(const Parcel& parcel, AudioInfo& info) {
    LangIso639& lang = info.isoLangInfo;
    info.audPid = read<int32_t>(parcel);
    info.audType = read<int16_t>(parcel);
    info.broadcastMixAd = read<bool>(parcel);
    info.aacType = read<int16_t>(parcel);
    info.aacProfileAndLevel = read<int16_t>(parcel);
    // The letters are filled in place, between aacProfileAndLevel and audMode, just where
    // writeRecord puts them. The lang.audType read after them is a separate value from the
    // info.audType read second.
    readEach(parcel, lang.isoLangInfo);
    lang.audMode = read<int16_t>(parcel);
    lang.audType = read<int16_t>(parcel);
    lang.u8IsValid = read<bool>(parcel);
}

void writeRecord(Parcel& parcel, const DtvAudioInfo& info) {
    const size_t tracks = boundedCount(info.audLangNum, DtvAudioInfo::kMaxTracks);
    // A positive count is replaced by the number of entries written below, so the reader finds
    // exactly as many as it was told. Zero or a negative count is sent unchanged.
    const int16_t count = info.audLangNum > 0 ? static_cast<int16_t>(tracks) : info.audLangNum;
    writeAll(parcel, count, info.currentAudioIndex, info.currentChannelMode);
    writeEach(parcel, info.audInfo, tracks);
}

void readRecord(const Parcel& parcel, DtvAudioInfo& info) {
    const int16_t count = read<int16_t>(parcel);
    // The received count is bounded before it governs how many entries of audInfo are filled,
    // since it comes from the other process.
    const size_t tracks = boundedCount(count, DtvAudioInfo::kMaxTracks);
    // Stores the bounded number when the count is positive, so audLangNum agrees with the entries
    // filled below. A received 0 or -1 is kept as it is.
    info.audLangNum = count > 0 ? static_cast<int16_t>(tracks) : count;
    info.currentAudioIndex = read<int16_t>(parcel);
    info.currentChannelMode = read<int16_t>(parcel);
    readEach(parcel, info.audInfo, tracks);
}

void writeRecord(Parcel& parcel, const RfInfo& info) {
    writeAll(parcel, info.rfPhyNum, info.frequency, info.isVHF, info.rfName);
}

void readRecord(const Parcel& parcel, RfInfo& info) {
    info.rfPhyNum = read<int16_t>(parcel);
    info.frequency = read<int32_t>(parcel);
    info.isVHF = read<bool>(parcel);
    info.rfName = read<String8>(parcel);
}

void writeRecord(Parcel& parcel, const DvbMuxInfo& info) {
    writeAll(parcel, info.m_u16SatTableID, info.m_u16NetworkTableID, info.m_u16RefCnt, info.u16TransportStream_ID,
             info.u16OriginalNetwork_ID, info.u16Network_ID, info.u16CellID, info.u8RfNumber, info.u32Frequency,
             info.u32LossSignal_Frequency, info.u32LossSignal_StartTime, info.u32SymbRate, info.u8ModulationMode,
             info.u16PlpID, info.bLPCoding, info.u8SatID, info.u8Bandwidth, info.bPolarity, info.bPilots,
             info.bReserved);
}

void readRecord(const Parcel& parcel, DvbMuxInfo& info) {
    info.m_u16SatTableID = read<uint16_t>(parcel);
    info.m_u16NetworkTableID = read<uint16_t>(parcel);
    info.m_u16RefCnt = read<uint16_t>(parcel);
    info.u16TransportStream_ID = read<uint16_t>(parcel);
    info.u16OriginalNetwork_ID = read<uint16_t>(parcel);
    info.u16Network_ID = read<uint16_t>(parcel);
    info.u16CellID = read<uint16_t>(parcel);
    info.u8RfNumber = read<uint8_t>(parcel);
    info.u32Frequency = read<uint32_t>(parcel);
    info.u32LossSignal_Frequency = read<uint32_t>(parcel);
    info.u32LossSignal_StartTime = read<uint32_t>(parcel);
    info.u32SymbRate = read<uint32_t>(parcel);
    info.u8ModulationMode = read<uint8_t>(parcel);
    info.u16PlpID = read<uint16_t>(parcel);
    info.bLPCoding = read<bool>(parcel);
    info.u8SatID = read<uint8_t>(parcel);
    info.u8Bandwidth = read<uint8_t>(parcel);
    // Unlike bLPCoding, the last three b fields are read as uint8_t. Reading them as bool would
    // turn a value such as 2 into true and lose it.
    info.bPolarity = read<uint8_t>(parcel);
    info.bPilots = read<uint8_t>(parcel);
    info.bReserved = read<uint8_t>(parcel);
}

void writeRecord(Parcel& parcel, const ProgramSignalInfo& info) {
    writeAll(parcel, info.rfNumber, info.modulationMode, info.amMode, info.quality, info.strength, info.symbolRate,
             info.networkName);
}

void readRecord(const Parcel& parcel, ProgramSignalInfo& info) {
    info.rfNumber = read<int16_t>(parcel);
    info.modulationMode = read<int32_t>(parcel);
    info.amMode = read<int16_t>(parcel);
    info.quality = read<int32_t>(parcel);
    info.strength = read<int32_t>(parcel);
    info.symbolRate = read<int32_t>(parcel);
    info.networkName = read<String8>(parcel);
}

}  // namespace android
