/*
 * Forwards each PlayerImpl call to the IPlayerImpl method of the same name, with the arguments in
 * the same order. Methods that return a value go through request, which also takes the fallback
 * result, and void methods go through perform. Answers come back as the return value or through
 * the caller's references and pointers. Arguments are not checked here, so ranges and null
 * pointers are a matter for the caller and the implementation behind the interface. The connection
 * is fetched anew for each call, so it can disappear between two calls of a sequence.
 */
#include <playerimpl/PlayerImpl.h>

#include <serviceclient/Forward.h>

// The facade's requests: each is sent on a strong copy of the connection,
// so a connection cleared meanwhile by binderDied or disconnect stays alive
// for the call. Without a connection nothing is sent, out-arguments keep
// their values, and the result is the request's default: -1 for the six
// counts and indexes that have no valid negative value, 0xFFFF for the
// antenna type, an empty string for the rating, the success status for the
// two pass-through operations that return one, false or 0 otherwise.

namespace android {

using serviceclient::perform;
using serviceclient::request;

// False covers both a refusal by the service and a missing connection. The same holds for the
// other bool requests here, so a caller that must tell them apart has to track the connection
// itself.
bool PlayerImpl::startPcModeAtuoTune() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::startPcModeAtuoTune);
}

bool PlayerImpl::closeTeletext() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::closeTeletext);
}

bool PlayerImpl::stopCc() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::stopCc);
}

// With no return value, the caller cannot see whether info was filled. Initialise it before the
// call, or stale contents may be taken for an answer.
void PlayerImpl::getAspectRatio(VideoArcInfo& info) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getAspectRatio, info);
}

// The fallback is -1 and not 0, so a range of 0 reported by the service stays distinct from no
// answer. Check for a negative value before using the result as a limit.
int32_t PlayerImpl::getPhaseRange() {
    return request(mPlayerImpl.get(), -1, &IPlayerImpl::getPhaseRange);
}

void PlayerImpl::getVideoInfo(VideoInfo& infoOut) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getVideoInfo, infoOut);
}

// Test for -1 before using the result as a standard or a table index; it means that no service was
// asked.
int32_t PlayerImpl::getVideoStandard() {
    return request(mPlayerImpl.get(), -1, &IPlayerImpl::getVideoStandard);
}

int32_t PlayerImpl::getVideoStandardDetectionState() {
    return request(mPlayerImpl.get(), -1, &IPlayerImpl::getVideoStandardDetectionState);
}

// False is also the answer while disconnected, so it does not prove that captions are absent from
// the current programme.
bool PlayerImpl::doesCcExist() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::doesCcExist);
}

bool PlayerImpl::isHdmiMode() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isHdmiMode);
}

// While disconnected this reports an unstable signal, so a loop waiting for true needs its own
// limit or it may never end.
bool PlayerImpl::isSignalStable() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isSignalStable);
}

bool PlayerImpl::hasTeletextSignal() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::hasTeletextSignal);
}

bool PlayerImpl::hasTeletextClockSignal() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::hasTeletextClockSignal);
}

bool PlayerImpl::isTeletextDisplayed() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isTeletextDisplayed);
}

bool PlayerImpl::isTeletextSubtitleChannel() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isTeletextSubtitleChannel);
}

// The mode is passed on as a plain number, without a range check at this level.
bool PlayerImpl::openTeletext(int32_t eMode) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::openTeletext, eMode);
}

bool PlayerImpl::sendTeletextCommand(int32_t eCmd) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::sendTeletextCommand, eCmd);
}

bool PlayerImpl::openPAT(int32_t eCmd) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::openPAT, eCmd);
}

bool PlayerImpl::setHPosition(int32_t hPosition) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setHPosition, hPosition);
}

bool PlayerImpl::setPhase(int32_t adcPhase) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setPhase, adcPhase);
}

bool PlayerImpl::setSize(int32_t hTotalSize) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setSize, hTotalSize);
}

bool PlayerImpl::setVPosition(int32_t vPosition) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setVPosition, vPosition);
}

bool PlayerImpl::startCc() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::startCc);
}

bool PlayerImpl::setMirror(bool enable) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setMirror, enable);
}

bool PlayerImpl::disableAutoScartOut() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::disableAutoScartOut);
}

bool PlayerImpl::enableAutoScartOut() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::enableAutoScartOut);
}

