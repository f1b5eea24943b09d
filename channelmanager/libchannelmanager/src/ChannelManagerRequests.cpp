/*
 * Turns the facade's calls into calls on IChannelManager through four helpers: request for
 * results, perform for calls without one, and requestOrSay and performOrSay, which put a printed
 * line in front of the same work. The methods pass on the connection they got from
 * mChannelManager.get() and a pointer to the interface method. Nothing here connects again after a
 * loss, so once binderDied or disconnect has emptied mChannelManager the calls give their
 * defaults.
 */
#include <channelmanager/ChannelManager.h>

#include <stdio.h>

#include <utility>

#include <serviceclient/Forward.h>

// The facade's requests: each is sent on this object's connection, or
// answered with its default (0, false, nothing; out-records untouched) when
// there is none. Some also print a line then.

namespace android {

using serviceclient::perform;
using serviceclient::request;

namespace {

// Without a line end, since puts adds one.
const char kNoConnection[] = "get mChannelManager Error";
const char kNotImplemented[] = "Not Implement";

// As request and perform, printing message first when there is no connection.
template <typename Sig, typename... A>
typename serviceclient::Signature<Sig>::Result requestOrSay(const sp<IChannelManager>& connection, const char* message,
                                                            typename serviceclient::Signature<Sig>::Result fallback,
                                                            Sig IChannelManager::*operation, A&&... args) {
    // There is no return here: request also gets the null connection and answers with fallback, so
    // both helpers keep one rule for that case.
    if (connection == nullptr) puts(message);
    // Sig is deduced from operation alone, because fallback has a nested type that takes no part
    // in deduction; a plain false thus converts to the operation's result type. Forwarding keeps
    // reference arguments as references.
    return request<Sig>(connection, fallback, operation, std::forward<A>(args)...);
}

// Returns nothing, so the printed line is the one sign that no connection was there.
template <typename Sig, typename... A>
void performOrSay(const sp<IChannelManager>& connection, const char* message, Sig IChannelManager::*operation,
                  A&&... args) {
    if (connection == nullptr) puts(message);
    perform<Sig>(connection, operation, std::forward<A>(args)...);
}

}  // namespace

void ChannelManager::addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                          int32_t programId) {
    perform(mChannelManager.get(), &IChannelManager::addProgramToFavorite, favoriteId, programNo, programType,
            programId);
}

bool ChannelManager::changeToFirstService(int32_t enInputType, int32_t enServiceType) {
    // False can be the service's answer or the missing connection; the result does not tell them
    // apart, and no line is printed here.
    return request(mChannelManager.get(), false, &IChannelManager::changeToFirstService, enInputType, enServiceType);
}

bool ChannelManager::genMixProgList(bool backup) {
    return request(mChannelManager.get(), false, &IChannelManager::genMixProgList, backup);
}

void ChannelManager::deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                               int32_t programId) {
    perform(mChannelManager.get(), &IChannelManager::deleteProgramFromFavorite, favoriteId, programNo, programType,
            programId);
}

int32_t ChannelManager::getCurrChannelNumber() {
    // As with false above, 0 may also mean that there was no connection.
    return request(mChannelManager.get(), 0, &IChannelManager::getCurrChannelNumber);
}

// The type has 8 bits and the id 16 here, where setProgramAttribute takes 16 and 32, so an id must
// not exceed 32767 to arrive unchanged.
bool ChannelManager::getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                                         int16_t programId) {
    return request(mChannelManager.get(), false, &IChannelManager::getProgramAttribute, enProgramAttribute,
                   programNo, programType, programId);
}

int32_t ChannelManager::getProgramCount(int32_t programCountType) {
    return request(mChannelManager.get(), 0, &IChannelManager::getProgramCount, programCountType);
}

void ChannelManager::getProgramInfo(ProgramInfoQueryCriteria& query, int32_t programInfoType, ProgramInfo* pResult) {
    // The signature is spelled out because IChannelManager has two getProgramInfo methods, and the
    // address of the name alone would not say which one is meant.
    performOrSay<void(ProgramInfoQueryCriteria&, int32_t, ProgramInfo*)>(
        mChannelManager.get(), "getProgramInfo Error", &IChannelManager::getProgramInfo, query, programInfoType,
        pResult);
}

void ChannelManager::getProgramName(int32_t u32ProgNumber, int16_t ProgType, int16_t ProgID, String8& sProgName) {
    perform(mChannelManager.get(), &IChannelManager::getProgramName, u32ProgNumber, ProgType, ProgID, sProgName);
}

void ChannelManager::moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) {
    perform(mChannelManager.get(), &IChannelManager::moveProgram, progSourcePosition, progTargetPosition);
}

void ChannelManager::programDown(int32_t progLoopType) {
    perform(mChannelManager.get(), &IChannelManager::programDown, progLoopType);
}

void ChannelManager::programUp(int32_t progLoopType) {
    perform(mChannelManager.get(), &IChannelManager::programUp, progLoopType);
}

void ChannelManager::returnToPreviousProgram() {
    perform(mChannelManager.get(), &IChannelManager::returnToPreviousProgram);
}

