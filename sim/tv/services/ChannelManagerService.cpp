/*
 * Answers the channel manager requests by turning each into a call on the shared channel lists or
 * settings behind mCtx. Each request is traced first, then lookups come back as a ProgramView,
 * which fill copies into the record the client gets. The other requests step, select, rename or
 * clear entries in the lists, or store a setting. Several requests are only traced and change
 * nothing. No result is cached here, so an answer reflects the lists at the time of the call.
 */
#include "ChannelManagerService.h"

namespace tvsim {

namespace {

// These values are compared with the programInfoType a client sends, counting from 0
// (kInfoCurrent) to 6 (kInfoNextByNumber). Inserting or reordering an entry would change the
// meaning of requests already in use.
enum InfoType {
    kInfoCurrent,
    kInfoPrevious,
    kInfoNext,
    kInfoDatabaseIndex,
    kInfoProgramNumber,
    kInfoPreviousByNumber,
    kInfoNextByNumber,
};

// Every field is set, so nothing of the stub's unset record travels.
void fill(const ProgramView& view, ProgramInfo* info) {
    const Channel& c = view.channel;
    *info = ProgramInfo{};
    // The record was reset just above, so a lookup that found nothing yields a default record
    // rather than stale data.
    if (!view.valid) return;
    info->frequency = c.frequency;
    info->isVisible = true;
    info->number = c.number;
    // Keeps only the low 16 bits: number 70000 would give 4464 here, while number and serviceId
    // take it from the channel directly.
    info->majorNum = uint16_t(c.number);
    info->progId = view.index;
    // The same index goes out as progId; queryIndex is the field a later kInfoDatabaseIndex query
    // reads back.
    info->queryIndex = view.index;
    info->serviceId = c.number;
    info->serviceType = c.serviceType;
    info->serviceName.setTo(c.name);
}

// Setter and getter must both build their key here, or a stored attribute would not be found
// again. Attribute 2 of program 5, type 1, gives "ProgramAttribute/2/5/1"; the slashes keep 1 and
// 23 apart from 12 and 3. The program id is not part of the key.
std::string attributeKey(int32_t attribute, int32_t programNo, int32_t programType) {
    return "ProgramAttribute/" + std::to_string(attribute) + "/" + std::to_string(programNo) + "/" +
           std::to_string(programType);
}

}  // namespace

void ChannelManagerConnection::disconnect() {
    mCtx.trace("disconnect");
    dropClient();
}

bool ChannelManagerConnection::changeToFirstService(int32_t enInputType, int32_t enServiceType) {
    mCtx.trace("changeToFirstService", enInputType, enServiceType);
    // The service type is only traced; the input type alone picks the service.
    return mCtx.tv.lists.firstService(enInputType);
}

int32_t ChannelManagerConnection::getCurrChannelNumber() {
    mCtx.trace("getCurrChannelNumber");
    return mCtx.tv.lists.current(true).channel.number;
}

int32_t ChannelManagerConnection::getProgramCount(int32_t programCountType) {
    mCtx.trace("getProgramCount", programCountType);
    return mCtx.tv.lists.count(programCountType);
}

// Picks the lookup for a getProgramInfo request. Each kind reads only its own criteria: the
// neighbours ignore query altogether, the index kind reads queryIndex, and the number kind needs
// both number and serviceType.
ProgramView ChannelManagerConnection::query(const ProgramInfoQueryCriteria& query, int32_t programInfoType) {
    ChannelLists& lists = mCtx.tv.lists;
    switch (programInfoType) {
        case kInfoCurrent: return lists.current(true);
        case kInfoPrevious:
        // Both "previous" kinds share one lookup, as do both "next" kinds below, so the ByNumber
        // variants give the same answer as the plain ones.
        case kInfoPreviousByNumber: return lists.relative(-1);
        case kInfoNext:
        case kInfoNextByNumber: return lists.relative(1);
        case kInfoDatabaseIndex: return lists.byIndex(query.queryIndex);
        case kInfoProgramNumber: return lists.byNumber(query.number, query.serviceType);
        // An unknown kind becomes a default view, so the client gets an answer instead of an
        // error.
        default: return ProgramView();
    }
}

void ChannelManagerConnection::getProgramInfo(ProgramInfoQueryCriteria& query, int32_t programInfoType,
                                              ProgramInfo* pResult) {
    mCtx.trace("getProgramInfo", query.number, query.queryIndex, query.serviceType, programInfoType);
    // The parameter hides the method of the same name, so the call needs this->.
    fill(this->query(query, programInfoType), pResult);
}

void ChannelManagerConnection::getProgramName(int32_t u32ProgNumber, int16_t ProgType, int16_t ProgID,
                                              String8& sProgName) {
    mCtx.trace("getProgramName", u32ProgNumber, ProgType, ProgID);
    const ProgramView view = mCtx.tv.lists.byNumber(u32ProgNumber, ProgType);
    // If no program matches, sProgName is left as the caller passed it.
    if (view.valid) sProgName.setTo(view.channel.name);
}

void ChannelManagerConnection::programDown(int32_t progLoopType) {
    mCtx.trace("programDown", progLoopType);
    // Direction is the sign: -1 here, 1 in programUp. The loop type goes to the lists unchanged.
    mCtx.tv.lists.step(progLoopType, -1);
}

void ChannelManagerConnection::programUp(int32_t progLoopType) {
    mCtx.trace("programUp", progLoopType);
    mCtx.tv.lists.step(progLoopType, 1);
}

void ChannelManagerConnection::selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) {
    mCtx.trace("selectProgram", u32ProgNumber, u8ProgType, u16ProgID);
    mCtx.tv.lists.select(u32ProgNumber, u8ProgType);
}