// The command is 16 bits wide and signed, so a larger int is narrowed before it gets here: 40000
// would arrive as -25536.
bool PlayerImpl::sendMheg5Command(int16_t cmd) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::sendMheg5Command, cmd);
}

// The command is 32 bits wide here, unlike in sendMheg5Command, and only the type is limited to 16
// bits.
bool PlayerImpl::sendMheg5IcsCommand(int32_t cmd, int16_t type) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::sendMheg5IcsCommand, cmd, type);
}

bool PlayerImpl::isMheg5Running() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isMheg5Running);
}

void PlayerImpl::initOfflineDetection() {
    perform(mPlayerImpl.get(), &IPlayerImpl::initOfflineDetection);
}

bool PlayerImpl::detectInputSource(int32_t enInputSource) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::detectInputSource, enInputSource);
}

// The pointer is handed over as it is, with no element count beside it. The caller and the service
// interface must agree on how many values it refers to.
bool PlayerImpl::setHDMIGPIO(int32_t* u16GPIO) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setHDMIGPIO, u16GPIO);
}

// The mode is a single byte, so an int argument keeps just its low 8 bits: 256 would be sent as 0.
void PlayerImpl::setCcMode(uint8_t u8mode) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setCcMode, u8mode);
}

// The fallback 0 looks the same as a mode of 0 reported by the service, so 0 alone does not show
// that a mode was read.
uint8_t PlayerImpl::getCcMode() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getCcMode);
}

uint8_t PlayerImpl::getAirChannelType() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getAirChannelType);
}

// The meaning of the result depends on the selector, and 0 is also what a caller gets for any
// selector while disconnected.
uint32_t PlayerImpl::getStatus(uint32_t selector) {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getStatus, selector);
}

bool PlayerImpl::exitPreviewCC() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::exitPreviewCC);
}

// Creating, drawing and leaving the preview are separate requests, and nothing here ties them
// together or remembers which were made. The caller keeps the order and checks each result, since
// the connection may be lost between two of them.
bool PlayerImpl::createPreviewCCWindow() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::createPreviewCCWindow);
}

// The options stay owned by the caller, and the pointer is passed on without a null check, so it
// must refer to a valid object for the length of the call.
bool PlayerImpl::drawPreviewCC(DTV_CaptionSettingOption_Type* pccOpt) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::drawPreviewCC, pccOpt);
}

bool PlayerImpl::disableAft() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::disableAft);
}

bool PlayerImpl::enableAft() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::enableAft);
}

void PlayerImpl::initAtvVif() {
    perform(mPlayerImpl.get(), &IPlayerImpl::initAtvVif);
}

// False means either that the service reports it disabled or that no service was reached; do not
// take it as confirmation that disableAft worked.
bool PlayerImpl::isAftEnabled() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isAftEnabled);
}

bool PlayerImpl::saveAtvProgram(int32_t currentProgramNo) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::saveAtvProgram, currentProgramNo);
}

void PlayerImpl::setChannelChangeFreezeMode(bool isFreezeImage) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setChannelChangeFreezeMode, isFreezeImage);
}

void PlayerImpl::StartAutoStandardDetection() {
    perform(mPlayerImpl.get(), &IPlayerImpl::StartAutoStandardDetection);
}

// No result comes back, so a caller that needs to know the outcome has to ask again, for example
// through getVideoStandard.
void PlayerImpl::ForceVideoStandard(int32_t eVideoStandardType) {
    perform(mPlayerImpl.get(), &IPlayerImpl::ForceVideoStandard, eVideoStandardType);
}

void PlayerImpl::getAudioInfo(DtvAudioInfo& audioInfoOut) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getAudioInfo, audioInfoOut);
}

// The first two arguments are both int, so swapping them still compiles. The information type
// comes before the channel number.
void PlayerImpl::getRfInfo(int rfSignalInfoType, int rfChNo, RfInfo& rfInfoOut) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getRfInfo, rfSignalInfoType, rfChNo, rfInfoOut);
}

bool PlayerImpl::playCurrentProgram() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::playCurrentProgram);
}

bool PlayerImpl::setManualTuneByFreq(int frequencyKHz) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setManualTuneByFreq, frequencyKHz);
}

// The channel number is a short, so it is narrowed before the request is made if the caller holds
// a larger int.
bool PlayerImpl::setManualTuneByRf(short rfNo) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setManualTuneByRf, rfNo);
}

