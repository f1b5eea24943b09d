#ifndef PLAYERIMPL_PLAYERIMPLTYPES_H
#define PLAYERIMPL_PLAYERIMPLTYPES_H

// Records of the player's core requests: picture, video, audio, RF, DVB mux
// and signal. Each travels field by field, one Int32 per scalar.

#include <stdint.h>

#include <binder/Parcel.h>
#include <utils/String8.h>

namespace android {

struct VideoArcInfo {
    int32_t enARCType;
    int32_t en3DARCType;
    int16_t s16Adj_ARC_Left;
    int16_t s16Adj_ARC_Right;
    int16_t s16Adj_ARC_Up;
    int16_t s16Adj_ARC_Down;
    bool bSetCusWin;
};

// The declared types are signed although the names say unsigned.
struct VideoInfo {
    int16_t u16HResolution;
    int16_t u16VResolution;
    int32_t u32FrameRate;
    int8_t u8ModeIndex;
    int32_t enScanType;
};

struct LangIso639 {
    int16_t audMode;
    int16_t audType;
    int8_t isoLangInfo[3];  // ISO 639 letters, not terminated
    bool u8IsValid;
};

struct AudioInfo {
    int16_t aacProfileAndLevel;
    int16_t aacType;
    int32_t audPid;
    int16_t audType;
    bool broadcastMixAd;
    LangIso639 isoLangInfo;
};

struct DtvAudioInfo {
    static constexpr int kMaxTracks = 16;

    int16_t audLangNum;  // valid entries of audInfo
    AudioInfo audInfo[kMaxTracks];
    int16_t currentAudioIndex;
    int16_t currentChannelMode;
};

struct RfInfo {
    int16_t rfPhyNum;
    int32_t frequency;
    bool isVHF;
    String8 rfName;
};

struct DvbMuxInfo {
    uint16_t m_u16SatTableID;
    uint16_t m_u16NetworkTableID;
    uint16_t m_u16RefCnt;
    uint16_t u16TransportStream_ID;
    uint16_t u16OriginalNetwork_ID;
    uint16_t u16Network_ID;
    uint16_t u16CellID;
    uint8_t u8RfNumber;
    uint32_t u32Frequency;
    uint32_t u32LossSignal_Frequency;
    uint32_t u32LossSignal_StartTime;
    uint32_t u32SymbRate;
    uint8_t u8ModulationMode;
    uint16_t u16PlpID;
    bool bLPCoding;
    uint8_t u8SatID;
    uint8_t u8Bandwidth;
    uint8_t bPolarity;
    uint8_t bPilots;
    uint8_t bReserved;
};

struct ProgramSignalInfo {
    int16_t rfNumber;
    int32_t modulationMode;
    int16_t amMode;
    int32_t quality;
    int32_t strength;
    int32_t symbolRate;
    String8 networkName;
};

// getVideoInfo's wire order puts enScanType before u8ModeIndex.
void writeRecord(Parcel& parcel, const VideoArcInfo& info);
void readRecord(const Parcel& parcel, VideoArcInfo& info);
void writeRecord(Parcel& parcel, const VideoInfo& info);
void readRecord(const Parcel& parcel, VideoInfo& info);
void writeRecord(Parcel& parcel, const AudioInfo& info);
void readRecord(const Parcel& parcel, AudioInfo& info);
void writeRecord(Parcel& parcel, const RfInfo& info);
void readRecord(const Parcel& parcel, RfInfo& info);
void writeRecord(Parcel& parcel, const DvbMuxInfo& info);
void readRecord(const Parcel& parcel, DvbMuxInfo& info);
void writeRecord(Parcel& parcel, const ProgramSignalInfo& info);
void readRecord(const Parcel& parcel, ProgramSignalInfo& info);

// getAudioInfo's reply: the count and the two indexes, then the tracks.
// The count is clamped to kMaxTracks on both sides (see docs/player.md);
// readRecord leaves the entries at and above the count as they were.
void writeRecord(Parcel& parcel, const DtvAudioInfo& info);
void readRecord(const Parcel& parcel, DtvAudioInfo& info);

}  // namespace android

#endif
