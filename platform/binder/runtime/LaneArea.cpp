/*
 * Carries a lane's large payloads through one sealed memfd that both ends map, and the rest
 * through the socket. The first large payload sent makes the area and announces it with a
 * LANE_AREA header, then a second one bearing the descriptor; receiveOnLane adopts it on meeting
 * the first and goes on to the message proper. Both directions write at the start of the same
 * mapping, so a payload must be used or copied before the next is sent.
 */
#include "LaneArea.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <android/log.h>

#include "ForkSafety.h"
#include "Socket.h"

namespace android {
namespace ipc {

namespace {

const char* const kTag = "IPCThreadState";

// Not in every C library's headers yet; kernels before 6.3 refuse it.
constexpr unsigned kNoExecSeal = 0x0008U;
// Growth cannot hurt a mapping of fixed length, but touching pages cut off by a shrink would raise
// SIGBUS.
constexpr int kNeededSeals = F_SEAL_SHRINK;
constexpr int kMakersSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
size_t mappedSize() { return kLaneAreaSize + pageSize(); }

int makeMemfd() {
    const int fd = memfd_create("binder-lane", MFD_CLOEXEC | MFD_ALLOW_SEALING | kNoExecSeal);
    if (fd >= 0 || errno != EINVAL) return fd;
    return memfd_create("binder-lane", MFD_CLOEXEC | MFD_ALLOW_SEALING);
}

// A descriptor that can be the lane's area: a sealed memfd that holds the area whole.
bool acceptable(int fd) {
    const int seals = fcntl(fd, F_GET_SEALS);
    struct stat st;
    return seals >= 0 && (seals & kNeededSeals) == kNeededSeals && fstat(fd, &st) == 0 &&
           S_ISREG(st.st_mode) && st.st_size >= off_t(kLaneAreaSize);
}

// The area, with a page of zeros of this process's own behind it. A forked
// child has nothing to do with its parent's lanes.
uint8_t* mapArea(int fd) {
    // Reserving both parts at once and overlaying the first with MAP_FIXED ensures that the zero
    // page directly follows the area.
    void* reserved = mmap(nullptr, mappedSize(), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) return nullptr;
    void* area = mmap(reserved, kLaneAreaSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0);
    if (area == MAP_FAILED || madvise(reserved, mappedSize(), MADV_DONTFORK) != 0) {
        munmap(reserved, mappedSize());
        return nullptr;
    }
    return static_cast<uint8_t*>(reserved);
}

}  // namespace

LaneArea::~LaneArea() {
    if (mMap != nullptr) munmap(mMap, mappedSize());
}

uint8_t* LaneArea::room(int lane, int flags) {
    if (mMap == nullptr && !mUnavailable && !make(lane, flags)) mUnavailable = true;
    return mMap;
}

// Tracked from the start, so that a fork never leaves a child a way into it.
bool LaneArea::make(int lane, int flags) {
    // Otherwise the shared mapping would run on to the next page boundary and the zero page would
    // not start where the area ends.
    if (kLaneAreaSize % pageSize() != 0) return false;
    const int fd = makeMemfd();
    if (fd < 0) {
        __android_log_print(ANDROID_LOG_WARN, kTag, "no shared area for a lane: %s", strerror(errno));
        return false;
    }
    trackDriverFd(fd);
    uint8_t* map = ftruncate(fd, kLaneAreaSize) == 0 && fcntl(fd, F_ADD_SEALS, kMakersSeals) == 0 ? mapArea(fd)
                                                                                                 : nullptr;
    const MsgHeader hdr = makeHeader(LANE_AREA);
    if (map != nullptr && (sendMessage(lane, hdr, nullptr, nullptr, flags) != 0 ||
                           sendHeaderWithFd(lane, hdr, fd, flags) != 0)) {
        munmap(map, mappedSize());
        map = nullptr;
    }
    // The mapping outlives the descriptor, so neither end keeps one open per lane.
    closeDriverFd(fd);
    mMap = map;
    return map != nullptr;
}

bool LaneArea::adopt(int lane) {
    if (mMap != nullptr) return false;
    const int fd = receiveTrackedFd(lane);
    if (fd < 0) return false;
    if (acceptable(fd)) mMap = mapArea(fd);
    closeDriverFd(fd);
    return mMap != nullptr;
}

int sendOnLane(int lane, MsgHeader hdr, const void* data, size_t size, LaneArea* area, int flags) {
    hdr.dataSize = static_cast<uint32_t>(size);
    // 2047 bytes go on the socket and 2048 in the area; a payload larger than the area goes on the
    // socket again, without making one.
    uint8_t* room = size >= kLaneAreaThreshold && size <= kLaneAreaSize ? area->room(lane, flags) : nullptr;
    if (room == nullptr) return sendMessage(lane, hdr, data, nullptr, flags);
    memcpy(room, data, size);
    hdr.flags |= FLAG_IN_AREA;
    // Only the header travels, yet its dataSize counts the bytes in the area.
    return sendHeader(lane, hdr, flags);
}

bool receiveOnLane(int lane, uint8_t* buf, size_t cap, LaneArea* area, Message* msg) {
    for (;;) {
        const ssize_t n = receiveMessage(lane, buf, cap);
        // The cast keeps the comparison signed: a negative errno turned unsigned would pass as a
        // huge length.
        if (n < ssize_t(sizeof(MsgHeader))) return false;
        MsgHeader hdr;
        memcpy(&hdr, buf, sizeof hdr);
        if (hdr.type == LANE_AREA) {
            if (size_t(n) != sizeof hdr || !area->adopt(lane)) return false;
            continue;
        }
        if ((hdr.flags & FLAG_IN_AREA) == 0) return parseMessage(buf, size_t(n), msg);
        // Nothing may follow such a header, and its size must fit the area, since readers rely on
        // dataSize as their bound.
        if (size_t(n) != sizeof hdr || hdr.objectCount != 0 || hdr.dataSize > kLaneAreaSize ||
            area->data() == nullptr) {
            return false;
        }
        msg->hdr = hdr;
        msg->data = area->data();
        msg->offsets = nullptr;
        return true;
    }
}

}  // namespace ipc
}  // namespace android