// This takes an int where setManualTuneByRf takes a short: 40000 passes through unchanged here but
// would become -25536 there.
bool PlayerImpl::changeManualScanRF(int rfNo) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::changeManualScanRF, rfNo);
}

void PlayerImpl::switchAudioTrack(int track) {
    perform(mPlayerImpl.get(), &IPlayerImpl::switchAudioTrack, track);
}

bool PlayerImpl::setAudioMode(int32_t mode) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setAudioMode, mode);
}

void PlayerImpl::getCurrentMuxInfo(DvbMuxInfo& DMuxInfo) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getCurrentMuxInfo, DMuxInfo);
}

// A count of 0 means the service reported no routes, while -1 means it was not asked. Do not size
// an array from the result before ruling out -1.
int PlayerImpl::getDtvRouteCount() {
    return request(mPlayerImpl.get(), -1, &IPlayerImpl::getDtvRouteCount);
}

// The result is written to DMuxInfo alone, so a number that matches nothing cannot be told from a
// missing connection by a return value.
void PlayerImpl::getMuxInfoByProgramNumber(int no, short serviceType, DvbMuxInfo& DMuxInfo) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getMuxInfoByProgramNumber, no, serviceType, DMuxInfo);
}

// Gives no result, unlike switchDtvRoute, which takes the same argument but returns a bool that
// the caller can check.
void PlayerImpl::setDtvRoute(short dtvRoute) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setDtvRoute, dtvRoute);
}

void PlayerImpl::setFavoriteRegion(int regionIndex) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setFavoriteRegion, regionIndex);
}

bool PlayerImpl::switchDtvRoute(short dtvRoute) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::switchDtvRoute, dtvRoute);
}

bool PlayerImpl::unlockChannel() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::unlockChannel);
}

// codeOut keeps its earlier text while disconnected. Pass an empty string if an old code must not
// be mistaken for the current one.
void PlayerImpl::getCountryCode(String8& codeOut) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getCountryCode, codeOut);
}

bool PlayerImpl::setCountry(int32_t enCountry) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setCountry, enCountry);
}

// The rating is a signed byte, which holds -128 to 127; an int of 200 would arrive as -56.
void PlayerImpl::setParental(int8_t u8ParentalRating) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setParental, u8ParentalRating);
}

void PlayerImpl::getLanguageCode(String8& codeOut) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getLanguageCode, codeOut);
}

void PlayerImpl::enableAutoClock() {
    perform(mPlayerImpl.get(), &IPlayerImpl::enableAutoClock);
}

void PlayerImpl::disableAutoClock() {
    perform(mPlayerImpl.get(), &IPlayerImpl::disableAutoClock);
}

void PlayerImpl::getMheg5PfgContent(String8& pstUIContentOut) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getMheg5PfgContent, pstUIContentOut);
}

void PlayerImpl::setTimeZone(int32_t timezone) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setTimeZone, timezone);
}

void PlayerImpl::setDebugMode(bool mode) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setDebugMode, mode);
}

void PlayerImpl::getCurrentSignalInformation(ProgramSignalInfo& info) {
    perform(mPlayerImpl.get(), &IPlayerImpl::getCurrentSignalInformation, info);
}

// Use the two frequencies only when the result is true. While disconnected both references still
// hold whatever the caller put there.
bool PlayerImpl::getNitFrequencyByDtvRegion(int32_t eRegion, uint32_t& u32NITFreq, uint32_t& u32NITFreq2) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getNitFrequencyByDtvRegion, eRegion, u32NITFreq,
                   u32NITFreq2);
}

int32_t PlayerImpl::getChinaDvbcRegion() {
    return request(mPlayerImpl.get(), -1, &IPlayerImpl::getChinaDvbcRegion);
}

void PlayerImpl::setChinaDvbcRegion(int32_t eRegion) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setChinaDvbcRegion, eRegion);
}

// The result is unsigned, so a -1 would turn into 65535 in any case; writing 0xFFFF states that
// value openly. Compare against 0xFFFF, because a test for a negative result can never succeed.
uint16_t PlayerImpl::getAntennaType() {
    return request(mPlayerImpl.get(), 0xFFFF, &IPlayerImpl::getAntennaType);
}

bool PlayerImpl::autostartApplication() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::autostartApplication);
}

// Both identifiers are 64 bits wide and of the same type, so the compiler will not notice if they
// are swapped; aid goes first.
bool PlayerImpl::startApplication(int64_t aid, int64_t oid) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::startApplication, aid, oid);
}

