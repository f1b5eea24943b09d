/*
 * Ties each transaction code to the exact words of its request and reply and to a lambda that
 * makes the call and checks what came back. Small builders at the top produce the longer word
 * lists, and wireCases<T>() joins everything into one table per driven type. A test walks the
 * rows, compares the request words it sees with the row, supplies the reply and runs the lambda.
 * Both halves of a row must agree: changing a number in the words means changing it in the lambda
 * too. isReservedCode() names the gaps in the numbering.
 */
#ifndef PLAYERIMPL_TESTS_PLAYERIMPLWIRECASES_H
#define PLAYERIMPL_TESTS_PLAYERIMPLWIRECASES_H

// The wire format of IPlayerImpl, case by case as the transaction tables
// give it: the words after the token in the request and in the reply. The
// table is written once and driven through anything with the operations of
// the interface: the proxy itself, and the facade's forwarding operations.

#include <string.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <binder/Parcel.h>
#include <playerimpl/IPlayerImpl.h>
#include <utils/String16.h>

#include <wire/Wire.h>

namespace playertest {

using android::Parcel;
using android::String16;
using android::String8;
using wire::Items;
using wire::join;
using wire::rawWords;
using wire::S;
using wire::W;
using wire::words64;

// The token every request of the remote interface starts with, as the
// interface's documentation spells it.
inline const char* const kPlayerToken = "koral.IPlayerImpl";

// T is whatever offers the operations under their interface names; the lambdas call them on a T&
// and nothing else is asked of it. Rows are filled by position, so a row that needs a late field
// has to spell out the ones before it: the rows with served set to false write std::nullopt twice
// first. Left-out fields keep their defaults, which mean that the service sees the request's words
// and answers the reply's.
template <typename T>
struct WireCase {
    // Not a unique key: codes 24, 41 and 90 have two rows each, for different arguments or
    // replies. Look rows up by position, not by code.
    uint32_t code;
    // In the order of writing, and empty for operations without arguments. The interface token
    // isn't listed.
    Items request;
    // In the order of reading, with the operation's own result included. Its place differs: most
    // operations with out-values send it last, but getSignalStatus sends it first.
    Items reply;
    // Calls the operation with the request's arguments and checks what it read back.
    std::function<void(T&)> call;
    // What the service is handed, where that differs from the request's words.
    std::optional<Items> received = std::nullopt;
    // What the service answers, where the stub drops some of it.
    std::optional<Items> answers = std::nullopt;
    // False for the codes this library's stub has no case for.
    bool served = true;
};

// Takes the object's memory as it stands, padding included, so the object must be plain data whose
// every byte has been set. A block built without filling its padding would give words that vary
// from run to run.
template <typename R>
Items rawOf(const R& block) {
    return rawWords(&block, sizeof(block));
}

// Takes the length from size(), so the whole string is compared and not just the part before a
// first zero byte.
inline std::string text(const String8& s) { return std::string(s.c_str(), s.size()); }

// Takes 64-bit values so that one list can hold both negative numbers and unsigned ones above the
// signed 32-bit range, such as -300 and 4294967295, without a cast at each use. One item comes out
// per value, in the same order.
inline Items words(std::initializer_list<int64_t> values) {
    Items items;
    for (const int64_t v : values) items.push_back(W(v));
    return items;
}

// The eleven words of one audio track: pid, type, mix flag, the two AAC values, three language
// letters, then the language record's mode, type and valid flag. The index changes the pid and the
// last letter, so tracks can be told apart: track 0 has 100 and "eng", track 1 has 101 and "enh".
inline Items trackWords(int i) { return words({100 + i, 2, 1, 3, -4, 'e', 'n', 'g' + i, 5, -6, 1}); }

// Serves as the reply's content and again as the expected value in the check, where the whole
// block is compared by memcmp. The name has no terminating zero, so it must be read with a length
// of 4.
inline android::Dtv_Demod_Version demodVersion() {
    android::Dtv_Demod_Version v = {{'D', 'V', 'B', 'T'}, {1, 2}, {3, 4}, {9, 8, 7, 6, 5, 4, 3, 0xFF}};
    return v;
}

// A block with known bytes everywhere: first the fill, then single fields on top. The order
// matters, since a fill after the assignments would wipe them out.
inline android::Dtv_Demod_DVBT_info dvbtInfo() {
    android::Dtv_Demod_DVBT_info info;
    memset(&info, 0xA5, sizeof(info));  // the padding goes as the sender's memory holds it
    // The two bytes differ, so a swap would show as 0x0201.
    info.u16Version = 0x0102;
    info.u16DemodState = 3;
    // 1.5 and -0.25 have exact binary forms, so the check can compare floats for equality without
    // a tolerance.
    info.SfoValue = 1.5f;
    info.TotalCfo = -0.25f;
    // Above 32767, so a reader that took the field as signed would get a negative number and fail
    // the comparison.
    info.u16ChannelLength = 0xBEEF;
    info.u8Fft = 1;
    info.u8TdCoef = 0x7F;
    return info;
}

// Built like the DVB-T block but with another fill byte. The block is sent as raw memory, so its
// size and layout have to be the same for the sender and the reader.
inline android::Dtv_Demod_DVBC_info dvbcInfo() {
    android::Dtv_Demod_DVBC_info info;
    memset(&info, 0x5A, sizeof(info));
    info.u16Version = 7;
    info.u16SymbolRate = 6875;
    info.eQamMode = 4;
    info.u32IFFreq = 36125000;
    info.bSpecInv = true;
    info.bSerialTS = false;
    // The largest 32-bit value; together with 0xFFFF for the last symbol rate it shows that
    // full-range unsigned fields survive.
    info.u32ChkScanTimeStart = 0xFFFFFFFF;
    info.u16Strength = 80;
    info.u16Quality = 90;
    info.u8Qam = 64;
    info.u16SymbolRateHal = 0xFFFF;
    return info;
}

inline std::vector<uint8_t> logo() {
    std::vector<uint8_t> bytes(android::IPlayerImpl::kLogoDataSize);
    // Each byte is 7 more than the one before, modulo 256: 3, 10, 17 and so on, with index 36
    // giving 255 and index 37 giving 6. The pattern repeats only after 256 bytes, so data shifted
    // by a few bytes doesn't match.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

// An alert with two location codes and one exception; every entry of both
// arrays still travels, and the 512-byte text has no terminating zero.
inline std::string alertText() { return std::string(512, 'A'); }

// Builds the alert reply in reading order: version and event id, originator code, seven header
// words, the location codes, the exception count, the exceptions, three raw text blocks and
// finally the result. Plain words and raw blocks alternate, so one item too many or too few would
// throw off everything behind it.
inline Items easReply() {
    Items reply = words({-2, -300});
    // The length 3 leaves out the literal's terminating zero; the code travels as three bytes of
    // raw data, not as a string.
    const Items origin = rawWords("WXR", 3);
    reply.insert(reply.end(), origin.begin(), origin.end());
    // Remaining time, start time, duration, priority, the two channel numbers and, last, the
    // location code count of 2. Negative values sit next to 65535, so both signed and full-range
    // unsigned fields are covered.
    const Items head = words({-1, 1700000000, -30, 7, 65535, 1, 2});
    reply.insert(reply.end(), head.begin(), head.end());
    // Runs over the full array of 31, not up to the count of 2. Each entry is built from its
    // index, so a skipped or repeated one is found: entry 30 is 30, -30, 1030.
    for (int i = 0; i < 31; ++i) {
        const Items code = words({i, -i, 1000 + i});
        reply.insert(reply.end(), code.begin(), code.end());
    }
    // The exception count comes between the two arrays, and like the location count it doesn't
    // limit what follows.
    reply.push_back(W(1));
    for (int i = 0; i < 31; ++i) {
        // Entry 3, for example, is 1, 60003, 3, -3. The flag alternates with the index, and 60000
        // and up would turn negative in a signed 16-bit field.
        const Items exception = words({i % 2, 60000 + i, i, -i});
        reply.insert(reply.end(), exception.begin(), exception.end());
    }
    // Five bytes are sent for a three-letter code. The length is given because the literal
    // contains zeros and a length taken from the text would stop at 3.
    const Items eventCode = rawWords("RWT\0\0", 5);
    const std::string natAct(128, 'n');
    const std::string alert = alertText();
    const Items natActWords = rawWords(natAct.data(), natAct.size());
    const Items alertWords = rawWords(alert.data(), alert.size());
    reply.insert(reply.end(), eventCode.begin(), eventCode.end());
    reply.insert(reply.end(), natActWords.begin(), natActWords.end());
    reply.insert(reply.end(), alertWords.begin(), alertWords.end());
    // The result of getEASInProgress, sent after the whole record, so the reader gets at it only
    // by consuming every block above.
    reply.push_back(W(1));
    return reply;
}

// The name followed by twenty numbers in the record's field order. The same words serve as a reply
// for code 115 and as part of the requests for 122 and 124, so the initializers in those two rows
// have to repeat these values in this order.
inline Items satelliteWords(const char* name) {
    return join({{S(name)}, words({9750, 10600, 1, 2, 3, 4, 5, 6, 1, 0, 1, 200, 192, 65535, 7, 8, 1210, 1, 255, 3})});
}

// Twenty words used as the reply of both codes 54 and 56. The two rows check different fields, so
// together they cover much more of the record than either does alone. 4294967295 and 65535 are the
// upper limits of the 32-bit and 16-bit unsigned fields.
inline Items muxWords() {
    return words({65535, 1, 2, 1025, 8468, 12, 0, 34, 474000000, 4294967295LL, 3, 6875000, 64, 65535, 1, 2, 8, 1,
                  0, 255});
}

template <typename T>
const std::vector<WireCase<T>>& wireCases() {
    using namespace android;
    // One table exists for each T, built on first use and never changed afterwards, so the
    // reference can be kept. The rows run in code order. An empty pair of braces in second or
    // third place means no words in that direction.
    static const std::vector<WireCase<T>> table = {
        {1, {}, {}, [](T& t) { t.disconnect(); }},
        {2, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.startPcModeAtuoTune()); }},
        {3, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.closeTeletext()); }},
        {4, {}, {W(0)}, [](T& t) { EXPECT_FALSE(t.stopCc()); }},
        {5, {}, {W(1), W(2), W(-3), W(4), W(-5), W(32767), W(1)},
         [](T& t) {
             // Cleared first, so every value checked below must have come from the reply. -3 and
             // -5 test the sign of the 16-bit adjustments, and 32767 is their upper limit.
             VideoArcInfo info = {};
             t.getAspectRatio(info);
             EXPECT_EQ(info.enARCType, 1);
             EXPECT_EQ(info.en3DARCType, 2);
             EXPECT_EQ(info.s16Adj_ARC_Left, -3);
             EXPECT_EQ(info.s16Adj_ARC_Right, 4);
             EXPECT_EQ(info.s16Adj_ARC_Up, -5);
             EXPECT_EQ(info.s16Adj_ARC_Down, 32767);
             EXPECT_TRUE(info.bSetCusWin);
         }},
        {6, {}, {W(-64)}, [](T& t) { EXPECT_EQ(t.getPhaseRange(), -64); }},
        {7, {}, {W(1920), W(1080), W(50), W(1), W(7)},
         [](T& t) {
             // The five numbers are all different, so two fields read in the wrong order can't
             // pass by chance.
             VideoInfo info = {};
             t.getVideoInfo(info);
             EXPECT_EQ(info.u16HResolution, 1920);
             EXPECT_EQ(info.u16VResolution, 1080);
             EXPECT_EQ(info.u32FrameRate, 50);
             EXPECT_EQ(info.enScanType, 1) << "scan type comes before the mode index";
             EXPECT_EQ(info.u8ModeIndex, 7);
         }},
        {8, {}, {W(5)}, [](T& t) { EXPECT_EQ(t.getVideoStandard(), 5); }},
        {9, {}, {W(2)}, [](T& t) { EXPECT_EQ(t.getVideoStandardDetectionState(), 2); }},
        {10, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.doesCcExist()); }},
        {11, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.isHdmiMode()); }},
        {12, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.isSignalStable()); }},
        {13, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.hasTeletextSignal()); }},
        {14, {}, {W(0)}, [](T& t) { EXPECT_FALSE(t.hasTeletextClockSignal()); }},
        {15, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.isTeletextDisplayed()); }},
        {16, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.isTeletextSubtitleChannel()); }},
        {17, {W(3)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.openTeletext(3)); }},
        {18, {W(-9)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.sendTeletextCommand(-9)); }},
        {19, {W(11)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setHPosition(11)); }},
        {20, {W(12)}, {W(0)}, [](T& t) { EXPECT_FALSE(t.setPhase(12)); }},
        {21, {W(1344)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setSize(1344)); }},
        {22, {W(-14)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setVPosition(-14)); }},
        {23, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.startCc()); }},
        {24, {W(1)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setMirror(true)); }},
        // The service's true goes back as 1, whatever the bool held.
        {24, {W(0)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setMirror(false)); }, std::nullopt, words({7})},
        {25, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.disableAutoScartOut()); }},
        {26, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.enableAutoScartOut()); }},
        {28, {W(-2)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.sendMheg5Command(-2)); }},
        {29, {W(70000), W(-3)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.sendMheg5IcsCommand(70000, -3)); }},
        {30, {}, {}, [](T& t) { t.initOfflineDetection(); }},
        {31, {W(28)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.detectInputSource(28)); }},
        {32, {W(1), W(-2), W(3), W(65535)}, {W(1)},
         [](T& t) {
             int32_t gpio[5] = {1, -2, 3, 65535, 99};  // the fifth never travels
             EXPECT_TRUE(t.setHDMIGPIO(gpio));
         }},
        {33, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.disableAft()); }},
        {34, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.enableAft()); }},
        {35, {}, {}, [](T& t) { t.initAtvVif(); }},
        {36, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.isAftEnabled()); }},
        {37, {W(42)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.saveAtvProgram(42)); }},
        {38, {W(1)}, {}, [](T& t) { t.setChannelChangeFreezeMode(true); }},
        {39, {}, {}, [](T& t) { t.StartAutoStandardDetection(); }},
        {40, {W(3)}, {}, [](T& t) { t.ForceVideoStandard(3); }},
        {41, {}, words({0, 1, 2}),
         [](T& t) {
             // The case of no tracks: the reply ends after the three leading words, so a reader
             // that went on to fetch a track would be reading past its end. The fill and the copy
             // show that the track array isn't cleared either.
             DtvAudioInfo info;
             memset(&info, 0x11, sizeof(info));
             const DtvAudioInfo before = info;
             t.getAudioInfo(info);
             EXPECT_EQ(info.audLangNum, 0);
             EXPECT_EQ(info.currentAudioIndex, 1);
             EXPECT_EQ(info.currentChannelMode, 2);
             EXPECT_EQ(memcmp(info.audInfo, before.audInfo, sizeof(info.audInfo)), 0) << "no entry was touched";
         }},
        {41, {}, join({words({2, 1, -1}), trackWords(0), trackWords(1)}),
         [](T& t) {
             // Two tracks arrive for an array with more room. The third entry is saved before the
             // call to find out whether the reader stops at the count from the reply.
             DtvAudioInfo info;
             memset(&info, 0x22, sizeof(info));
             const AudioInfo third = info.audInfo[2];
             t.getAudioInfo(info);
             // An ASSERT here ends only this lambda; the test that runs the table goes on with the
             // next row.
             ASSERT_EQ(info.audLangNum, 2);
             EXPECT_EQ(info.currentAudioIndex, 1);
             EXPECT_EQ(info.currentChannelMode, -1);
             for (int i = 0; i < 2; ++i) {
                 const AudioInfo& a = info.audInfo[i];
                 EXPECT_EQ(a.audPid, 100 + i);
                 EXPECT_EQ(a.audType, 2);
                 EXPECT_TRUE(a.broadcastMixAd);
                 EXPECT_EQ(a.aacType, 3);
                 EXPECT_EQ(a.aacProfileAndLevel, -4);
                 EXPECT_EQ(a.isoLangInfo.isoLangInfo[0], 'e');
                 EXPECT_EQ(a.isoLangInfo.isoLangInfo[1], 'n');
                 // The last letter depends on the track, 'g' for the first and 'h' for the second,
                 // so reading the same track twice would fail.
                 EXPECT_EQ(a.isoLangInfo.isoLangInfo[2], 'g' + i);
                 EXPECT_EQ(a.isoLangInfo.audMode, 5);
                 EXPECT_EQ(a.isoLangInfo.audType, -6);
                 EXPECT_TRUE(a.isoLangInfo.u8IsValid);
             }
             EXPECT_EQ(memcmp(&info.audInfo[2], &third, sizeof(third)), 0) << "entries above the count stay";
         }},
        {46, {W(1), W(-5)}, {W(-2), W(474000), W(1), S("UHF 21")},
         [](T& t) {
             // The request carries two numbers that differ in size and sign, and the reply mixes
             // integers, a flag and a string, so the order matters in both directions.
             RfInfo info{};
             t.getRfInfo(1, -5, info);
             EXPECT_EQ(info.rfPhyNum, -2);
             EXPECT_EQ(info.frequency, 474000);
             EXPECT_TRUE(info.isVHF);
             EXPECT_EQ(text(info.rfName), "UHF 21");
         }},
        {49, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.playCurrentProgram()); }},
        {50, {W(474000)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setManualTuneByFreq(474000)); }},
        {51, {W(-21)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setManualTuneByRf(-21)); }},
        {52, {W(2)}, {}, [](T& t) { t.switchAudioTrack(2); }},
        {53, {W(4)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setAudioMode(4)); }},
        {54, {}, muxWords(),
         [](T& t) {
             // Checks the fields where a wrong width or sign would do damage: 474000000 and
             // 6875000 need 32 bits, and 4294967295 must not turn into -1.
             DvbMuxInfo info = {};
             t.getCurrentMuxInfo(info);
             EXPECT_EQ(info.m_u16SatTableID, 65535);
             EXPECT_EQ(info.u16TransportStream_ID, 1025);
             EXPECT_EQ(info.u16OriginalNetwork_ID, 8468);
             EXPECT_EQ(info.u8RfNumber, 34);
             EXPECT_EQ(info.u32Frequency, 474000000u);
             EXPECT_EQ(info.u32LossSignal_Frequency, 4294967295u);
             EXPECT_EQ(info.u32SymbRate, 6875000u);
             EXPECT_EQ(info.u8ModulationMode, 64);
             EXPECT_EQ(info.u16PlpID, 65535);
             EXPECT_TRUE(info.bLPCoding);
             EXPECT_EQ(info.u8Bandwidth, 8);
             EXPECT_EQ(info.bReserved, 255);
         }},
        {55, {}, {W(3)}, [](T& t) { EXPECT_EQ(t.getDtvRouteCount(), 3); }},
        {56, {W(12), W(-1)}, muxWords(),
         [](T& t) {
             // Same reply words as code 54, but the small values are looked at this time. Several
             // of them are equal to each other, such as the two fields holding 2, so this row
             // leans on the other one to prove the order.
             DvbMuxInfo info = {};
             t.getMuxInfoByProgramNumber(12, -1, info);
             EXPECT_EQ(info.m_u16NetworkTableID, 1);
             EXPECT_EQ(info.m_u16RefCnt, 2);
             EXPECT_EQ(info.u16Network_ID, 12);
             EXPECT_EQ(info.u32LossSignal_StartTime, 3u);
             EXPECT_EQ(info.u8SatID, 2);
             EXPECT_EQ(info.bPolarity, 1);
             EXPECT_EQ(info.bPilots, 0);
         }},
        // The reply carries unlockChannel's result, which the proxy leaves unread.
        {57, {W(2)}, {W(1)}, [](T& t) { t.setDtvRoute(2); }},
        {58, {W(6)}, {}, [](T& t) { t.setFavoriteRegion(6); }},
        // switchDtvRoute's own false is dropped; unlockChannel's true comes back.
        {59, {W(1)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.switchDtvRoute(1)); }, std::nullopt, words({0, 1})},
        {60, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.unlockChannel()); }},
        {61, {}, {S("DEU")},
         [](T& t) {
             // Starts with other text so that the check proves a replacement, not an append and
             // not an untouched argument.
             String8 code("stale");
             t.getCountryCode(code);
             EXPECT_EQ(text(code), "DEU");
         }},
        {62, {W(9)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setCountry(9)); }},
        {63, {W(-1)}, {}, [](T& t) { t.setParental(-1); }},
        {64, {}, {S("ger")},
         [](T& t) {
             String8 code;
             t.getLanguageCode(code);
             EXPECT_EQ(text(code), "ger");
         }},
        {65, {}, {}, [](T& t) { t.enableAutoClock(); }},
        {66, {}, {}, [](T& t) { t.disableAutoClock(); }},
        {67, {W(-5)}, {}, [](T& t) { t.setTimeZone(-5); }},
        {68, {}, {S("")},
         [](T& t) {
             String8 content("stale");
             t.getMheg5PfgContent(content);
             EXPECT_EQ(text(content), "");
         }},
        {69, {W(1)}, {}, [](T& t) { t.setDebugMode(true); }},
        {70, {}, {W(-34), W(64), W(-1), W(80), W(90), W(6875), S("ZDFmobil")},
         [](T& t) {
             // The numbers come first and the network name last. -34 and -1 must keep their sign
             // on the way.
             ProgramSignalInfo info{};
             t.getCurrentSignalInformation(info);
             EXPECT_EQ(info.rfNumber, -34);
             EXPECT_EQ(info.modulationMode, 64);
             EXPECT_EQ(info.amMode, -1);
             EXPECT_EQ(info.quality, 80);
             EXPECT_EQ(info.strength, 90);
             EXPECT_EQ(info.symbolRate, 6875);
             EXPECT_EQ(text(info.networkName), "ZDFmobil");
         }},
        {71, {W(3)}, {W(474000), W(0x80000000LL), W(1)},
         [](T& t) {
             // Both start at 7, a value that is not in the reply. 0x80000000 has only the top bit
             // set and would be negative if it were handled as a signed number; the result follows
             // the two frequencies.
             uint32_t first = 7, second = 7;
             EXPECT_TRUE(t.getNitFrequencyByDtvRegion(3, first, second));
             EXPECT_EQ(first, 474000u);
             EXPECT_EQ(second, 0x80000000u);
         }},
        {72, {}, {W(-2)}, [](T& t) { EXPECT_EQ(t.getChinaDvbcRegion(), -2); }},
        {73, {W(4)}, {}, [](T& t) { t.setChinaDvbcRegion(4); }},
        {74, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.autostartApplication()); }},
        {75, join({words64(0x123456789ALL), words64(-2)}), {W(1)},
         [](T& t) { EXPECT_TRUE(t.startApplication(0x123456789ALL, -2)); }},
        {76, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.stopApplication()); }},
        {77, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.enableGinga()); }},
        {78, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.disableGigna()); }},
        {79, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.isGingaEnabled()); }},
        {80, {}, {W(0)}, [](T& t) { EXPECT_FALSE(t.isGingaRunning()); }},
        // A key code with the top bit set goes as a positive 64-bit value.
        {81, join({words64(2147483649LL), {W(1)}}), {W(1)},
         [](T& t) { EXPECT_TRUE(t.processKey(2147483649u, true)); }, words({2147483649LL, 1})},
        {82, {W(1), W(-2), W(3), W(-4)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setVChipGuideline(1, -2, 3, -4)); }},
        {83, {}, {W(1), W(0)},
         [](T& t) {
             // The locked flag is sent before the result, and the two are opposites here: 1 for
             // the flag, 0 for the result. If they were read the other way round, both
             // expectations would fail.
             bool locked = false;
             EXPECT_FALSE(t.getCurrentVChipBlockStatus(&locked));
             EXPECT_TRUE(locked);
         }},
        {84, {W(1)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.enterPassToUnlockUnratedByUser(true)); }},
        {85, {}, {S("TV-PG")}, [](T& t) { EXPECT_EQ(text(t.getCurrentRatingInformation()), "TV-PG"); }},
        {86, join({{W(255)}, words64(0xFFFFFFFFLL)}), {W(1)},
         [](T& t) { EXPECT_TRUE(t.setAudioMute(255, 0xFFFFFFFFu)); }, words({255, 0xFFFFFFFFLL})},
        {87, {W(0)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.enterPassToUnlockByUser(false)); }},
        {88, {W(5), W(-6)}, {W(7), W(8)},
         [](T& t) {
             // This operation takes ready-made parcels, so the caller writes the token and the
             // arguments itself; without the token here the request would not match the form of
             // the others.
             Parcel request, reply;
             request.writeInterfaceToken(String16(kPlayerToken));
             request.writeInt32(5);
             request.writeInt32(-6);
             EXPECT_EQ(t.getRrtInformation(request, &reply), NO_ERROR);
             // Rewinds the reply before reading, so the check doesn't depend on where the call
             // left the read position.
             reply.setDataPosition(0);
             EXPECT_EQ(reply.readInt32(), 7);
             EXPECT_EQ(reply.readInt32(), 8);
         }},
        {89, {W(65535)}, {}, [](T& t) { t.setAntennaType(0xFFFF); }},
        {90, {W(0)}, join({rawOf(demodVersion()), {W(1)}}),
         [](T& t) {
             // Cleared so that the comparison can succeed only with data from the reply. The block
             // comes first and the result after it, and the demodulator type travels as the word
             // 0.
             Dtv_Demod_Version version;
             memset(&version, 0, sizeof(version));
             EXPECT_TRUE(t.getDTVDemodVersion(E_DEMOD_DVB_T, &version));
             const Dtv_Demod_Version expected = demodVersion();
             EXPECT_EQ(memcmp(&version, &expected, sizeof(version)), 0);
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(version.name), 4), "DVBT");
         }},
        // A type this library does not name reaches the service as it was sent.
        {90, {W(-1)}, join({rawOf(demodVersion()), {W(0)}}),
         [](T& t) {
             // Only the result is checked here. The version block still precedes it in the reply,
             // so the false is found only if the block has been read past.
             Dtv_Demod_Version version;
             EXPECT_FALSE(t.getDTVDemodVersion(static_cast<Dtv_Demod_Type>(-1), &version));
         }},
        {91, {}, {W(2)}, [](T& t) { EXPECT_EQ(t.getAntennaType(), 2); }},
        {92, {W(255)}, {}, [](T& t) { t.setCcMode(0xFF); }},
        {93, {}, {W(3)}, [](T& t) { EXPECT_EQ(t.getCcMode(), 3); }},
        {94, {W(1)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.openPAT(1)); }},
        {95, {W(0xFFFFFFFFLL)}, {W(0x80000001LL)}, [](T& t) { EXPECT_EQ(t.getStatus(0xFFFFFFFFu), 0x80000001u); }},
        {96, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.exitPreviewCC()); }},
        {97, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.createPreviewCCWindow()); }},
        {98, rawWords("\x01\x02\x03\x04\x05\x06\x07\x08\x09\xFF", 10), {W(1)},
         [](T& t) {
             // Ten one-byte fields, sent as a raw block of ten bytes and not as ten separate
             // words. 0xFF in the last place shows that the block's end is included.
             DTV_CaptionSettingOption_Type options = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF};
             EXPECT_TRUE(t.drawPreviewCC(&options));
         }},
        {99, {W(1)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setAutoSync(true)); }},
        {100, {}, {W(200)}, [](T& t) { EXPECT_EQ(t.getAirChannelType(), 200); }, std::nullopt, std::nullopt, false},
        {101, {W(3)}, {W(2), W(11), W(12)},
         [](T& t) {
             // The request is passed in whole, as with code 88, and the reply is left for the
             // caller to read: a count of 2, then that many numbers. Nothing in the operation's
             // own result is checked.
             Parcel request, reply;
             request.writeInterfaceToken(String16(kPlayerToken));
             request.writeInt32(3);
             t.getGingaApps(request, &reply);
             reply.setDataPosition(0);
             EXPECT_EQ(reply.readInt32(), 2);
             EXPECT_EQ(reply.readInt32(), 11);
             EXPECT_EQ(reply.readInt32(), 12);
         }},
        {102, {W(0xFFFFFFFFLL), W(1)}, {}, [](T& t) { t.setCurrentEventStatus(0xFFFFFFFFu, true); }, std::nullopt,
         std::nullopt, false},
        {103, {W(4)}, {W(-7)}, [](T& t) { EXPECT_EQ(t.getCurrentEventStatus(4), -7); }, std::nullopt, std::nullopt,
         false},
        {104, {}, join({rawOf(dvbtInfo()), {W(1)}}),
         [](T& t) {
             // Cleared first, then checked field by field. The values must match those set in
             // dvbtInfo(), which also makes up the reply.
             Dtv_Demod_DVBT_info info;
             memset(&info, 0, sizeof(info));
             EXPECT_TRUE(t.GetDemodDVBTInfo(&info));
             EXPECT_EQ(info.u16Version, 0x0102);
             EXPECT_EQ(info.u16DemodState, 3);
             EXPECT_EQ(info.SfoValue, 1.5f);
             EXPECT_EQ(info.TotalCfo, -0.25f);
             EXPECT_EQ(info.u16ChannelLength, 0xBEEF);
             EXPECT_EQ(info.u8TdCoef, 0x7F);
         },
         std::nullopt, std::nullopt, false},
        {105, {}, join({rawOf(dvbcInfo()), {W(0)}}),
         [](T& t) {
             // The result in this reply is 0 while the block is complete, so the row shows that
             // the record is filled even when the answer is false.
             Dtv_Demod_DVBC_info info;
             memset(&info, 0, sizeof(info));
             EXPECT_FALSE(t.GetDemodDVBCInfo(&info));
             EXPECT_EQ(info.u16SymbolRate, 6875);
             EXPECT_EQ(info.eQamMode, 4);
             EXPECT_EQ(info.u32IFFreq, 36125000u);
             EXPECT_TRUE(info.bSpecInv);
             EXPECT_EQ(info.u32ChkScanTimeStart, 0xFFFFFFFFu);
             EXPECT_EQ(info.u16Strength, 80);
             EXPECT_EQ(info.u16Quality, 90);
             EXPECT_EQ(info.u8Qam, 64);
             EXPECT_EQ(info.u16SymbolRateHal, 0xFFFF);
         },
         std::nullopt, std::nullopt, false},
        // The stub reads a width and a height the proxy never sends: both 0.
        {106, {}, join({rawWords(logo().data(), logo().size()), words({720, 576, 1})}),
         [](T& t) {
             // One byte longer than the logo, with 0xEE as a guard in the last place. Writing past
             // the logo's size would change the guard, and writing less would leave 0xEE bytes in
             // the part that is compared.
             std::vector<uint8_t> buffer(IPlayerImpl::kLogoDataSize + 1, 0xEE);
             // Both start as 1, which is neither of the values in the reply. They are pure
             // out-values: their starting contents appear nowhere in the request.
             uint32_t width = 1, height = 1;
             EXPECT_TRUE(t.getLogoData(buffer.data(), width, height));
             EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end() - 1), logo());
             EXPECT_EQ(buffer.back(), 0xEE) << "exactly 2593 bytes";
             EXPECT_EQ(width, 720u);
             EXPECT_EQ(height, 576u);
         },
         words({0, 0})},
        {107, {}, {W(-1)},
         [](T& t) {
             // No arguments beyond the token, and a single negative word in the reply, which the
             // caller reads for itself.
             Parcel request, reply;
             request.writeInterfaceToken(String16(kPlayerToken));
             EXPECT_EQ(t.getVChipRatingInfo(request, &reply), NO_ERROR);
             reply.setDataPosition(0);
             EXPECT_EQ(reply.readInt32(), -1);
         }},
        {108, {}, {}, [](T& t) { t.setEasProgressDone(); }},
        {109, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.getEasProgressSatus()); }},
        {110, {W(1)}, {}, [](T& t) { t.setEasAudioDesired(true); }},
        {111, {}, easReply(),
         [](T& t) {
             // The fill keeps leftovers from looking like data: no checked field has 0x33 bytes as
             // its expected value.
             MwAtscEasInfo info;
             memset(&info, 0x33, sizeof(info));
             EXPECT_TRUE(t.getEASInProgress(&info));
             EXPECT_EQ(info.u8VerNum, -2);
             EXPECT_EQ(info.u16EAS_EventID, -300);
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.au8EAS_OriginatorCode), 3), "WXR");
             EXPECT_EQ(info.u8AlertTimeRemain, -1);
             EXPECT_EQ(info.u32EventStartTime, 1700000000);
             EXPECT_EQ(info.u16EventDuration, -30);
             EXPECT_EQ(info.u8AlertPriority, 7);
             EXPECT_EQ(info.u16DetailsMajorNum, 65535);
             EXPECT_EQ(info.u16DetailsMinorNum, 1);
             EXPECT_EQ(info.u8LocationCodeCount, 2);
             // Goes through all the entries although the counts are 2 and 1, the same bounds
             // easReply() uses to write them.
             for (int i = 0; i < 31; ++i) {
                 EXPECT_EQ(info.astLocationCode[i].u8StateCode, i) << "all 31 codes travel";
                 EXPECT_EQ(info.astLocationCode[i].u8CountySubdivision, -i);
                 EXPECT_EQ(info.astLocationCode[i].u16CountyCode, 1000 + i);
                 EXPECT_EQ(info.astException[i].bInBandRef, i % 2 == 1) << "all 31 exceptions travel";
                 EXPECT_EQ(info.astException[i].u16ExcMajorNum, 60000 + i);
                 EXPECT_EQ(info.astException[i].u16ExcMinorNum, i);
                 EXPECT_EQ(info.astException[i].u16ExcOOB_SrcID, -i);
             }
             EXPECT_EQ(info.u8ExceptionCount, 1);
             // Compares the three letters only; the two bytes behind them are zeros in the reply.
             // Each of these texts is read with an explicit length, because the longer two fill
             // their arrays and have no end mark.
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.au8EAS_EventCode), 3), "RWT");
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.au8NatActText), 128), std::string(128, 'n'));
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.au8AlertText), 512), alertText());
         }},
        {112, {W(45)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.changeManualScanRF(45)); }},
        {113, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.isMheg5Running()); }},
        {114, {}, {W(4)}, [](T& t) { EXPECT_EQ(t.getCurrentSatelliteCount(), 4); }},
        // A service answering false still fills the record.
        {115, {W(2)}, join({satelliteWords("Astra 19.2\xC2\xB0" "E"), {W(0)}}),
         [](T& t) {
             // The record has a String8 member, so it is value-initialised instead of being
             // cleared with memset.
             Dtv_DVBS_Satellite_Info info{};
             EXPECT_FALSE(t.getSatelliteInfo(2, info));
             // The literal is split on purpose: E is a hexadecimal digit, and without the break it
             // would be read as part of the escape before it. The two escaped bytes are the UTF-8
             // form of the degree sign, so the row also covers a name outside ASCII.
             EXPECT_EQ(text(info.sSatName), "Astra 19.2\xC2\xB0" "E");
             EXPECT_EQ(info.u16LoLOF, 9750);
             EXPECT_EQ(info.u16HiLOF, 10600);
             EXPECT_EQ(info.eLNBType, 1);
             EXPECT_EQ(info.eSwt11Port, 6);
             EXPECT_EQ(info.e22KOnOff, 1);
             EXPECT_EQ(info.u8Position, 200);
             EXPECT_EQ(info.u16Angle, 192);
             EXPECT_EQ(info.u16NumberOfTP, 65535);
             EXPECT_EQ(info.u16IFreq, 1210);
             EXPECT_TRUE(info.bMDU);
             EXPECT_EQ(info.u8PasswordPIN, 255);
             EXPECT_EQ(info.u8SingleCableLNBIdx, 3);
         }},
        {116, {}, {W(1)}, [](T& t) { EXPECT_EQ(t.getCurrentSatelliteNumber(), 1); }},
        {117, {W(2)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setCurrentSatelliteNumber(2)); }},
        {118, {W(2)}, {W(120)}, [](T& t) { EXPECT_EQ(t.getTransponderCount(2), 120); }},
        {119, {}, {W(17)}, [](T& t) { EXPECT_EQ(t.getCurrentTransponderNumber(), 17); }},
        {120, {W(18)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setCurrentTransponderNumber(18)); }},
        {121, {W(1), W(2)}, words({11836000, 27500, 1, 3, 255, 65535, 1}),
         [](T& t) {
             // Six fields and then the result. 255 and 65535 are the largest values their fields
             // can hold.
             Dtv_DVBS_Transponder_Info info = {};
             EXPECT_TRUE(t.getTransponderInfo(1, 2, info));
             EXPECT_EQ(info.u32Frequency, 11836000u);
             EXPECT_EQ(info.u16SymbolRate, 27500);
             EXPECT_EQ(info.bPolarity, 1);
             EXPECT_EQ(info.u8SatID, 3);
             EXPECT_EQ(info.u8RF, 255);
             EXPECT_EQ(info.u16TpID, 65535);
         }},
        {122, join({{W(3)}, satelliteWords("Hot Bird")}), {W(1)},
         [](T& t) {
             // Filled by position with the values of satelliteWords(), the flag written as true
             // where the words have 1. The satellite number 3 is not part of the record and goes
             // ahead of it in the request.
             Dtv_DVBS_Satellite_Info info = {String8("Hot Bird"), 9750, 10600, 1, 2, 3, 4, 5, 6, 1, 0, 1, 200, 192,
                                             65535, 7, 8, 1210, true, 255, 3};
             EXPECT_TRUE(t.updateSatelliteInfo(3, info));
         }},
        {123, join({words({1, 2}), words({10714000, 22000, 0, 1, 2, 3})}), {W(1)},
         [](T& t) {
             // The request has the two numbers identifying the transponder first and then the
             // record's six fields. Its own satellite id is 1 as well, but it is sent separately
             // from the argument.
             Dtv_DVBS_Transponder_Info info = {10714000, 22000, 0, 1, 2, 3};
             EXPECT_TRUE(t.updateTransponderInfo(1, 2, info));
         }},
        {124, satelliteWords("T\xC3\xBC" "rksat"), {W(1)},
         [](T& t) {
             // The same record without a number in front, since a new satellite has none yet. The
             // name holds a two-byte UTF-8 letter, so a conversion that treated bytes as
             // characters would change it.
             Dtv_DVBS_Satellite_Info info = {String8("T\xC3\xBC" "rksat"), 9750, 10600, 1, 2, 3, 4, 5, 6, 1, 0, 1,
                                             200, 192, 65535, 7, 8, 1210, true, 255, 3};
             EXPECT_TRUE(t.addSatelliteInfo(info));
         }},
        {125, join({{W(4)}, words({12000000, 65535, 1, 255, 0, 9})}), {W(0)},
         [](T& t) {
             // Only the satellite number precedes the record here, unlike the update, which names
             // the transponder too. The result is 0, so the row also covers a refusal.
             Dtv_DVBS_Transponder_Info info = {12000000, 65535, 1, 255, 0, 9};
             EXPECT_FALSE(t.addTransponderInfo(4, info));
         }},
        {126, {W(5)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.deleteSatelliteInfo(5)); }},
        {127, {W(5), W(6)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.deleteTransponderInfo(5, 6)); }},
        {128, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.verifySlotFrequency()); }},
        {129, {W(1)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setDishLNBPowerMode(1)); }},
        {130, {W(2)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setDish22KMode(2)); }},
        {131, {W(3)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setDishToneburstMode(3)); }},
        {132, {W(255), W(1)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.setDiSEqCSwitchPort(255, 1)); }},
        {133, {W(-8)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.sendDiSEqCMotorCommand(-8)); }},
        {134, {}, {W(9)}, [](T& t) { EXPECT_EQ(t.getUserLocationCount(), 9); }},
        {135, {W(0)}, {S("Los Angeles"), W(-120), W(34), W(1)},
         [](T& t) {
             // The name leads, then longitude, then latitude, then the result. The negative
             // longitude must come back with its sign.
             Dtv_DVBS_Location_Info info{};
             EXPECT_TRUE(t.getUserLocationInfo(0, info));
             EXPECT_EQ(text(info.locationName), "Los Angeles");
             EXPECT_EQ(info.longitude, -120);
             EXPECT_EQ(info.latitude, 34);
         }},
        {136, {}, {W(1)}, [](T& t) { EXPECT_TRUE(t.isHbbTVEnabled()); }},
        {137, {}, {W(0)}, [](T& t) { EXPECT_FALSE(t.isAnyHbbTVApplicationRunning()); }},
        {138, words64(0xFFFFFFFFLL), {W(1)}, [](T& t) { EXPECT_TRUE(t.hbbtvKeyHandler(0xFFFFFFFFu)); },
         words({0xFFFFFFFFLL})},
        {139, {}, {}, [](T& t) { t.setCookiesEnabledAttribute(); }},
        {140, {}, {W(2)}, [](T& t) { EXPECT_EQ(t.getHdmiColorSpace(), 2); }},
        {141, {W(200)}, {}, [](T& t) { t.SetUserModeInterchange(200); }},
        // The result first, then the six values.
        {142, {W(1), W(9), W(8), W(7), W(6), W(5), W(4)}, {W(1), W(2), W(1920), W(1080), W(60), W(0), W(1)},
         [](T& t) {
             // These starting values are sent: after the argument 1 the request holds 9, 8, 7, 6,
             // 5, 4, the order being status, horizontal and vertical resolution, frame rate, mode,
             // interlace. The variables are grouped by type here, so don't take the wire order
             // from the declarations.
             uint8_t status = 9, mode = 5, interlace = 4;
             uint16_t hres = 8, vres = 7, framerate = 6;
             EXPECT_TRUE(t.getSignalStatus(1, &status, &hres, &vres, &framerate, &mode, &interlace));
             EXPECT_EQ(status, 2);
             EXPECT_EQ(hres, 1920);
             EXPECT_EQ(vres, 1080);
             EXPECT_EQ(framerate, 60);
             EXPECT_EQ(mode, 0);
             EXPECT_EQ(interlace, 1);
         }},
        {143, {}, {W(0xFFFFFFFFLL)}, [](T& t) { EXPECT_EQ(t.getSaved3DFormat(), 0xFFFFFFFFu); }},
        {144, {}, {W(1)}, [](T& t) { EXPECT_EQ(t.CH_ThirdApi_prepare(), 1); }},
        {145, {}, {W(2)}, [](T& t) { EXPECT_EQ(t.CH_ThirdApi_release(), 2); }},
        {146, {}, {W(3)}, [](T& t) { EXPECT_EQ(t.CH_ThirdApi_stop(), 3); }},
        {147, {}, {W(4)}, [](T& t) { EXPECT_EQ(t.CH_ThirdApi_isPlaying(), 4); }},
        {148, {W(65535)}, {W(65535)}, [](T& t) { EXPECT_EQ(t.CH_ThirdApi_play(0xFFFF), 0xFFFF); }},
        {149, {}, {W(6)}, [](T& t) { EXPECT_EQ(t.CH_ThirdApi_getPlayerStatus(), 6); }},
        {150, {W(1), W(2), W(3)}, {W(0xFFFFFFFFLL), W(20), W(1)},
         [](T& t) {
             // In and out again: 1, 2 and 3 make up the request, and the reply replaces all three.
             // There is no result word in this reply, and the level uses the full unsigned range.
             uint32_t level = 1, quality = 2;
             uint8_t lock = 3;
             t.CH_ThirdApi_getTunerStatus(&level, &quality, &lock);
             EXPECT_EQ(level, 0xFFFFFFFFu);
             EXPECT_EQ(quality, 20u);
             EXPECT_EQ(lock, 1);
         }},
        {151, {W(0x80000000LL)}, {W(1)}, [](T& t) { EXPECT_TRUE(t.SetSameChannelSaveFlag(0x80000000u)); }},
    };
    return table;
}

// Every code of the interface has a case of its own, except these.
inline bool isReservedCode(uint32_t code) {
    // Seven codes in all: 27, 42 to 45, 47 and 48. That leaves 144 of the codes 1 to 151 with at
    // least one row. The function doesn't check the range, so it also returns false for 0 or 152,
    // and a caller looking for missing rows has to set the bounds itself. Giving one of these
    // codes a row means taking it out of this condition.
    return code == 27 || (code >= 42 && code <= 45) || code == 47 || code == 48;
}

}  // namespace playertest

#endif
