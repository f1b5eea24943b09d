/*
 * Defines the option codes, demodulator types and plain structs that IPlayerImpl hands over by
 * value or by pointer. Nothing here runs: the only work is done at build time, where
 * static_asserts stop the build if an edit or a compiler moves a checked field. Both ends copy the
 * bytes as they lie in memory, padding included, so they must be built from the same field order
 * and types.
 */
#ifndef PLAYERIMPL_DEMODTYPES_H
#define PLAYERIMPL_DEMODTYPES_H

// Caption options and demodulator reports. These travel as raw memory
// images (little-endian, IEEE single floats), so their byte layout is part
// of the wire: the layouts are pinned below.

#include <stddef.h>
#include <stdint.h>

namespace android {

enum {
    OPTION_CAPTION_OFF = 0,
    OPTION_CAPTION_ON = 1,
    OPTION_CAPTION_ATV_CC1 = 2,
    OPTION_CAPTION_ATV_CC2 = 3,
    OPTION_CAPTION_ATV_CC3 = 4,
    OPTION_CAPTION_ATV_CC4 = 5,
    OPTION_CAPTION_ATV_TEXT1 = 6,
    OPTION_CAPTION_ATV_TEXT2 = 7,
    OPTION_CAPTION_ATV_TEXT3 = 8,
    OPTION_CAPTION_ATV_TEXT4 = 9,
    // One past the last option, so the options themselves run from 0 to 9.
    OPTION_CAPTION_COUNT = 10,
};

// A whole int32 on the wire: a type the service knows and this list does
// not name still passes through unchanged.
enum Dtv_Demod_Type : int32_t {
    E_DEMOD_DVB_T = 0,
    E_DEMOD_DVB_C = 1,
    E_DEMOD_DVB_S = 2,
    E_DEMOD_DTMB = 3,
    E_DEMOD_DVB_T2 = 4,
    E_DEMOD_MAX = 5,
    // Shares the value 5 with E_DEMOD_MAX, so a switch can't have a case for both, and a printed 5
    // doesn't tell which was meant.
    E_DEMOD_NULL = 5,
};

struct DTV_CaptionSettingOption_Type {
    uint8_t u8CSOptionFGColor;
    uint8_t u8CSOptionBGColor;
    uint8_t u8CSOptionFGOpacity;
    uint8_t u8CSOptionBGOpacity;
    uint8_t u8CSFontSize;
    uint8_t u8CSFontStyle;
    uint8_t u8CSOptionEdgeStyle;
    uint8_t u8CSOptionEdgeColor;
    uint8_t u8CSOptionItalicsAttr;
    uint8_t u8CSOptionUnderlineAttr;
};
typedef DTV_CaptionSettingOption_Type DTV_stCaptionSettingOption_Type;

// Byte arrays only, so there is no padding: 4 + 2 + 2 + 8 = 16. Nothing here promises a closing
// zero, so read each array by its length.
struct Dtv_Demod_Version {
    uint8_t name[4];
    uint8_t version[2];
    uint8_t build[2];
    uint8_t changelist[8];
};

// Byte 3 is padding that brings SfoValue to offset 4, and byte 27 is padding that rounds the size
// up to 28. One more uint8_t at the end would fill byte 27 and leave sizeof unchanged.
struct Dtv_Demod_DVBT_info {
    uint16_t u16Version;
    uint8_t u16DemodState;  // one byte despite the name
    float SfoValue;
    float TotalCfo;
    uint16_t u16ChannelLength;
    uint8_t u8Fft;
    uint8_t u8Constel;
    uint8_t u8Gi;
    uint8_t u8HpCr;
    uint8_t u8LpCr;
    uint8_t u8Hiearchy;
    uint8_t u8Fd;
    uint8_t u8ChLen;
    uint8_t u8SnrSel;
    uint8_t u8PertoneNum;
    uint8_t u8DigAci;
    uint8_t u8FlagCi;
    uint8_t u8TdCoef;
};

// Padding sits at bytes 5 to 7, 15, 21, 26 to 27 and 37, each time to align the field after it.
// Clear the whole struct before filling it if those bytes must have known values.
struct Dtv_Demod_DVBC_info {
    uint16_t u16Version;
    uint16_t u16SymbolRate;
    uint8_t eQamMode;
    uint32_t u32IFFreq;
    bool bSpecInv;
    bool bSerialTS;
    uint8_t u8SarValue;
    uint32_t u32ChkScanTimeStart;
    uint8_t eLockStatus;
    uint16_t u16Strength;
    uint16_t u16Quality;
    uint32_t u32Intp;
    uint32_t u32FcFs;
    uint8_t u8Qam;
    uint16_t u16SymbolRateHal;
};

static_assert(sizeof(DTV_CaptionSettingOption_Type) == 10, "caption options are 10 bytes on the wire");
static_assert(sizeof(Dtv_Demod_Version) == 16, "a demodulator version is 16 bytes on the wire");
static_assert(sizeof(Dtv_Demod_DVBT_info) == 28 && offsetof(Dtv_Demod_DVBT_info, SfoValue) == 4 &&
                      offsetof(Dtv_Demod_DVBT_info, u16ChannelLength) == 12 &&
                      offsetof(Dtv_Demod_DVBT_info, u8TdCoef) == 26,
              "the DVB-T report keeps its 28-byte layout");
static_assert(sizeof(Dtv_Demod_DVBC_info) == 40 && offsetof(Dtv_Demod_DVBC_info, u32IFFreq) == 8 &&
                      offsetof(Dtv_Demod_DVBC_info, u32ChkScanTimeStart) == 16 &&
                      offsetof(Dtv_Demod_DVBC_info, u16Strength) == 22 &&
                      offsetof(Dtv_Demod_DVBC_info, u32Intp) == 28 &&
                      offsetof(Dtv_Demod_DVBC_info, u16SymbolRateHal) == 38,
              "the DVB-C report keeps its 40-byte layout");

}  // namespace android

#endif
