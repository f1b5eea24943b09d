#ifndef SERVICECLIENT_TESTING_WIRE_H
#define SERVICECLIENT_TESTING_WIRE_H

// The words of a request or reply as the tables give them: Int32 values and
// String8s, in order. A fake on either side records what it was handed and
// answers with what a case scripts, in the same terms.

#include <stdint.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <binder/Binder.h>
#include <binder/Parcel.h>
#include <utils/String8.h>

namespace wire {

using Item = std::variant<int32_t, std::string>;
using Items = std::vector<Item>;

inline Item W(int64_t word) { return static_cast<int32_t>(word); }
inline Item S(const char* text) { return std::string(text); }

// Items that are not one word of their own. A 64-bit value is two words,
// low first; a raw block is its bytes packed four to a word, little-endian,
// the last word padded with zeros, as Parcel::write lays it out.
inline Items words64(int64_t value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    return {static_cast<int32_t>(bits & 0xFFFFFFFFu), static_cast<int32_t>(bits >> 32)};
}

inline Items rawWords(const void* block, size_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    Items words;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4 && i + b < length; ++b) word |= uint32_t(bytes[i + b]) << (8 * b);
        words.push_back(static_cast<int32_t>(word));
    }
    return words;
}

inline Items join(std::initializer_list<Items> parts) {
    Items all;
    for (const Items& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline void append(android::Parcel& parcel, const Items& items) {
    for (const Item& item : items) {
        if (const auto* word = std::get_if<int32_t>(&item)) {
            parcel.writeInt32(*word);
        } else {
            parcel.writeString8(android::String8(std::get<std::string>(item).c_str()));
        }
    }
}

inline std::vector<uint8_t> bytesOf(const Items& items) {
    android::Parcel parcel;
    append(parcel, items);
    return std::vector<uint8_t>(parcel.data(), parcel.data() + parcel.dataSize());
}

// What remains of a parcel after its read position.
inline std::vector<uint8_t> rest(const android::Parcel& parcel) {
    return std::vector<uint8_t>(parcel.data() + parcel.dataPosition(), parcel.data() + parcel.dataSize());
}

template <typename T>
Item itemOf(const T& value) {
    if constexpr (std::is_same_v<T, android::String8>) {
        return std::string(value.c_str());
    } else if constexpr (std::is_same_v<T, bool>) {
        return int32_t(value ? 1 : 0);
    } else {
        return static_cast<int32_t>(value);
    }
}

// The fake's side: records its inputs, answers from a script.
class Script {
public:
    void load(const Items& answers) { mAnswers.assign(answers.begin(), answers.end()); }

    // Every operation of a fake calls this, with its inputs in wire order.
    template <typename... T>
    void got(const T&... values) {
        ++mCalls;
        (mGot.push_back(itemOf(values)), ...);
    }

    // Inputs that got() cannot express as single words (64-bit values, raw
    // blocks): appended as they are, without counting a call.
    void note(const Items& items) { mGot.insert(mGot.end(), items.begin(), items.end()); }

    // Fills a raw block from the next words of the script (see rawWords).
    void nextRaw(void* block, size_t length) {
        uint8_t* bytes = static_cast<uint8_t*>(block);
        for (size_t i = 0; i < length; i += 4) {
            const uint32_t word = static_cast<uint32_t>(next<int32_t>());
            for (size_t b = 0; b < 4 && i + b < length; ++b) bytes[i + b] = uint8_t(word >> (8 * b));
        }
    }

    template <typename T>
    T next() {
        if (mAnswers.empty()) {
            ADD_FAILURE() << "the fake was asked for more values than the case scripts";
            return T();
        }
        const Item item = mAnswers.front();
        mAnswers.pop_front();
        if constexpr (std::is_same_v<T, android::String8>) {
            return android::String8(std::get<std::string>(item).c_str());
        } else if constexpr (std::is_same_v<T, bool>) {
            return std::get<int32_t>(item) != 0;
        } else {
            return static_cast<T>(std::get<int32_t>(item));
        }
    }

    void expectEmptyOut(const android::String8& out) { EXPECT_EQ(out.size(), 0u) << "an out-string starts empty"; }

    const Items& received() const { return mGot; }
    int calls() const { return mCalls; }
    size_t unused() const { return mAnswers.size(); }

private:
    int mCalls = 0;
    Items mGot;
    std::deque<Item> mAnswers;
};

// The proxy's peer: keeps the request after the token and answers with the
// scripted reply.
class Recorder : public android::BBinder {
public:
    explicit Recorder(const android::String16& descriptor) : mDescriptor(descriptor) {}

    void answer(const Items& reply) { mReply = reply; }

    android::status_t onTransact(uint32_t code, const android::Parcel& data, android::Parcel* reply,
                                 uint32_t flags) override {
        ++transactions;
        lastCode = code;
        lastFlags = flags;
        tokenMatched = data.enforceInterface(mDescriptor);
        request = rest(data);
        if (reply != nullptr) append(*reply, mReply);
        return android::NO_ERROR;
    }

    int transactions = 0;
    uint32_t lastCode = 0;
    uint32_t lastFlags = 0;
    bool tokenMatched = false;
    std::vector<uint8_t> request;

private:
    const android::String16 mDescriptor;
    Items mReply;
};

}  // namespace wire

#endif