bool PlayerImpl::stopApplication() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::stopApplication);
}

bool PlayerImpl::enableGinga() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::enableGinga);
}

// The spelling has to match the method declared in IPlayerImpl, so a rename must cover the
// interface and callers too.
bool PlayerImpl::disableGigna() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::disableGigna);
}

bool PlayerImpl::isGingaEnabled() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isGingaEnabled);
}

bool PlayerImpl::isGingaRunning() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isGingaRunning);
}

// Key presses and releases both come through here and differ only in bPressed. While disconnected
// the result is false, so the key counts as not handled.
bool PlayerImpl::processKey(uint32_t keycode, bool bPressed) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::processKey, keycode, bPressed);
}

// The parameter named request hides the helper of that name inside this body, which is why the
// helpers are written with their namespace in the methods that take raw parcels. The reply is
// untouched while disconnected, so check that it holds data before reading from it.
void PlayerImpl::getGingaApps(const Parcel& request, Parcel* reply) {
    serviceclient::perform(mPlayerImpl.get(), &IPlayerImpl::getGingaApps, request, reply);
}

void PlayerImpl::setCurrentEventStatus(uint32_t EventType, bool Flag) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setCurrentEventStatus, EventType, Flag);
}

// Here -1 means there was no connection, which keeps it apart from a status of 0. Converting the
// result straight to bool would turn -1 into true.
int32_t PlayerImpl::getCurrentEventStatus(uint32_t EventType) {
    return request(mPlayerImpl.get(), -1, &IPlayerImpl::getCurrentEventStatus, EventType);
}

// All four values are shorts, so the order of the parameters is not guarded by the compiler. Their
// meaning is left to the service.
bool PlayerImpl::setVChipGuideline(short RatingType, short Para1, short Para2, short Para3) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setVChipGuideline, RatingType, Para1, Para2, Para3);
}

void PlayerImpl::setEasProgressDone() {
    perform(mPlayerImpl.get(), &IPlayerImpl::setEasProgressDone);
}

void PlayerImpl::setEasAudioDesired(bool bOnOff) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setEasAudioDesired, bOnOff);
}

bool PlayerImpl::getEasProgressSatus() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getEasProgressSatus);
}

// Read stEAS only after a true result, because false may mean that nothing was written to it.
bool PlayerImpl::getEASInProgress(MwAtscEasInfo* stEAS) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getEASInProgress, stEAS);
}

// There are two separate answers: the return value tells whether the request succeeded, and IsLock
// receives the state. A false return is not the same as an unlocked channel.
bool PlayerImpl::getCurrentVChipBlockStatus(bool* IsLock) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getCurrentVChipBlockStatus, IsLock);
}

bool PlayerImpl::enterPassToUnlockUnratedByUser(bool bEn) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::enterPassToUnlockUnratedByUser, bEn);
}

bool PlayerImpl::enterPassToUnlockByUser(bool bEn) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::enterPassToUnlockByUser, bEn);
}

// An empty string can mean that there is no connection as well as that the service returned no
// text.
String8 PlayerImpl::getCurrentRatingInformation() {
    return request(mPlayerImpl.get(), String8(), &IPlayerImpl::getCurrentRatingInformation);
}

bool PlayerImpl::setAudioMute(uint8_t eAudioMuteType, uint32_t eHwapiSrcType) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setAudioMute, eAudioMuteType, eHwapiSrcType);
}

// The namespace is required here: the parameter request hides the helper, and an unqualified call
// would try to call the Parcel. As NO_ERROR is also returned when nothing was sent, the status
// alone does not prove that reply was filled.
status_t PlayerImpl::getRrtInformation(const Parcel& request, Parcel* reply) {
    return serviceclient::request(mPlayerImpl.get(), NO_ERROR, &IPlayerImpl::getRrtInformation, request, reply);
}

// Nothing here rejects 0xFFFF, the value getAntennaType returns while disconnected. Filter it out
// before passing a stored type back in.
void PlayerImpl::setAntennaType(const uint16_t eAntennaType) {
    perform(mPlayerImpl.get(), &IPlayerImpl::setAntennaType, eAntennaType);
}

bool PlayerImpl::getDTVDemodVersion(Dtv_Demod_Type eDemodType, Dtv_Demod_Version* tDemodVersion) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getDTVDemodVersion, eDemodType, tDemodVersion);
}

