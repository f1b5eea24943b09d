// A sparse byte memory (flash, EEPROM): what was written reads back, the
// rest reads as erased flash (0xff).
#ifndef TVSIM_BYTESTORE_H
#define TVSIM_BYTESTORE_H

#include <stdint.h>

#include <map>
#include <mutex>

namespace tvsim {

class ByteStore {
public:
    void write(uint64_t address, const uint8_t* bytes, uint32_t length) {
        std::lock_guard<std::mutex> lock(mLock);
        for (uint32_t i = 0; i < length; ++i) mBytes[address + i] = bytes[i];
    }

    void read(uint64_t address, uint8_t* bytes, uint32_t length) {
        std::lock_guard<std::mutex> lock(mLock);
        for (uint32_t i = 0; i < length; ++i) {
            const auto it = mBytes.find(address + i);
            bytes[i] = it == mBytes.end() ? 0xff : it->second;
        }
    }

private:
    std::mutex mLock;
    std::map<uint64_t, uint8_t> mBytes;
};

}  // namespace tvsim

#endif
