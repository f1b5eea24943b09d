/*
 * Stands behind the real stub as the service under test. The stub decodes a transaction and calls
 * one of the overrides, which logs its arguments with script.got() and then draws its result or
 * out-record from the same script with script.next(). A test therefore loads the script before it
 * transacts, and afterwards compares the logged items with the case's request. Answers are taken
 * strictly in sequence, so the order of the next() calls has to match the order of the scripted
 * items. The pass-through operation works on the parcels directly and leaves the script alone.
 */
#ifndef CHANNELMANAGER_TESTS_FAKECHANNELMANAGER_H
#define CHANNELMANAGER_TESTS_FAKECHANNELMANAGER_H

// A channel manager service that records what each operation is handed and
// answers from the case's script. Out-records are filled from the script in
// the order their fields are declared, so the wire order comes from the
// stub alone.

#include <channelmanager/IChannelManager.h>

#include <wire/Wire.h>

#include "WireCases.h"

namespace android {

class FakeChannelManager : public BnChannelManager {
public:
    // Public so that tests can load the answers and read back the log; one instance serves one
    // transaction in the table-driven tests.
    wire::Script script;
    // Counts pass-through calls, which script.calls() does not see.
    int byIdCalls = 0;

    void disconnect() override { script.got(); }
    void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                              int32_t programId) override {
        // Arguments are logged in their declared C++ types, after the stub has narrowed them, so a
        // value cut to the wrong width or sign differs from the case's request.
        script.got(favoriteId, programNo, programType, programId);
    }
    bool changeToFirstService(int32_t enInputType, int32_t enServiceType) override {
        script.got(enInputType, enServiceType);
        return script.next<bool>();
    }
    bool genMixProgList(bool backup) override {
        script.got(backup);
        return script.next<bool>();
    }
    void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                   int32_t programId) override {
        script.got(favoriteId, programNo, programType, programId);
    }
    int32_t getCurrChannelNumber() override {
        script.got();
        return script.next<int32_t>();
    }
    bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                             int16_t programId) override {
        script.got(enProgramAttribute, programNo, programType, programId);
        return script.next<bool>();
    }
    int32_t getProgramCount(int32_t programCountType) override {
        script.got(programCountType);
        return script.next<int32_t>();
    }
    void getProgramInfo(ProgramInfoQueryCriteria& query, int32_t programInfoType, ProgramInfo* pResult) override {
        // The query's fields come before the info type, as in the request: 12, 41, -1 and then 3
        // in the case for code 6.
        script.got(query.number, query.queryIndex, query.serviceType, programInfoType);
        fill(*pResult);
    }
    void getProgramName(int32_t u32ProgNumber, int16_t ProgType, int16_t ProgID, String8& sProgName) override {
        script.got(u32ProgNumber, ProgType, ProgID);
        // This has to come before the assignment below, which would overwrite what the stub passed
        // in.
        script.expectEmptyOut(sProgName);
        sProgName = script.next<String8>();
    }
    void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) override {
        script.got(progSourcePosition, progTargetPosition);
    }
    void programDown(int32_t progLoopType) override { script.got(progLoopType); }
    void programUp(int32_t progLoopType) override { script.got(progLoopType); }
    void returnToPreviousProgram() override { script.got(); }
    void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) override {
        script.got(u32ProgNumber, u8ProgType, u16ProgID);
    }
    void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType, int32_t programId,
                             bool attributeValue) override {
        script.got(enProgramAttribute, programNo, programType, programId, attributeValue);
    }
    void setProgramName(int32_t programNum, int16_t programType, int32_t programId, String8 porgramName) override {
        script.got(programNum, programType, programId, porgramName);
    }
    void switchPrograms(int32_t srcProgramId, int32_t destProgramId) override {
        script.got(srcProgramId, destProgramId);
    }
    int32_t getNvodReferenceServicesCount() override {
        script.got();
        return script.next<int32_t>();
    }
    // The record is left alone. The proxy sends nothing for this operation, and the stub treats
    // code 19 as unknown, so no transaction in these tests arrives here.
    void getNvodReferenceServicesInfo(int32_t maxProgNum, GetServiceInfos& /*info*/) override {
        script.got(maxProgNum);
    }
    bool UpdateSscPara() override {
        script.got();
        return script.next<bool>();
    }
    void setDebugMode(bool mode) override { script.got(mode); }
    bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override {
        // Both numbers are unsigned here, so a word of 65535 is logged as 65535 and not as -1.
        script.got(u16MajorNumber, u16MinorNumber);
        return script.next<bool>();
    }
    void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName) override {
        script.got(u16MajorNumber, u16MinorNumber, porgramName);
    }
    void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) override {
        script.got(queryIndex);
        fill(*pResult);
    }
    void getCurrentProgramInfo(ProgramInfo* pResult) override {
        script.got();
        fill(*pResult);
    }
    bool changeDtvToManualFirstService(int32_t u16RfCh) override {
        // The parameter is 32 bits wide, so the value is logged without any narrowing.
        script.got(u16RfCh);
        return script.next<bool>();
    }
    bool deleteAllMainList() override {
        script.got();
        return script.next<bool>();
    }
    bool deleteDtvMainList() override {
        script.got();
        return script.next<bool>();
    }
    bool deleteAtvMainList() override {
        script.got();
        return script.next<bool>();
    }
    bool deleteChannelInformationByRf(int16_t u8RfCh) override {
        // The 16-bit parameter is what turns a word of 0x10005 into the logged 5.
        script.got(u8RfCh);
        return script.next<bool>();
    }
    void getCurrentChannelInformation(ChannelInfo* pResult) override {
        script.got();
        // Unlike fill(), this reads without looking at whether the script holds anything, so a
        // test that uses it has to load five items: major, minor, RF channel, program id and id.
        pResult->major_num = script.next<int32_t>();
        pResult->minor_num = script.next<int32_t>();
        pResult->m_u8RFCh = script.next<int16_t>();
        pResult->m_u32ProgID = script.next<int32_t>();
        pResult->m_u32ID = script.next<int32_t>();
    }
    bool changeProgramList() override {
        script.got();
        return script.next<bool>();
    }
    // Echoes the first word after the token, plus one; its own status is not passed on.
    status_t getProgramInfoById(const Parcel& request, Parcel* reply) override {
        ++byIdCalls;
        // Reads from wherever the stub left the request, so the result is right only when the
        // token has been consumed; 41 then gives 42.
        reply->writeInt32(request.readInt32() + 1);
        return UNKNOWN_ERROR;
    }

private:
    // An empty script leaves the record as the stub made it.
    void fill(ProgramInfo& info) {
        // A single remaining item is enough to start a full read of 19 fields, so a script for a
        // record has to hold all of them.
        if (script.unused() != 0) channelcases::fillDeclared(script, info);
    }
};

}  // namespace android

#endif