bool PlayerImpl::GetDemodDVBTInfo(Dtv_Demod_DVBT_info* pstDtvDemodDvbtInfo) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::GetDemodDVBTInfo, pstDtvDemodDvbtInfo);
}

bool PlayerImpl::GetDemodDVBCInfo(Dtv_Demod_DVBC_info* pstDtvDemodDvbcInfo) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::GetDemodDVBCInfo, pstDtvDemodDvbcInfo);
}

bool PlayerImpl::setAutoSync(bool bSync) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setAutoSync, bSync);
}

// The width and height are references that the service can fill, and they are meaningful only
// after a true result. Setting both to 0 first gives an empty image when the request is not sent.
bool PlayerImpl::getLogoData(uint8_t* u8Data, uint32_t& u32imageWidth, uint32_t& u32imageHeight) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getLogoData, u8Data, u32imageWidth, u32imageHeight);
}

// As in getRrtInformation, the qualified name avoids the parameter request, and success is
// reported even when no service was there to write a reply.
status_t PlayerImpl::getVChipRatingInfo(const Parcel& request, Parcel* reply) {
    return serviceclient::request(mPlayerImpl.get(), NO_ERROR, &IPlayerImpl::getVChipRatingInfo, request, reply);
}

// The fallback is 0, unlike the -1 of getDtvRouteCount, so a loop over the satellites simply runs
// zero times while disconnected. An empty list and a lost connection look alike.
int32_t PlayerImpl::getCurrentSatelliteCount() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getCurrentSatelliteCount);
}

bool PlayerImpl::getSatelliteInfo(const int index, Dtv_DVBS_Satellite_Info& info) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getSatelliteInfo, index, info);
}

// A result of 0 may be a number given by the service or the fallback, so do not store it as the
// current satellite without knowing that a connection exists.
int32_t PlayerImpl::getCurrentSatelliteNumber() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getCurrentSatelliteNumber);
}

bool PlayerImpl::setCurrentSatelliteNumber(int32_t satelliteNumber) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setCurrentSatelliteNumber, satelliteNumber);
}

// Returns 0 for a satellite without transponders and also while disconnected, so 0 is no reason to
// drop the satellite.
int32_t PlayerImpl::getTransponderCount(int32_t satelliteNumber) {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getTransponderCount, satelliteNumber);
}

int32_t PlayerImpl::getCurrentTransponderNumber() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getCurrentTransponderNumber);
}

bool PlayerImpl::setCurrentTransponderNumber(int32_t transponderNumber) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setCurrentTransponderNumber, transponderNumber);
}

// The satellite number goes before the transponder number here and in the update and delete
// requests. Both are int, so a swap compiles and addresses another entry.
bool PlayerImpl::getTransponderInfo(const int satelliteNumber, const int transponderNumber,
                                    Dtv_DVBS_Transponder_Info& info) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getTransponderInfo, satelliteNumber,
                   transponderNumber, info);
}

// The reference is not const, so the interface allows the service to change info; keep a copy if
// the original values are still needed.
bool PlayerImpl::updateSatelliteInfo(const int satelliteNumber, Dtv_DVBS_Satellite_Info& info) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::updateSatelliteInfo, satelliteNumber, info);
}

bool PlayerImpl::updateTransponderInfo(const int satelliteNumber, const int transponderNumber,
                                       Dtv_DVBS_Transponder_Info& info) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::updateTransponderInfo, satelliteNumber,
                   transponderNumber, info);
}

// The bool tells whether the entry was added but not under which number, so a caller that needs
// the number has to look it up with a further request.
bool PlayerImpl::addSatelliteInfo(Dtv_DVBS_Satellite_Info& info) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::addSatelliteInfo, info);
}

bool PlayerImpl::addTransponderInfo(const int satelliteNumber, Dtv_DVBS_Transponder_Info& info) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::addTransponderInfo, satelliteNumber, info);
}

bool PlayerImpl::deleteSatelliteInfo(int32_t satelliteNumber) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::deleteSatelliteInfo, satelliteNumber);
}

// Numbers the caller has kept may no longer fit after a deletion; nothing here renumbers or
// refreshes them.
bool PlayerImpl::deleteTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::deleteTransponderInfo, satelliteNumber, transponderNumber);
}

bool PlayerImpl::verifySlotFrequency() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::verifySlotFrequency);
}

bool PlayerImpl::setDishLNBPowerMode(int32_t mode) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setDishLNBPowerMode, mode);
}