bool ChannelManagerConnection::selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) {
    mCtx.trace("selectProgram", u16MajorNumber, u16MinorNumber);
    // The major number serves as the program number and the type is fixed to kServiceDtvTv; the
    // minor number has no effect on the choice.
    return mCtx.tv.lists.select(u16MajorNumber, kServiceDtvTv);
}

void ChannelManagerConnection::setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                                              String8 porgramName) {
    mCtx.trace("setProgramName", programNum, programType, programId, porgramName);
    mCtx.tv.lists.rename(programNum, programType, porgramName.string());
}

void ChannelManagerConnection::setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName) {
    mCtx.trace("setProgramName", u16MajorNumber, u16MinorNumber, porgramName);
    mCtx.tv.lists.rename(u16MajorNumber, kServiceDtvTv, porgramName.string());
}

void ChannelManagerConnection::getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) {
    mCtx.trace("getProgramInfo", queryIndex);
    fill(mCtx.tv.lists.byIndex(queryIndex), pResult);
}

void ChannelManagerConnection::getCurrentProgramInfo(ProgramInfo* pResult) {
    mCtx.trace("getCurrentProgramInfo");
    fill(mCtx.tv.lists.current(true), pResult);
}

bool ChannelManagerConnection::deleteAllMainList() {
    mCtx.trace("deleteAllMainList");
    // Clears the two lists that deleteAtvMainList and deleteDtvMainList clear singly. The result
    // is true even if they were already empty.
    mCtx.tv.lists.clear(kAtvList);
    mCtx.tv.lists.clear(kDtvList);
    return true;
}

bool ChannelManagerConnection::deleteDtvMainList() {
    mCtx.trace("deleteDtvMainList");
    mCtx.tv.lists.clear(kDtvList);
    return true;
}

bool ChannelManagerConnection::deleteAtvMainList() {
    mCtx.trace("deleteAtvMainList");
    mCtx.tv.lists.clear(kAtvList);
    return true;
}

