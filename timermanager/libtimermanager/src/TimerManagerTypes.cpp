/*
 * Turns the timer records into a flat run of parcel values and back. Field names do not travel, so
 * a write function and its read counterpart agree by position alone: the two must handle the same
 * fields, in the same order and with matching types. The EPG timer pair also takes a layout, which
 * sender and receiver must choose alike, because the parcel does not say which one was used.
 */
#include <timermanager/TimerManagerTypes.h>

#include <serviceclient/Marshal.h>

namespace android {

using serviceclient::read;
using serviceclient::writeAll;

void writeRecord(Parcel& parcel, const ST_TIME& time) {
    writeAll(parcel, time.u16Year, time.u8Month, time.u8Day, time.u8Hour, time.u8Minute, time.u8Second);
}

void readRecord(const Parcel& parcel, ST_TIME& time) {
    time.u16Year = read<uint16_t>(parcel);
    time.u8Month = read<uint8_t>(parcel);
    time.u8Day = read<uint8_t>(parcel);
    time.u8Hour = read<uint8_t>(parcel);
    time.u8Minute = read<uint8_t>(parcel);
    time.u8Second = read<uint8_t>(parcel);
}

void writeRecord(Parcel& parcel, const TimerOnTimeTvDes& des) { writeAll(parcel, des.enTVSrc, des.u16ChNo, des.u8Vol); }

void readRecord(const Parcel& parcel, TimerOnTimeTvDes& des) {
    des.enTVSrc = read<int32_t>(parcel);
    des.u16ChNo = read<uint16_t>(parcel);
    des.u8Vol = read<uint8_t>(parcel);
}

void writeEpgTimerInfo(Parcel& parcel, const EPG_EVENT_TIMER_INFO& info, EpgTimerLayout layout) {
    writeAll(parcel, info.u16CheckSum, info.enTimerType, info.enRepeatMode, info.u32StartTime, info.u32DurationTime,
             info.u8ServiceType, info.u16ServiceNumber, info.u16EventID);
    // Full carries 8 + 2 + 1 = 11 values, any other layout 9. The two numbers sit before the final
    // flag, so a reader with the wrong layout would take the flag from the wrong place.
    if (layout == EpgTimerLayout::Full) writeAll(parcel, info.u16MajorNumber, info.u16MinorNumber);
    writeAll(parcel, info.bIsEndTimeBeforeStart);
}

void readEpgTimerInfo(const Parcel& parcel, EPG_EVENT_TIMER_INFO& info, EpgTimerLayout layout) {
    info.u16CheckSum = read<uint16_t>(parcel);
    info.enTimerType = read<uint8_t>(parcel);
    info.enRepeatMode = read<uint8_t>(parcel);
    info.u32StartTime = read<uint32_t>(parcel);
    info.u32DurationTime = read<uint32_t>(parcel);
    info.u8ServiceType = read<uint8_t>(parcel);
    info.u16ServiceNumber = read<uint16_t>(parcel);
    info.u16EventID = read<uint16_t>(parcel);
    // In the short layout both numbers keep whatever the caller's record held.
    if (layout == EpgTimerLayout::Full) {
        info.u16MajorNumber = read<uint16_t>(parcel);
        info.u16MinorNumber = read<uint16_t>(parcel);
    }
    info.bIsEndTimeBeforeStart = read<bool>(parcel);
}

void writeClockTime(Parcel& parcel, const tm& time) {
    writeAll(parcel, time.tm_sec, time.tm_min, time.tm_hour, time.tm_mday, time.tm_mon, time.tm_year, time.tm_wday);
}

// Sets seven fields; tm_yday, tm_isdst and the rest of the caller's tm stay as they were.
void readClockTime(const Parcel& parcel, tm& time) {
    time.tm_sec = read<int>(parcel);
    time.tm_min = read<int>(parcel);
    time.tm_hour = read<int>(parcel);
    time.tm_mday = read<int>(parcel);
    time.tm_mon = read<int>(parcel);
    time.tm_year = read<int>(parcel);
    time.tm_wday = read<int>(parcel);
}

}  // namespace android