bool PlayerImpl::setDish22KMode(int32_t mode) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setDish22KMode, mode);
}

bool PlayerImpl::setDishToneburstMode(int32_t mode) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setDishToneburstMode, mode);
}

// Both ports are single bytes of the same type: their order is not checked by the compiler, and
// 256 would arrive as 0.
bool PlayerImpl::setDiSEqCSwitchPort(uint8_t port, uint8_t unCommited) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::setDiSEqCSwitchPort, port, unCommited);
}

bool PlayerImpl::sendDiSEqCMotorCommand(int32_t command) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::sendDiSEqCMotorCommand, command);
}

// With a fallback of 0, a loop that calls getUserLocationInfo for each location makes no requests
// while disconnected.
int32_t PlayerImpl::getUserLocationCount() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getUserLocationCount);
}

bool PlayerImpl::getUserLocationInfo(const int locationNumber, Dtv_DVBS_Location_Info& info) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getUserLocationInfo, locationNumber, info);
}

bool PlayerImpl::isHbbTVEnabled() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isHbbTVEnabled);
}

bool PlayerImpl::isAnyHbbTVApplicationRunning() {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::isAnyHbbTVApplicationRunning);
}

// Takes only the key code, with no pressed flag as in processKey, so a caller cannot tell the
// service about a release.
bool PlayerImpl::hbbtvKeyHandler(uint32_t keycode) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::hbbtvKeyHandler, keycode);
}

void PlayerImpl::setCookiesEnabledAttribute() {
    perform(mPlayerImpl.get(), &IPlayerImpl::setCookiesEnabledAttribute);
}

uint8_t PlayerImpl::getHdmiColorSpace() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getHdmiColorSpace);
}

void PlayerImpl::SetUserModeInterchange(uint8_t mode) {
    perform(mPlayerImpl.get(), &IPlayerImpl::SetUserModeInterchange, mode);
}

// Six pointers receive the answer, and neighbours of the same type can be swapped without a
// compiler error: hres, vres and framerate are 16 bits wide, mode and interlace 8. Read them only
// after a true result.
bool PlayerImpl::getSignalStatus(uint8_t win, uint8_t* status, uint16_t* hres, uint16_t* vres,
                                 uint16_t* framerate, uint8_t* mode, uint8_t* interlace) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::getSignalStatus, win, status, hres, vres, framerate,
                   mode, interlace);
}

uint32_t PlayerImpl::getSaved3DFormat() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::getSaved3DFormat);
}

// The result is a 16-bit number whose fallback is 0, as in the other CH_ThirdApi requests that
// return one. Do not read 0 as proof that the service ran the operation.
uint16_t PlayerImpl::CH_ThirdApi_prepare() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::CH_ThirdApi_prepare);
}

uint16_t PlayerImpl::CH_ThirdApi_release() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::CH_ThirdApi_release);
}

uint16_t PlayerImpl::CH_ThirdApi_stop() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::CH_ThirdApi_stop);
}

// Returns a number and not a bool; while disconnected it is 0, which reads as not playing when
// tested as a condition.
uint16_t PlayerImpl::CH_ThirdApi_isPlaying() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::CH_ThirdApi_isPlaying);
}

// The index is 16 bits wide, so a larger number wraps before the request is made: 65536 would
// select 0.
uint16_t PlayerImpl::CH_ThirdApi_play(uint16_t channelIndex) {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::CH_ThirdApi_play, channelIndex);
}

uint16_t PlayerImpl::CH_ThirdApi_getPlayerStatus() {
    return request(mPlayerImpl.get(), 0, &IPlayerImpl::CH_ThirdApi_getPlayerStatus);
}

// Nothing is returned, and the three targets keep their values while disconnected. Set the lock
// flag to 0 beforehand so that an old lock is not taken for a current one.
void PlayerImpl::CH_ThirdApi_getTunerStatus(uint32_t* miSignalLevel, uint32_t* miSignalQuality, uint8_t* mbLock) {
    perform(mPlayerImpl.get(), &IPlayerImpl::CH_ThirdApi_getTunerStatus, miSignalLevel, miSignalQuality, mbLock);
}

bool PlayerImpl::SetSameChannelSaveFlag(uint32_t u32SelectType) {
    return request(mPlayerImpl.get(), false, &IPlayerImpl::SetSameChannelSaveFlag, u32SelectType);
}

}  // namespace android
