/*
 * Carries one emergency alert as a fixed-size struct with two nested entry types. The
 * MwAtscEasInfo functions cover the whole alert, and the entry types have their own write and read
 * pairs.
 */
#ifndef PLAYERIMPL_EASTYPES_H
#define PLAYERIMPL_EASTYPES_H

// One emergency alert (ATSC EAS). On the wire every entry of both arrays
// travels whatever the counts say, and the texts as raw blocks.

#include <stdint.h>

#include <binder/Parcel.h>

namespace android {

// These fields are signed despite the u in their names: a byte of 200 reads back as -56.
struct HwapiPsipEasLocationCode {
    int8_t u8StateCode;
    int8_t u8CountySubdivision;
    int16_t u16CountyCode;
};

struct HwapiPsipEasExcetion {
    bool bInBandRef;
    uint16_t u16ExcMajorNum;
    uint16_t u16ExcMinorNum;
    int16_t u16ExcOOB_SrcID;
};

struct MwAtscEasInfo {
    static constexpr int kLocationCodes = 31;
    static constexpr int kExceptions = 31;

    int8_t u8VerNum;
    int16_t u16EAS_EventID;
    int8_t au8EAS_OriginatorCode[3];
    int8_t u8AlertTimeRemain;
    int32_t u32EventStartTime;
    int16_t u16EventDuration;
    int8_t u8AlertPriority;
    uint16_t u16DetailsMajorNum;
    uint16_t u16DetailsMinorNum;
    // An int8_t can hold -128 to 127, while the last entry has index 30, so a loop driven by this
    // count also has to stay below kLocationCodes.
    int8_t u8LocationCodeCount;
    HwapiPsipEasLocationCode astLocationCode[kLocationCodes];
    int8_t u8ExceptionCount;
    HwapiPsipEasExcetion astException[kExceptions];
    int8_t au8EAS_EventCode[5];
    int8_t au8NatActText[128];
    int8_t au8AlertText[512];
};

void writeRecord(Parcel& parcel, const HwapiPsipEasLocationCode& code);
void readRecord(const Parcel& parcel, HwapiPsipEasLocationCode& code);
void writeRecord(Parcel& parcel, const HwapiPsipEasExcetion& exception);
void readRecord(const Parcel& parcel, HwapiPsipEasExcetion& exception);
void writeRecord(Parcel& parcel, const MwAtscEasInfo& info);
void readRecord(const Parcel& parcel, MwAtscEasInfo& info);

}  // namespace android

#endif
