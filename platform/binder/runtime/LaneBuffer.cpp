#include "LaneBuffer.h"

#include <sys/mman.h>

#include "Protocol.h"

namespace android {
namespace ipc {

// Anonymous pages are given on first touch; nothing fills them beforehand.
LaneBuffer::LaneBuffer() : mData(nullptr), mSize(0) {
    void* p = mmap(nullptr, kMaxMessage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    mData = static_cast<uint8_t*>(p);
    mSize = kMaxMessage;
}

LaneBuffer::~LaneBuffer() {
    if (mData != nullptr) munmap(mData, mSize);
}

}  // namespace ipc
}  // namespace android
