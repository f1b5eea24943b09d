/*
 * Describes the regular transactions as rows that tests pick by index, and builds and checks the
 * larger records those rows carry. A test sends a row's request or plays its reply as plain words,
 * then runs the row's call, whose own EXPECTs check the returned values. The same record is
 * written out once as words and once as a struct, so a changed value must be changed in both. The
 * region helpers instead compute names and ids from the entry's index, so words and expectations
 * agree for every size.
 */
#ifndef SCANMANAGERIMPL_TESTS_WIRECASES_H
#define SCANMANAGERIMPL_TESTS_WIRECASES_H

// The transaction table of IScanManagerImpl as data: code, trace name,
// the words after the token in the request and in the reply, and the call
// that makes the request, written once for the proxy and once, with the
// same text, for the facade's forwarding operation of the same name.
// The pass-through codes 33 and 45 are not regular and have tests of their own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <scanmanagerimpl/IScanManagerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>

#include <wire/Wire.h>

namespace scancases {

using android::AtvProgramData;
using android::DtvNetworkRegionInfo;
using android::IScanManagerImpl;
using android::ScanManagerImpl;
using android::String8;
using wire::Items;
using wire::S;
using wire::W;

struct WireCase {
    // Rows give the number itself and not the library's enumerator, so a renumbered transaction
    // fails its test.
    uint32_t code;
    const char* trace;  // the enumerator name in the trace lines; nullptr: not traced
    // Both lists are in wire order and leave out the interface token. They are compared word for
    // word with what was sent or received, so the order of the items matters as much as their
    // values.
    Items request;
    Items reply;
    std::function<void(IScanManagerImpl&)> onProxy;
    // SCAN_CALL expands to two initialisers, the first for onProxy and the second for this member,
    // so the two must stay next to each other and in this order.
    std::function<void(ScanManagerImpl&)> onFacade;
};

// The same statements against the remote interface and against the facade.
#define SCAN_CALL(...) [](IScanManagerImpl& t) { __VA_ARGS__; }, [](ScanManagerImpl& t) { __VA_ARGS__; }

// Gives EXPECT_EQ a std::string, which is compared by content; two plain char pointers would be
// compared by address.
inline std::string text(const String8& s) { return s.c_str(); }

// One programme in wire order: finetune, listPage[5], name, pll, sort, then
// the seventeen misc fields in declaration order.
inline Items atvWords() {
    // There are 26 words: 0 is finetune, 1 to 5 the list pages, 6 the name, 7 pll, 8 sort, and 9
    // to 25 the misc fields. Tests replace words by these indexes, so a word inserted here shifts
    // them. 0x12345 needs more than 16 bits, so a pll cut to that width would come back as 0x2345.
    return {W(-2), W(1), W(2), W(3), W(4), W(-5), S("Das Erste"), W(0x12345), W(-7),
            W(1), W(2), W(-3), W(0), W(4), W(-5), W(1), W(0), W(6), W(1), W(0), W(1), W(0),
            W(-3), W(999), W(-1), W(7)};
}

// Must match atvWords field by field: the row for code 20 passes this struct to the call and
// expects those words on the wire.
inline AtvProgramData atvRecord() {
    AtvProgramData d = {};
    d.finetune = -2;
    d.listPage[0] = 1;
    d.listPage[1] = 2;
    d.listPage[2] = 3;
    d.listPage[3] = 4;
    d.listPage[4] = -5;
    d.name = String8("Das Erste");
    d.pll = 0x12345;
    d.sort = -7;
    d.misc.bIsAutoColorSystem = true;
    d.misc.eAudioMode = 2;
    d.misc.eAudioStandard = -3;
    d.misc.eMedium = false;
    d.misc.eVideoStandard = 4;
    d.misc.eVolumeCompensation = -5;
    d.misc.isAutoFrequencyTuning = true;
    d.misc.isDirectTuned = false;
    // An integer in spite of its name: 6 must travel as 6 and not be reduced to 1.
    d.misc.isDualAudioSelected = 6;
    d.misc.isHide = true;
    d.misc.isLock = false;
    d.misc.isRealtimeAudioDetectionEnabled = true;
    d.misc.isSkip = false;
    d.misc.u8AutoFrequencyTuningOffset = -3;
    // The prefix doesn't give the width: 999 cut to eight bits would be 231.
    d.misc.u8ChannelNumber = 999;
    d.misc.u8Favorite = -1;
    d.misc.unused = 7;
    return d;
}

// Compares member by member, since the name is a string object whose bytes say nothing about its
// text, and a failure then names the field that differs.
inline void expectAtvRecord(const AtvProgramData& d) {
    const AtvProgramData e = atvRecord();
    EXPECT_EQ(d.finetune, e.finetune);
    for (int i = 0; i < android::kAtvListPageSize; ++i) EXPECT_EQ(d.listPage[i], e.listPage[i]) << i;
    EXPECT_EQ(text(d.name), text(e.name));
    EXPECT_EQ(d.pll, e.pll);
    EXPECT_EQ(d.sort, e.sort);
    EXPECT_EQ(d.misc.bIsAutoColorSystem, e.misc.bIsAutoColorSystem);
    EXPECT_EQ(d.misc.eAudioMode, e.misc.eAudioMode);
    EXPECT_EQ(d.misc.eAudioStandard, e.misc.eAudioStandard);
    EXPECT_EQ(d.misc.eMedium, e.misc.eMedium);
    EXPECT_EQ(d.misc.eVideoStandard, e.misc.eVideoStandard);
    EXPECT_EQ(d.misc.eVolumeCompensation, e.misc.eVolumeCompensation);
    EXPECT_EQ(d.misc.isAutoFrequencyTuning, e.misc.isAutoFrequencyTuning);
    EXPECT_EQ(d.misc.isDirectTuned, e.misc.isDirectTuned);
    EXPECT_EQ(d.misc.isDualAudioSelected, e.misc.isDualAudioSelected);
    EXPECT_EQ(d.misc.isHide, e.misc.isHide);
    EXPECT_EQ(d.misc.isLock, e.misc.isLock);
    EXPECT_EQ(d.misc.isRealtimeAudioDetectionEnabled, e.misc.isRealtimeAudioDetectionEnabled);
    EXPECT_EQ(d.misc.isSkip, e.misc.isSkip);
    // Compared with the number itself: were the field an unsigned 16-bit one, both records would
    // hold 65533 and agree with each other, but not with -3.
    EXPECT_EQ(d.misc.u8AutoFrequencyTuningOffset, -3);
    EXPECT_EQ(d.misc.u8ChannelNumber, e.misc.u8ChannelNumber);
    EXPECT_EQ(d.misc.u8Favorite, e.misc.u8Favorite);
    EXPECT_EQ(d.misc.unused, e.misc.unused);
}

inline std::string regionName(int i) { return "net" + std::to_string(i); }
// Gives 0, -1, 200, -3, 400 and so on, so neighbouring entries differ and negative ids are
// covered. The values fit 16 bits up to index 327; the longest list in use, 300 pairs, reaches
// 29800.
inline int16_t regionId(int i) { return static_cast<int16_t>(i % 2 ? -i : i * 100); }

// A region-networks reply: the count, then `pairs` (name, id) pairs.
inline Items regionWords(int count, int pairs) {
    // The count is separate from the number of pairs so that a test can make them disagree.
    // regionWords(2, 2) gives 2, "net0", 0, "net1", -1, while regionWords(-5, 2) puts a count of
    // -5 before the same pairs.
    Items words{W(count)};
    for (int i = 0; i < pairs; ++i) {
        words.push_back(std::string(regionName(i)));
        words.push_back(W(regionId(i)));
    }
    return words;
}

// The caller's record before the call: every entry marked, so an entry the
// call should not touch shows it.
inline std::unique_ptr<DtvNetworkRegionInfo> markedRegions() {
    std::unique_ptr<DtvNetworkRegionInfo> info(new DtvNetworkRegionInfo());
    // Differs from the counts the tests expect, 0, 3 and 254, so a call that stores no count is
    // noticed.
    info->networkRegionsCount = 77;
    for (auto& region : info->dtvNetworkRegion) {
        region.NetworkName = String8("keep");
        // No entry built by regionWords can look like a marked one: its even indexes give
        // multiples of 100, its odd ones negative ids, and its names start with "net".
        region.NetworkID = 4464;
    }
    return info;
}

// Entries [0, valid) as regionWords gave them, the rest still marked.
inline void expectRegions(const DtvNetworkRegionInfo& info, int valid) {
    EXPECT_EQ(info.networkRegionsCount, valid);
    // Goes through the whole record and not just the valid part, because a write beyond the count
    // is a failure too. With valid = 3, entries 0 to 2 must hold net0 to net2 with ids 0, -1 and
    // 200, and entries 3 to 253 must still hold "keep" and 4464.
    for (int i = 0; i < android::kMaxNetworkRegions; ++i) {
        const bool filled = i < valid;
        EXPECT_EQ(text(info.dtvNetworkRegion[i].NetworkName), filled ? regionName(i) : "keep") << i;
        EXPECT_EQ(info.dtvNetworkRegion[i].NetworkID, filled ? regionId(i) : 4464) << i;
    }
}

// A macro because the lambdas made by SCAN_CALL capture nothing: n is pasted into their bodies and
// so has to be a constant. It must lie between 0 and 254, since a larger count is cut on the way
// and the row would no longer match its own reply. The rows below use an empty, a short and a full
// record.
#define SCAN_REGIONS(n)                                     \
    {                                                       \
        23, "DTVSCANMANAGER_GET_REGION_NETWORKS", {}, regionWords(n, n), SCAN_CALL({ \
            const auto info = markedRegions();              \
            t.getRegionNetworks(*info);                     \
            expectRegions(*info, n);                        \
        })                                                  \
    }

// The table is built on the first call and then kept, so references to its rows stay valid for the
// whole run. Rows are known by position, so one inserted in the middle changes the index, and with
// it the test name, of those after it.
inline const std::vector<WireCase>& cases() {
    static const std::vector<WireCase> table = {
        {1, nullptr, {}, {}, SCAN_CALL(t.disconnect())},
        {2, "SCANMANAGER_GET_SMART_SCAN_MODE", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.getSmartScanMode()))},
        {3, "SCANMANAGER_IS_SCANNING", {}, {W(0)}, SCAN_CALL(EXPECT_FALSE(t.isScanning()))},
        {4, "SCANMANAGER_SET_SMART_SCAN_MODE", {W(1)}, {}, SCAN_CALL(t.setSmartScanMode(true))},
        {5, "ATVSCANMANAGER_AUTO_TUNING_END", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.setAutoTuningEnd()))},
        {6, "ATVSCANMANAGER_AUTO_TUNING_PAUSE", {}, {W(0)}, SCAN_CALL(EXPECT_FALSE(t.setAutoTuningPause()))},
        {7, "ATVSCANMANAGER_AUTO_TUNING_RESUME", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.setAutoTuningResume()))},
        {8, "ATVSCANMANAGER_AUTO_TUNING_START", {W(500000), W(45200), W(876250), W(0)}, {W(1)},
         SCAN_CALL(EXPECT_TRUE(t.setAutoTuningStart(500000, 45200, 876250, 0)))},
        {8, "ATVSCANMANAGER_AUTO_TUNING_START", {W(-1), W(1), W(2), W(3)}, {W(0)},
         SCAN_CALL(EXPECT_FALSE(t.setAutoTuningStart(-1, 1, 2, 3)))},
        {9, "ATVSCANMANAGER_MANUAL_TUNING_END", {}, {}, SCAN_CALL(t.setManualTuningEnd())},
        {10, "ATVSCANMANAGER_MANUAL_TUNING_START", {W(300), W(471250), W(2)}, {W(1)},
         SCAN_CALL(EXPECT_TRUE(t.setManualTuningStart(300, 471250, 2)))},
        {11, "ATVSCANMANAGER_START_NTSC_DIRECT_TUNE", {W(7), W(-1)}, {}, SCAN_CALL(t.startNtscDirectTune(7, -1))},
        {12, "ATVSCANMANAGER_GET_CURRENT_FREQ", {}, {W(471250)},
         SCAN_CALL(EXPECT_EQ(t.getCurrentFrequency(), 471250))},
        {13, "ATVSCANMANAGER_GET_PROG_INFO", {W(3), W(12)}, {W(-5)},
         SCAN_CALL(EXPECT_EQ(t.getAtvProgramInfo(3, 12), -5))},
        {14, "ATVSCANMANAGER_SET_PROG_INFO", {W(4), W(12), W(99)}, {W(1)},
         SCAN_CALL(EXPECT_TRUE(t.setAtvProgramInfo(4, 12, 99)))},
        {15, "ATVSCANMANAGER_GET_STATION_NAME", {W(12)}, {S("ARD")}, SCAN_CALL({
             String8 name("stale");
             t.getAtvStationName(12, name);
             EXPECT_EQ(text(name), "ARD");
         })},
        {15, "ATVSCANMANAGER_GET_STATION_NAME", {W(-1)}, {S("")}, SCAN_CALL({
             String8 name("stale");
             t.getAtvStationName(-1, name);
             EXPECT_EQ(text(name), "");
         })},
        {16, "ATVSCANMANAGER_SET_STATION_NAME", {W(12), S("ZDF")}, {W(1)},
         SCAN_CALL(EXPECT_TRUE(t.setAtvStationName(12, String8("ZDF"))))},
        {17, "ATVSCANMANAGER_GET_PROG_CTRL", {W(1), W(2), W(3)}, {W(77)},
         SCAN_CALL(EXPECT_EQ(t.getProgramControl(1, 2, 3), 77))},
        {18, "ATVSCANMANAGER_SET_PROG_CTRL", {W(4), W(5), W(6)}, {W(0)},
         SCAN_CALL(EXPECT_FALSE(t.setProgramControl(4, 5, 6)))},
        {19, "ATVSCANMANAGER_GET_PROG_MISC_INFO", {W(12)}, atvWords(), SCAN_CALL({
             AtvProgramData d = {};
             t.getAtvProgramMiscInfo(12, d);
             expectAtvRecord(d);
         })},
        {20, "ATVSCANMANAGER_SET_PROG_MISC_INFO",
         [] {
             // The request is the programme's index followed by the same 26 words that code 19
             // returns, 27 in all. The lambda is called on the spot, because the list has to be
             // put together before the row can be initialised.
             Items words{W(12)};
             for (const auto& word : atvWords()) words.push_back(word);
             return words;
         }(),
         {W(1)}, SCAN_CALL(EXPECT_TRUE(t.setAtvProgramMiscInfo(12, atvRecord())))},
        {21, "ATVSCANMANAGER_GETNTSCANTENNA", {}, {W(2)}, SCAN_CALL(EXPECT_EQ(t.getNtscAntenna(), 2))},
        {22, "ATVSCANMANAGER_SETNTSCANTENNA", {W(1)}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.setNtscAntenna(1)))},
        SCAN_REGIONS(0),
        SCAN_REGIONS(3),
        SCAN_REGIONS(254),
        {24, "DTVSCANMANAGER_PAUSE_SCAN", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.pauseScan()))},
        {25, "DTVSCANMANAGER_RESUME_SCAN", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.resumeScan()))},
        {26, "DTVSCANMANAGER_SET_BANDWIDTH", {W(8)}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.setBandwidth(8)))},
        {27, "DTVSCANMANAGER_START_AUTO_SCAN", {}, {}, SCAN_CALL(t.startAutoScan())},
        {28, "DTVSCANMANAGER_START_AUTO_UPDATE_SCAN", {}, {}, SCAN_CALL(t.startAutoUpdateScan())},
        {29, "DTVSCANMANAGER_START_FULL_SCAN", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.startFullScan()))},
        {30, "DTVSCANMANAGER_START_MANUAL_SCAN", {}, {W(0)}, SCAN_CALL(EXPECT_FALSE(t.startManualScan()))},
        {31, "DTVSCANMANAGER_START_STANDBY_SCAN", {}, {}, SCAN_CALL(t.startStandbyScan())},
        {32, "DTVSCANMANAGER_STOP_SCAN", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.stopScan()))},
        {34, "DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ", {}, {W(474000)},
         SCAN_CALL(EXPECT_EQ(t.getDefaultHomingChannelFrequency(), 474000))},
        {35, "DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID", {}, {W(-1)},
         SCAN_CALL(EXPECT_EQ(t.getDefaultNetworkId(), -1))},
        {36, "DVBSCANMANAGER_SET_CABLE_OPERATOR", {W(3)}, {}, SCAN_CALL(t.setCableOperator(3))},
        {37, "DVBSCANMANAGER_SET_SCAN_PARAM", {W(6875), W(2), W(474000), W(858000), W(-1), W(1)}, {W(1)},
         SCAN_CALL(EXPECT_TRUE(t.setScanParam(6875, 2, 474000, 858000, -1, true)))},
        {37, "DVBSCANMANAGER_SET_SCAN_PARAM", {W(6875), W(2), W(0), W(0), W(0), W(0)}, {W(0)},
         SCAN_CALL(EXPECT_FALSE(t.setScanParam(6875, 2, 0, 0, 0, false)))},
        {38, "DVBSCANMANAGER_START_QUICK_SCAN", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.startQuickScan()))},
        {39, "DVBSCANMANAGER_RESOLVE_CONFLICT_LCN", {}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.resolveConflictLcn()))},
        {40, "DVBSCANMANAGER_SET_REGION", {S("GBR"), W(1), W(-2), W(3)}, {W(1)},
         SCAN_CALL(EXPECT_TRUE(t.setRegion(String8("GBR"), 1, -2, 3)))},
        {41, nullptr, {W(1)}, {}, SCAN_CALL(t.setDebugMode(true))},
        {42, "ATVSCANMANAGER_CONNECTDATABASE", {W(5)}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.connectDatabase(5)))},
        {43, "ATVSCANMANAGER_COMMOND_CMD", {W(9), W(8), W(7)}, {W(-3)},
         SCAN_CALL(EXPECT_EQ(t.commondCmd(9, 8, 7), -3))},
        {44, "DVBSCANMANAGER_UPDATE_SAME_PROGRAM", {W(1)}, {W(1)}, SCAN_CALL(EXPECT_TRUE(t.UpdateSameProgram(true)))},
    };
    return table;
}

#undef SCAN_REGIONS

// The index is needed because some codes have several rows and gtest wants unique names: the two
// rows of code 8 become code8_7 and code8_8. The underscore is one of the few characters besides
// letters and digits that gtest accepts here.
inline std::string caseName(const testing::TestParamInfo<size_t>& info) {
    return "code" + std::to_string(cases()[info.param].code) + "_" + std::to_string(info.param);
}

// The trace line a case prints on one side, or nothing.
inline std::string traced(const char* direction, const char* name) {
    // The null test must come first, as appending a null pointer to a std::string is undefined.
    // Codes 1 and 41 take that way and expect empty output. The direction brings its own trailing
    // space: "Send " with SCANMANAGER_IS_SCANNING gives "Send SCANMANAGER_IS_SCANNING" and a
    // newline.
    return name == nullptr ? std::string() : std::string(direction) + name + "\n";
}

}  // namespace scancases

#endif
