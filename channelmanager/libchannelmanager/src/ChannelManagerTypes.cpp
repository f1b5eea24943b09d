/*
 * Moves a ChannelInfo through a parcel; writeRecord and readRecord must name the same five fields
 * in the same order and widths, because the parcel carries no field names.
 */
#include <channelmanager/ChannelManagerTypes.h>

#include <serviceclient/Marshal.h>

namespace android {

using serviceclient::read;

void writeRecord(Parcel& parcel, const ChannelInfo& info) {
    serviceclient::writeAll(parcel, info.major_num, info.minor_num, info.m_u8RFCh, info.m_u32ProgID, info.m_u32ID);
}

void readRecord(const Parcel& parcel, ChannelInfo& info) {
    info.major_num = read<int32_t>(parcel);
    info.minor_num = read<int32_t>(parcel);
    info.m_u8RFCh = read<int16_t>(parcel);
    info.m_u32ProgID = read<int32_t>(parcel);
    info.m_u32ID = read<int32_t>(parcel);
}

}  // namespace android