void ChannelManagerConnection::getCurrentChannelInformation(ChannelInfo* pResult) {
    mCtx.trace("getCurrentChannelInformation");
    const ProgramView view = mCtx.tv.lists.current(false);
    *pResult = ChannelInfo{};
    // Without a valid view the reset record goes back as it is, and the channel formula below is
    // not applied to a default frequency.
    if (!view.valid) return;
    pResult->major_num = view.channel.number;
    // Derives the UHF channel from a frequency in kHz: channel 21 lies at 474000 and each further
    // channel is 8000 higher. So 474000 gives 21 and 506000 gives 21 + 32000 / 8000 = 25. The
    // integer division drops any offset within a channel.
    pResult->m_u8RFCh = int16_t(21 + (view.channel.frequency - 474000) / 8000);
    pResult->m_u32ProgID = view.index;
    pResult->m_u32ID = view.index;
}

// The layout after the token is the service's; this TV answers nothing in it.
status_t ChannelManagerConnection::getProgramInfoById(const Parcel& /*request*/, Parcel* /*reply*/) {
    mCtx.trace("getProgramInfoById");
    return android::NO_ERROR;
}

void ChannelManagerConnection::addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                                    int32_t programId) {
    mCtx.trace("addProgramToFavorite", favoriteId, programNo, programType, programId);
}

bool ChannelManagerConnection::genMixProgList(bool backup) {
    mCtx.trace("genMixProgList", backup);
    // True only acknowledges the request; the lists are not touched.
    return true;
}

void ChannelManagerConnection::deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                                         int32_t programId) {
    mCtx.trace("deleteProgramFromFavorite", favoriteId, programNo, programType, programId);
}

bool ChannelManagerConnection::getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                                                   int16_t programId) {
    mCtx.trace("getProgramAttribute", enProgramAttribute, programNo, programType, programId);
    // An attribute that was never set reads as false.
    return mCtx.settings.get<bool>(attributeKey(enProgramAttribute, programNo, programType), false);
}

void ChannelManagerConnection::moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) {
    mCtx.trace("moveProgram", progSourcePosition, progTargetPosition);
}

void ChannelManagerConnection::returnToPreviousProgram() {
    mCtx.trace("returnToPreviousProgram");
}

void ChannelManagerConnection::setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType,
                                                   int32_t programId, bool attributeValue) {
    mCtx.trace("setProgramAttribute", enProgramAttribute, programNo, programType, programId, attributeValue);
    mCtx.settings.set(attributeKey(enProgramAttribute, programNo, programType), attributeValue);
}

void ChannelManagerConnection::switchPrograms(int32_t srcProgramId, int32_t destProgramId) {
    mCtx.trace("switchPrograms", srcProgramId, destProgramId);
}

int32_t ChannelManagerConnection::getNvodReferenceServicesCount() {
    mCtx.trace("getNvodReferenceServicesCount");
    // Agrees with getNvodReferenceServicesInfo below, which adds no entry to its list.
    return 0;
}

void ChannelManagerConnection::getNvodReferenceServicesInfo(int32_t maxProgNum, GetServiceInfos& /*info*/) {
    mCtx.trace("getNvodReferenceServicesInfo", maxProgNum);
}

bool ChannelManagerConnection::UpdateSscPara() {
    mCtx.trace("UpdateSscPara");
    return true;
}

void ChannelManagerConnection::setDebugMode(bool mode) {
    mCtx.trace("setDebugMode", mode);
    mCtx.settings.set("DebugMode", mode);
}

bool ChannelManagerConnection::changeDtvToManualFirstService(int32_t u16RfCh) {
    mCtx.trace("changeDtvToManualFirstService", u16RfCh);
    return true;
}

bool ChannelManagerConnection::deleteChannelInformationByRf(int16_t u8RfCh) {
    mCtx.trace("deleteChannelInformationByRf", u8RfCh);
    return true;
}

bool ChannelManagerConnection::changeProgramList() {
    mCtx.trace("changeProgramList");
    return true;
}
}  // namespace tvsim
