/*
 * Writes and reads a ProgramInfo in one of three layouts. Both directions go through eachField, so
 * they cannot disagree on order; a new field has to be added there alone, and changes the format
 * for both ends.
 */
#include "ProgramInfoWire.h"

#include <type_traits>

#include <serviceclient/Marshal.h>

namespace android {

namespace {

// Calls visit on each field the layout carries, in wire order; serviceName is always last.
template <typename INFO, typename VISIT>
void eachField(INFO& info, ProgramInfoLayout layout, VISIT&& visit) {
    // Full carries 19 fields, Current 14 and Short 13.
    if (layout == ProgramInfoLayout::Full) visit(info.queryIndex);
    visit(info.number);
    visit(info.majorNum);
    visit(info.minorNum);
    visit(info.progId);
    visit(info.favorite);
    visit(info.isLock);
    visit(info.isSkip);
    visit(info.isScramble);
    visit(info.isDelete);
    visit(info.isVisible);
    visit(info.isHide);
    visit(info.serviceType);
    if (layout != ProgramInfoLayout::Short) visit(info.screenMuteStatus);
    if (layout == ProgramInfoLayout::Full) {
        visit(info.frequency);
        visit(info.transportStreamId);
        visit(info.serviceId);
        visit(info.antennaType);
    }
    visit(info.serviceName);
}

}  // namespace

void writeProgramInfo(Parcel& parcel, const ProgramInfo& info, ProgramInfoLayout layout) {
    eachField(info, layout, [&parcel](const auto& field) { serviceclient::write(parcel, field); });
}

void readProgramInfo(const Parcel& parcel, ProgramInfo& info, ProgramInfoLayout layout) {
    eachField(info, layout, [&parcel](auto& field) {
        // The type to read comes from the field itself, with its reference removed, so changing a
        // member's type changes the wire format.
        field = serviceclient::read<std::decay_t<decltype(field)>>(parcel);
    });
}

}  // namespace android
