// A thread's receive buffer: room for the largest message, but memory only
// for the pages a message has written to. A thread that only ever receives
// small messages costs a page or two, and all of it goes back when the
// buffer goes.
#ifndef BINDER_RECEIVEBUFFER_H
#define BINDER_RECEIVEBUFFER_H

#include <stddef.h>
#include <stdint.h>

namespace android {
namespace ipc {

class ReceiveBuffer {
public:
    ReceiveBuffer();
    ~ReceiveBuffer();
    ReceiveBuffer(const ReceiveBuffer&) = delete;
    ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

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
