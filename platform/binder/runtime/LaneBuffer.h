// The receive buffer of a lane's serving thread: room for the largest
// message, but memory only for the pages a message has written to. A lane
// that only ever carries small calls costs a page or two, and all of it goes
// back when the lane ends.
#ifndef BINDER_LANEBUFFER_H
#define BINDER_LANEBUFFER_H

#include <stddef.h>
#include <stdint.h>

namespace android {
namespace ipc {

class LaneBuffer {
public:
    LaneBuffer();
    ~LaneBuffer();
    LaneBuffer(const LaneBuffer&) = delete;
    LaneBuffer& operator=(const LaneBuffer&) = delete;

    // Null when no memory could be reserved.
    uint8_t* data() const { return mData; }
    size_t size() const { return mSize; }

private:
    uint8_t* mData;
    size_t mSize;
};

}  // namespace ipc
}  // namespace android

#endif
