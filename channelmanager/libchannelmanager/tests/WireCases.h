/*
 * Holds literal request and reply words for each operation, together with a closure that makes the
 * call and checks what comes back. A proxy test answers with the reply and runs the closure; a
 * stub test sends the request and compares the reply it gets. Cases that return a ProgramInfo need
 * two spellings of the same record, one in declaration order for the fake service and one in the
 * order of the wire layout. expectProgram() rebuilds the wanted record from the declared spelling
 * and also checks that fields outside the layout still hold the caller's marks.
 */
#ifndef CHANNELMANAGER_TESTS_WIRECASES_H
#define CHANNELMANAGER_TESTS_WIRECASES_H

// The requests of IChannelManager as the transaction table gives them: the
// words after the token in the request and in the reply. The table is one
// function template, so the same cases drive the proxy (IChannelManager) and
// the facade's forwarding operations (ChannelManager), which share names
// and signatures.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <channelmanager/ChannelManagerTypes.h>

#include <wire/Wire.h>

namespace channelcases {

using android::ChannelInfo;
using android::ProgramInfo;
using android::ProgramInfoQueryCriteria;
using android::String8;
using wire::Items;
using wire::S;
using wire::W;

// T is whichever class offers the operations; only the closure depends on it, while the words stay
// the same for each T.
template <typename T>
struct WireCase {
    uint32_t code;
    // Integers, 16-bit values and bools alike are written as one W item each, with the sign kept:
    // a program type of -2 is W(-2).
    Items request;
    Items reply;
    // What the fake service answers with, when it differs from the reply
    // (records are scripted in declaration order).
    Items script;
    // Runs the operation with fixed arguments that must agree with the request above, and holds
    // the expectations on the results.
    std::function<void(T&)> call;
};

// Marks the fields a layout does not carry.
constexpr int32_t kUntouched = 0x5A5A5A;

// Marks the six fields that at least one layout leaves out. The name gets a stale text instead,
// because each layout carries it and has to replace it.
inline ProgramInfo untouchedProgram() {
    ProgramInfo info = {};
    // The mark needs more than 16 bits and is not zero, so neither a cleared nor a narrowed field
    // can be mistaken for an untouched one.
    info.antennaType = info.frequency = info.queryIndex = info.serviceId = kUntouched;
    info.screenMuteStatus = info.transportStreamId = kUntouched;
    info.serviceName = "stale";
    return info;
}

// Three programs, each in declaration order (antennaType, favorite,
// frequency, isDelete, isHide, isLock, isScramble, isSkip, isVisible,
// number, majorNum, minorNum, progId, queryIndex, serviceId, serviceType,
// screenMuteStatus, serviceName, transportStreamId) and in its layout. The
// first has favorite -1 and majorNum 65535, the widths' extremes; their bools
// differ in pattern, so two swapped flags show.
inline Items firstDeclared() {
    return {W(3),   W(-1), W(474000), W(1), W(0), W(1), W(0), W(0), W(1),    W(12),
            W(65535), W(2), W(305),   W(41), W(1001), W(1), W(6), S("Das Erste HD"), W(1093)};
}
// Layout order: queryIndex, number, majorNum, minorNum, progId, favorite, isLock, isSkip,
// isScramble, isDelete, isVisible, isHide, serviceType, screenMuteStatus, frequency,
// transportStreamId, serviceId, antennaType, serviceName. The flags therefore read 1, 0, 0, 1, 1,
// 0 here but 1, 0, 1, 0, 0, 1 in declaration order.
inline Items firstFull() {
    return {W(41), W(12), W(65535), W(2), W(305), W(-1), W(1), W(0), W(0), W(1),
            W(1),  W(0),  W(1),     W(6), W(474000), W(1093), W(1001), W(3), S("Das Erste HD")};
}
// Here minorNum takes the value 65535, so a reader that treats it as signed shows up as it does
// for majorNum in the first record.
inline Items secondDeclared() {
    return {W(8),  W(2), W(522000), W(0), W(1), W(0), W(1), W(1), W(0),   W(7),
            W(11), W(65535), W(77), W(9), W(2002), W(2), W(4), S("ZDF"), W(1079)};
}
// The short layout starts at number and ends with serviceType and the name. It drops queryIndex,
// screenMuteStatus, frequency, transportStreamId, serviceId and antennaType, which leaves 13 items
// of the 19.
inline Items secondShort() {
    return {W(7), W(11), W(65535), W(77), W(2), W(0), W(1), W(1), W(0), W(0), W(1), W(2), S("ZDF")};
}
// Negative number, progId, serviceType and screenMuteStatus test that signs survive, and the empty
// name tests a string of length zero.
inline Items thirdDeclared() {
    return {W(1), W(0), W(690000), W(0), W(1), W(1), W(0), W(1), W(0), W(-4),
            W(5), W(9), W(-305),  W(6), W(3003), W(-1), W(-2), S(""), W(7)};
}
// The short layout with screenMuteStatus placed between serviceType and the name, here -2 after
// -1.
inline Items thirdCurrent() {
    return {W(-4), W(5), W(9), W(-305), W(0), W(1), W(1), W(0), W(0), W(0), W(1), W(-1), W(-2), S("")};
}

// A record from its fields in declaration order.
inline void fillDeclared(wire::Script& script, ProgramInfo& info) {
    // Each next() takes the following item, so these lines have to stay in the order of the
    // declared lists; moving one shifts the values of those after it.
    info.antennaType = script.next<int32_t>();
    info.favorite = script.next<int16_t>();
    info.frequency = script.next<int32_t>();
    info.isDelete = script.next<bool>();
    info.isHide = script.next<bool>();
    info.isLock = script.next<bool>();
    info.isScramble = script.next<bool>();
    info.isSkip = script.next<bool>();
    info.isVisible = script.next<bool>();
    info.number = script.next<int32_t>();
    // Read as unsigned 16-bit, so 65535 stays 65535, whereas favorite above is signed and keeps
    // its -1.
    info.majorNum = script.next<uint16_t>();
    info.minorNum = script.next<uint16_t>();
    info.progId = script.next<int32_t>();
    info.queryIndex = script.next<int32_t>();
    info.serviceId = script.next<int32_t>();
    info.serviceType = script.next<int16_t>();
    info.screenMuteStatus = script.next<int32_t>();
    info.serviceName = script.next<String8>();
    info.transportStreamId = script.next<int32_t>();
}

// Uses the same fillDeclared() as the fake service, so the record a test wants and the record the
// service hands out come from one list by one path.
inline ProgramInfo programOf(const Items& declared) {
    wire::Script script;
    script.load(declared);
    ProgramInfo info = {};
    fillDeclared(script, info);
    return info;
}

// Which fields a layout carries: all of them, the short set, or the short
// set with screenMuteStatus. The others must keep kUntouched.
enum class Carried { All, Short, Current };

// The fields compared first belong to all three layouts; the ones after the name depend on what
// the layout carries. A field that is not carried has to keep the mark, so the caller must pass in
// a record made by untouchedProgram().
inline void expectProgram(const ProgramInfo& got, const Items& declared, Carried carried) {
    const ProgramInfo want = programOf(declared);
    EXPECT_EQ(got.number, want.number);
    EXPECT_EQ(got.majorNum, want.majorNum);
    EXPECT_EQ(got.minorNum, want.minorNum);
    EXPECT_EQ(got.progId, want.progId);
    EXPECT_EQ(got.favorite, want.favorite);
    EXPECT_EQ(got.isLock, want.isLock);
    EXPECT_EQ(got.isSkip, want.isSkip);
    EXPECT_EQ(got.isScramble, want.isScramble);
    EXPECT_EQ(got.isDelete, want.isDelete);
    EXPECT_EQ(got.isVisible, want.isVisible);
    EXPECT_EQ(got.isHide, want.isHide);
    EXPECT_EQ(got.serviceType, want.serviceType);
    EXPECT_STREQ(got.serviceName.c_str(), want.serviceName.c_str());
    const bool all = carried == Carried::All;
    // Only the short layout lacks this field, so the test is for Short and not for All like the
    // lines below.
    EXPECT_EQ(got.screenMuteStatus, carried == Carried::Short ? kUntouched : want.screenMuteStatus);
    EXPECT_EQ(got.queryIndex, all ? want.queryIndex : kUntouched);
    EXPECT_EQ(got.frequency, all ? want.frequency : kUntouched);
    EXPECT_EQ(got.transportStreamId, all ? want.transportStreamId : kUntouched);
    EXPECT_EQ(got.serviceId, all ? want.serviceId : kUntouched);
    EXPECT_EQ(got.antennaType, all ? want.antennaType : kUntouched);
}

// Each T gets its own table, built on the first call and kept until the program ends. Its order is
// fixed, so an index stays valid as a test parameter and callers may keep the reference.
template <typename T>
const std::vector<WireCase<T>>& cases() {
    static const std::vector<WireCase<T>> table = {
        {1, {}, {}, {}, [](T& t) { t.disconnect(); }},
        {2, {W(3), W(12), W(-2), W(70000)}, {}, {}, [](T& t) { t.addProgramToFavorite(3, 12, -2, 70000); }},
        {3, {W(1), W(2)}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.changeToFirstService(1, 2)); }},
        {34, {W(1)}, {W(0)}, {}, [](T& t) { EXPECT_FALSE(t.genMixProgList(true)); }},
        {34, {W(0)}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.genMixProgList(false)); }},
        {4, {W(1), W(7), W(1), W(305)}, {}, {}, [](T& t) { t.deleteProgramFromFavorite(1, 7, 1, 305); }},
        {10, {}, {W(42)}, {}, [](T& t) { EXPECT_EQ(t.getCurrChannelNumber(), 42); }},
        {14, {W(2), W(12), W(-1), W(-300)}, {W(1)}, {},
         [](T& t) { EXPECT_TRUE(t.getProgramAttribute(2, 12, int8_t(-1), int16_t(-300))); }},
        {17, {W(2)}, {W(27)}, {}, [](T& t) { EXPECT_EQ(t.getProgramCount(2), 27); }},
        {6, {W(12), W(41), W(-1), W(3)}, firstFull(), firstDeclared(),
         [](T& t) {
             // The three query values and the 3 passed below make up the request 12, 41, -1, 3.
             ProgramInfoQueryCriteria query = {12, 41, -1};
             ProgramInfo info = untouchedProgram();
             t.getProgramInfo(query, 3, &info);
             expectProgram(info, firstDeclared(), Carried::All);
         }},
        {16, {W(12), W(1), W(-300)}, {S("Arte")}, {},
         [](T& t) {
             // Starts with other text, so a proxy that appends to the name or leaves it alone
             // fails the comparison.
             String8 name("stale");
             t.getProgramName(12, 1, -300, name);
             EXPECT_STREQ(name.c_str(), "Arte");
         }},
        {15, {W(4), W(9)}, {}, {}, [](T& t) { t.moveProgram(4, 9); }},
        {12, {W(8)}, {}, {}, [](T& t) { t.programDown(8); }},
        {11, {W(0)}, {}, {}, [](T& t) { t.programUp(0); }},
        {7, {}, {}, {}, [](T& t) { t.returnToPreviousProgram(); }},
        {8, {W(12), W(-128), W(-1)}, {}, {}, [](T& t) { t.selectProgram(12, int8_t(-128), int16_t(-1)); }},
        {13, {W(1), W(12), W(2), W(305), W(1)}, {}, {}, [](T& t) { t.setProgramAttribute(1, 12, 2, 305, true); }},
        {5, {W(12), W(1), W(305), S("Arte")}, {}, {},
         [](T& t) { t.setProgramName(12, int16_t(1), 305, String8("Arte")); }},
        {9, {W(3), W(8)}, {}, {}, [](T& t) { t.switchPrograms(3, 8); }},
        {18, {}, {W(4)}, {}, [](T& t) { EXPECT_EQ(t.getNvodReferenceServicesCount(), 4); }},
        {20, {}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.UpdateSscPara()); }},
        {21, {W(0)}, {}, {}, [](T& t) { t.setDebugMode(false); }},
        {22, {W(65535), W(1)}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.selectProgram(uint16_t(65535), uint16_t(1))); }},
        {23, {W(7), W(65535), S("KBS")}, {}, {},
         [](T& t) { t.setProgramName(uint16_t(7), uint16_t(65535), String8("KBS")); }},
        {24, {W(41)}, secondShort(), secondDeclared(),
         [](T& t) {
             // The overload is chosen by the argument list: a plain index selects code 24 and its
             // short layout, while a query object selects code 6.
             ProgramInfo info = untouchedProgram();
             t.getProgramInfo(41, &info);
             expectProgram(info, secondDeclared(), Carried::Short);
         }},
        {25, {}, thirdCurrent(), thirdDeclared(),
         [](T& t) {
             // Of the six marked fields only screenMuteStatus may change, to -2; the other five
             // have to come back as they were.
             ProgramInfo info = untouchedProgram();
             t.getCurrentProgramInfo(&info);
             expectProgram(info, thirdDeclared(), Carried::Current);
         }},
        {26, {W(33)}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.changeDtvToManualFirstService(33)); }},
        {27, {}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.deleteAllMainList()); }},
        {28, {}, {W(0)}, {}, [](T& t) { EXPECT_FALSE(t.deleteDtvMainList()); }},
        {29, {}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.deleteAtvMainList()); }},
        {30, {W(-2)}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.deleteChannelInformationByRf(-2)); }},
        {31, {}, {W(7), W(1), W(-3), W(305), W(99999)}, {},
         [](T& t) {
             // Starts at zero, and each expected value differs from zero, so a field the proxy
             // forgets to read is noticed. The RF channel of -3 also checks the sign of the 16-bit
             // field.
             ChannelInfo info = {};
             t.getCurrentChannelInformation(&info);
             EXPECT_EQ(info.major_num, 7);
             EXPECT_EQ(info.minor_num, 1);
             EXPECT_EQ(info.m_u8RFCh, -3);
             EXPECT_EQ(info.m_u32ProgID, 305);
             EXPECT_EQ(info.m_u32ID, 99999);
         }},
        {32, {}, {W(1)}, {}, [](T& t) { EXPECT_TRUE(t.changeProgramList()); }},
    };
    return table;
}

// The index keeps the names apart where a code has more than one case: the two for code 34 become
// code34_3 and code34_4. Underscores and alphanumerics are what the test framework accepts in a
// name.
template <typename T>
std::string caseName(const testing::TestParamInfo<size_t>& info) {
    return "code" + std::to_string(cases<T>()[info.param].code) + "_" + std::to_string(info.param);
}

}  // namespace channelcases

#endif
