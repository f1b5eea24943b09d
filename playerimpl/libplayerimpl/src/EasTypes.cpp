/*
 * Marshals an emergency alert record, and the location code and exception records, to and from a
 * Parcel. The alert mixes scalars, raw blocks and two arrays, and its reader repeats the writer's
 * sequence step by step, because nothing in the data marks where one part ends. The proxy's
 * getEASInProgress reads an alert this way and then takes its result from the same reply.
 */
#include <playerimpl/EasTypes.h>

#include <serviceclient/Arrays.h>
#include <serviceclient/Marshal.h>
#include <serviceclient/RawBlocks.h>

namespace android {

using serviceclient::read;
using serviceclient::readEach;
using serviceclient::readRaw;
using serviceclient::writeAll;
using serviceclient::writeEach;
using serviceclient::writeRaw;

void writeRecord(Parcel& parcel, const HwapiPsipEasLocationCode& code) {
    writeAll(parcel, code.u8StateCode, code.u8CountySubdivision, code.u16CountyCode);
}

void readRecord(const Parcel& parcel, HwapiPsipEasLocationCode& code) {
    // The signed read changes the view of large values: 200 in eight bits is read as -56, and
    // becomes 200 again if stored in an unsigned 8-bit field.
    code.u8StateCode = read<int8_t>(parcel);
    code.u8CountySubdivision = read<int8_t>(parcel);
    code.u16CountyCode = read<int16_t>(parcel);
}

void writeRecord(Parcel& parcel, const HwapiPsipEasExcetion& exception) {
    writeAll(parcel, exception.bInBandRef, exception.u16ExcMajorNum, exception.u16ExcMinorNum,
             exception.u16ExcOOB_SrcID);
}

void readRecord(const Parcel& parcel, HwapiPsipEasExcetion& exception) {
    exception.bInBandRef = read<bool>(parcel);
    exception.u16ExcMajorNum = read<uint16_t>(parcel);
    exception.u16ExcMinorNum = read<uint16_t>(parcel);
    exception.u16ExcOOB_SrcID = read<int16_t>(parcel);
}

// Both arrays travel whole, whatever their counts say: the counts are data
// for the caller, never a loop bound here.
void writeRecord(Parcel& parcel, const MwAtscEasInfo& info) {
    // The scalars go out in several runs because blocks and arrays lie between them. Merging the
    // runs would move fields away from where readRecord looks for them.
    writeAll(parcel, info.u8VerNum, info.u16EAS_EventID);
    writeRaw(parcel, info.au8EAS_OriginatorCode);
    writeAll(parcel, info.u8AlertTimeRemain, info.u32EventStartTime, info.u16EventDuration, info.u8AlertPriority,
             info.u16DetailsMajorNum, info.u16DetailsMinorNum, info.u8LocationCodeCount);
    writeEach(parcel, info.astLocationCode);
    writeAll(parcel, info.u8ExceptionCount);
    writeEach(parcel, info.astException);
    writeRaw(parcel, info.au8EAS_EventCode);
    writeRaw(parcel, info.au8NatActText);
    writeRaw(parcel, info.au8AlertText);
}

void readRecord(const Parcel& parcel, MwAtscEasInfo& info) {
    info.u8VerNum = read<int8_t>(parcel);
    info.u16EAS_EventID = read<int16_t>(parcel);
    readRaw(parcel, info.au8EAS_OriginatorCode);
    info.u8AlertTimeRemain = read<int8_t>(parcel);
    info.u32EventStartTime = read<int32_t>(parcel);
    info.u16EventDuration = read<int16_t>(parcel);
    info.u8AlertPriority = read<int8_t>(parcel);
    info.u16DetailsMajorNum = read<uint16_t>(parcel);
    info.u16DetailsMinorNum = read<uint16_t>(parcel);
    info.u8LocationCodeCount = read<int8_t>(parcel);
    // No count is passed, so with a location count of 2 the whole array is still consumed and the
    // next read starts at u8ExceptionCount.
    readEach(parcel, info.astLocationCode);
    info.u8ExceptionCount = read<int8_t>(parcel);
    readEach(parcel, info.astException);
    readRaw(parcel, info.au8EAS_EventCode);
    readRaw(parcel, info.au8NatActText);
    readRaw(parcel, info.au8AlertText);
}

}  // namespace android
