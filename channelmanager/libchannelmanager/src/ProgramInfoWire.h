#ifndef CHANNELMANAGER_PROGRAMINFOWIRE_H
#define CHANNELMANAGER_PROGRAMINFOWIRE_H

#include <binder/Parcel.h>

#include <channelmanager/ChannelManagerTypes.h>

namespace android {

// The three forms in which a ProgramInfo travels in a reply: the full
// record (getProgramInfo by query), the short one (getProgramInfo by
// index) and the short one with screenMuteStatus (getCurrentProgramInfo).
enum class ProgramInfoLayout { Full, Short, Current };

void writeProgramInfo(Parcel& parcel, const ProgramInfo& info, ProgramInfoLayout layout);

// Fields the layout does not carry keep their values.
void readProgramInfo(const Parcel& parcel, ProgramInfo& info, ProgramInfoLayout layout);

}  // namespace android

#endif