void ChannelManager::selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) {
    // Picks the overload with three arguments; the one with major and minor numbers returns bool
    // and has its own method below.
    perform<void(int32_t, int8_t, int16_t)>(mChannelManager.get(), &IChannelManager::selectProgram, u32ProgNumber,
                                            u8ProgType, u16ProgID);
}

void ChannelManager::setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType,
                                         int32_t programId, bool attributeValue) {
    perform(mChannelManager.get(), &IChannelManager::setProgramAttribute, enProgramAttribute, programNo, programType,
            programId, attributeValue);
}

void ChannelManager::setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                                    String8 porgramName) {
    // Picks the four-argument overload; the types in the signature must match the interface's
    // exactly, since a method pointer is not converted.
    perform<void(int32_t, int16_t, int32_t, String8)>(mChannelManager.get(), &IChannelManager::setProgramName,
                                                      programNum, programType, programId, porgramName);
}

void ChannelManager::switchPrograms(int32_t srcProgramId, int32_t destProgramId) {
    perform(mChannelManager.get(), &IChannelManager::switchPrograms, srcProgramId, destProgramId);
}

// The service's count is still asked for and returned.
int32_t ChannelManager::getNvodReferenceServicesCount() {
    // Printed with or without a connection, unlike the lines of requestOrSay.
    puts(kNotImplemented);
    return request(mChannelManager.get(), 0, &IChannelManager::getNvodReferenceServicesCount);
}

void ChannelManager::getNvodReferenceServicesInfo(int32_t /*maxProgNum*/, GetServiceInfos& /*info*/) {
    // The connection is not even fetched: info stays as the caller left it, also when connected.
    puts(kNotImplemented);
}

bool ChannelManager::UpdateSscPara() {
    return request(mChannelManager.get(), false, &IChannelManager::UpdateSscPara);
}

void ChannelManager::setDebugMode(bool mode) {
    perform(mChannelManager.get(), &IChannelManager::setDebugMode, mode);
}

bool ChannelManager::selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) {
    // The argument count decides between the selectProgram methods: two numbers lead here, three
    // to the one above.
    return requestOrSay<bool(uint16_t, uint16_t)>(mChannelManager.get(), kNoConnection, false,
                                                  &IChannelManager::selectProgram, u16MajorNumber, u16MinorNumber);
}

void ChannelManager::setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName) {
    performOrSay<void(uint16_t, uint16_t, String8)>(mChannelManager.get(), kNoConnection,
                                                    &IChannelManager::setProgramName, u16MajorNumber,
                                                    u16MinorNumber, porgramName);
}

void ChannelManager::getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) {
    // pResult must point to a record once connected, because the proxy writes through it without a
    // null test.
    performOrSay<void(int32_t, ProgramInfo*)>(mChannelManager.get(), kNoConnection, &IChannelManager::getProgramInfo,
                                              queryIndex, pResult);
}

void ChannelManager::getCurrentProgramInfo(ProgramInfo* pResult) {
    performOrSay(mChannelManager.get(), kNoConnection, &IChannelManager::getCurrentProgramInfo, pResult);
}

bool ChannelManager::changeDtvToManualFirstService(int32_t u16RfCh) {
    return requestOrSay(mChannelManager.get(), kNoConnection, false, &IChannelManager::changeDtvToManualFirstService,
                        u16RfCh);
}

bool ChannelManager::deleteAllMainList() {
    // This and the other delete requests return false both for a refusal and for no connection;
    // the printed line marks the second case.
    return requestOrSay(mChannelManager.get(), kNoConnection, false, &IChannelManager::deleteAllMainList);
}

bool ChannelManager::deleteDtvMainList() {
    return requestOrSay(mChannelManager.get(), kNoConnection, false, &IChannelManager::deleteDtvMainList);
}

bool ChannelManager::deleteAtvMainList() {
    return requestOrSay(mChannelManager.get(), kNoConnection, false, &IChannelManager::deleteAtvMainList);
}

bool ChannelManager::deleteChannelInformationByRf(int16_t u8RfCh) {
    return requestOrSay(mChannelManager.get(), kNoConnection, false, &IChannelManager::deleteChannelInformationByRf,
                        u8RfCh);
}

void ChannelManager::getCurrentChannelInformation(ChannelInfo* pResult) {
    performOrSay(mChannelManager.get(), kNoConnection, &IChannelManager::getCurrentChannelInformation, pResult);
}

bool ChannelManager::changeProgramList() {
    return requestOrSay(mChannelManager.get(), kNoConnection, false, &IChannelManager::changeProgramList);
}

// The caller's parcels go to the interface as they are. The parameter hides the helper named
// request, so an unqualified call to that helper would not compile in this body.
status_t ChannelManager::getProgramInfoById(const Parcel& request, Parcel* reply) {
    // Without a connection the result is -1, which equals PERMISSION_DENIED, and reply is left
    // alone.
    return requestOrSay(mChannelManager.get(), "get getProgramInfoById Error", status_t(-1),
                        &IChannelManager::getProgramInfoById, request, reply);
}

}  // namespace android
