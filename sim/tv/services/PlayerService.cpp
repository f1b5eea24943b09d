/*
 * Answers the calls of a player client and turns scan events into the record events that clients
 * receive. Each PlayerConnection method first writes its name to the trace, usually with its plain
 * arguments, and then does one of three things: passes the call to the simulated sources, stores
 * or reads a named setting, or gives a fixed answer. Signal, route and country calls go to
 * mCtx.tv.sources, while settings live in mCtx.settings under string keys that a setter and its
 * getter must spell alike. Scan progress runs the other way, from a ScanEvent through a converted
 * record to PlayerContext::post.
 */
#include "PlayerService.h"

#include <playerimpl/PlayerImplEvents.h>

namespace tvsim {

namespace {

// Two-letter codes of EN_AT_MEMBER_COUNTRY, in its order.
const char* const kCountryCodes[] = {"AU", "AT", "BE", "BG", "HR", "CZ", "DK", "FI", "FR", "DE", "GR",
                                     "HU", "IT", "LU", "NL", "NO", "PL", "PT", "RO", "RU", "RS", "SI",
                                     "ES", "SE", "CH", "GB", "NZ", "AE", "EE", "IL", "LV", "SK", "TR",
                                     "IE", "CN", "TW", "BR", "CA", "MX", "US", "KR", "ZZ", "ZZ"};

// Copies analogue scan progress into the record type that the client interface declares, so that
// recordEvent can read it through the field getters. The empty braces zero the whole record first,
// so a member that is not assigned here reads as 0 and not as stack garbage.
android::stAtvEventScan atvRecord(const AtvScanEvent& e) {
    android::stAtvEventScan r{};
    // The casts narrow to signed types, so a percentage from 0 to 100 fits below the limit of 127,
    // and the two channel numbers further down pass unchanged up to 32767.
    r.u8Percent = int8_t(e.percent);
    r.u32FrequencyKHz = e.frequencyKHz;
    r.u16ScannedChannelNum = int16_t(e.scannedChannelNum);
    r.u16CurScannedChannel = int16_t(e.curScannedChannel);
    r.bIsScaningEnable = e.scanningEnabled;
    return r;
}

// Digital counterpart of atvRecord, with separate counts for TV, radio and data services. The
// record is zeroed first, and status and frequency are copied as they are, with no scaling. The
// other members are narrowed by explicit casts, so the source values have to fit the record's
// widths.
android::stDtvEventScan dtvRecord(const DtvScanEvent& e) {
    android::stDtvEventScan r{};
    r.enScanStatus = e.status;
    // An 8-bit cast keeps only the low byte: 69 stays 69, but 256 would arrive as 0. The 16-bit
    // casts below work the same way from 65536 upwards.
    r.u8CurrRFCh = uint8_t(e.rfChannel);
    r.u8ScanPercentageNum = uint8_t(e.percent);
    r.u16DTVSrvCount = uint16_t(e.tvCount);
    r.u16RadioSrvCount = uint16_t(e.radioCount);
    r.u16DataSrvCount = uint16_t(e.dataCount);
    r.u16SignalQuality = uint16_t(e.signalQuality);
    r.u16SignalStrength = uint16_t(e.signalStrength);
    r.u32CurrFrequency = e.frequency;
    return r;
}

}  // namespace

// Chooses the record by the event's kind and reads only the matching member, atv or dtv; an event
// of another kind posts nothing. The inner calls pass an Event, so they reach a different overload
// and do not recurse. For a digital event with tvCount 12, dtvRecord puts 12 in u16DTVSrvCount,
// recordEvent copies the value of each listed field into the Event, and ext2 keeps its default of
// 0.
void PlayerContext::post(const ScanEvent& event) {
    using C = android::IPlayerImplClient;
    // The code must be listed among the kPlayer events as a record event, because recordEvent uses
    // the spec it finds, and that spec's field list, without a check. The temporary record lives
    // until the end of the full expression, and the Event holds copied values and pointers to the
    // table's fields, not to the record.
    if (event.kind == kScanAtv) post(recordEvent(kPlayer, C::EVENT_ATV_AUTO_TUNING_SCAN_INFO, atvRecord(event.atv)));
    if (event.kind == kScanDtv) post(recordEvent(kPlayer, C::EVENT_DTV_AUTO_TUNING_SCAN_INFO, dtvRecord(event.dtv)));
}

// The trace entry is written before the client is dropped, so the log shows the request ahead of
// anything that dropping it causes.
void PlayerConnection::disconnect() {
    mCtx.trace("disconnect");
    dropClient();
}

bool PlayerConnection::isSignalStable() {
    mCtx.trace("isSignalStable");
    return mCtx.tv.sources.signalStable();
}

// The route number goes to the sources unchecked, and their verdict is returned to the caller.
// setDtvRoute makes the same call but has no result, so a caller that needs to know whether the
// switch was accepted must use this one.
bool PlayerConnection::switchDtvRoute(short dtvRoute) {
    mCtx.trace("switchDtvRoute", dtvRoute);
    return mCtx.tv.sources.switchRoute(dtvRoute);
}

void PlayerConnection::setDtvRoute(short dtvRoute) {
    mCtx.trace("setDtvRoute", dtvRoute);
    mCtx.tv.sources.switchRoute(dtvRoute);
}

// A fixed count, not asked of the sources. If the set of routes accepted by switchRoute changes,
// this number has to be changed by hand.
int PlayerConnection::getDtvRouteCount() {
    mCtx.trace("getDtvRouteCount");
    return 3;
}

// Translates the sources' current country number into its two-letter code by position in
// kCountryCodes: 0 gives "AU" and 8 gives "FR". Since position is the only link, inserting or
// reordering an entry shifts the code of every country after it.
void PlayerConnection::getCountryCode(String8& codeOut) {
    mCtx.trace("getCountryCode");
    // The index is not checked here, so country() must stay within the table's 43 entries, 0 to
    // 42. The last two entries are both "ZZ", so different numbers can give the same code.
    codeOut.setTo(kCountryCodes[mCtx.tv.sources.country()]);
}

// Leaves the decision to the sources and returns their answer. A number they accept may later come
// back through country() as the index in getCountryCode, so a new country needs a table entry as
// well.
bool PlayerConnection::setCountry(int32_t enCountry) {
    mCtx.trace("setCountry", enCountry);
    return mCtx.tv.sources.setCountry(enCountry);
}

bool PlayerConnection::startPcModeAtuoTune() {
    mCtx.trace("startPcModeAtuoTune");
    return true;
}

bool PlayerConnection::closeTeletext() {
    mCtx.trace("closeTeletext");
    return true;
}

bool PlayerConnection::stopCc() {
    mCtx.trace("stopCc");
    return true;
}

// Nothing is written to the output argument, so the caller keeps whatever it passed in. The same
// holds for getVideoInfo, getAudioInfo, getRfInfo and the two mux info calls, and a caller should
// therefore initialise the structure beforehand.
void PlayerConnection::getAspectRatio(VideoArcInfo& /*info*/) {
    mCtx.trace("getAspectRatio");
}

int32_t PlayerConnection::getPhaseRange() {
    mCtx.trace("getPhaseRange");
    return 0;
}

void PlayerConnection::getVideoInfo(VideoInfo& /*infoOut*/) {
    mCtx.trace("getVideoInfo");
}

int32_t PlayerConnection::getVideoStandard() {
    mCtx.trace("getVideoStandard");
    return 0;
}

int32_t PlayerConnection::getVideoStandardDetectionState() {
    mCtx.trace("getVideoStandardDetectionState");
    return 0;
}

bool PlayerConnection::doesCcExist() {
    mCtx.trace("doesCcExist");
    return true;
}

bool PlayerConnection::isHdmiMode() {
    mCtx.trace("isHdmiMode");
    return false;
}

bool PlayerConnection::hasTeletextSignal() {
    mCtx.trace("hasTeletextSignal");
    return false;
}

bool PlayerConnection::hasTeletextClockSignal() {
    mCtx.trace("hasTeletextClockSignal");
    return false;
}

// Fixed at false: openTeletext and closeTeletext only trace and report success, with no open or
// closed state kept for this method to consult.
bool PlayerConnection::isTeletextDisplayed() {
    mCtx.trace("isTeletextDisplayed");
    return false;
}

bool PlayerConnection::isTeletextSubtitleChannel() {
    mCtx.trace("isTeletextSubtitleChannel");
    return false;
}

bool PlayerConnection::openTeletext(int32_t eMode) {
    mCtx.trace("openTeletext", eMode);
    return true;
}

bool PlayerConnection::sendTeletextCommand(int32_t eCmd) {
    mCtx.trace("sendTeletextCommand", eCmd);
    return true;
}

bool PlayerConnection::openPAT(int32_t eCmd) {
    mCtx.trace("openPAT", eCmd);
    return true;
}

// Pattern shared by the storing setters: trace, store under the method's name without "set", then
// report success where there is a result. The value is stored as given, with no range check, and a
// later call replaces it under the same key.
bool PlayerConnection::setHPosition(int32_t hPosition) {
    mCtx.trace("setHPosition", hPosition);
    mCtx.settings.set("HPosition", hPosition);
    return true;
}

bool PlayerConnection::setPhase(int32_t adcPhase) {
    mCtx.trace("setPhase", adcPhase);
    mCtx.settings.set("Phase", adcPhase);
    return true;
}

bool PlayerConnection::setSize(int32_t hTotalSize) {
    mCtx.trace("setSize", hTotalSize);
    mCtx.settings.set("Size", hTotalSize);
    return true;
}

bool PlayerConnection::setVPosition(int32_t vPosition) {
    mCtx.trace("setVPosition", vPosition);
    mCtx.settings.set("VPosition", vPosition);
    return true;
}

bool PlayerConnection::startCc() {
    mCtx.trace("startCc");
    return true;
}

bool PlayerConnection::setMirror(bool enable) {
    mCtx.trace("setMirror", enable);
    mCtx.settings.set("Mirror", enable);
    return true;
}

bool PlayerConnection::disableAutoScartOut() {
    mCtx.trace("disableAutoScartOut");
    return true;
}

bool PlayerConnection::enableAutoScartOut() {
    mCtx.trace("enableAutoScartOut");
    return true;
}

bool PlayerConnection::sendMheg5Command(int16_t cmd) {
    mCtx.trace("sendMheg5Command", cmd);
    return true;
}

bool PlayerConnection::sendMheg5IcsCommand(int32_t cmd, int16_t type) {
    mCtx.trace("sendMheg5IcsCommand", cmd, type);
    return true;
}

bool PlayerConnection::isMheg5Running() {
    mCtx.trace("isMheg5Running");
    return false;
}

void PlayerConnection::initOfflineDetection() {
    mCtx.trace("initOfflineDetection");
}

bool PlayerConnection::detectInputSource(int32_t enInputSource) {
    mCtx.trace("detectInputSource", enInputSource);
    return true;
}

bool PlayerConnection::setHDMIGPIO(int32_t* /*u16GPIO*/) {
    mCtx.trace("setHDMIGPIO");
    return true;
}

void PlayerConnection::setCcMode(uint8_t u8mode) {
    mCtx.trace("setCcMode", u8mode);
    mCtx.settings.set("CcMode", u8mode);
}

// Reads the key that setCcMode writes, with 0 as the fallback. The template argument matches the
// setter's parameter type, uint8_t, so a stored mode such as 3 is read back as the type it was
// written with; change both together.
uint8_t PlayerConnection::getCcMode() {
    mCtx.trace("getCcMode");
    return mCtx.settings.get<uint8_t>("CcMode", 0);
}

uint8_t PlayerConnection::getAirChannelType() {
    mCtx.trace("getAirChannelType");
    return 0;
}

uint32_t PlayerConnection::getStatus(uint32_t selector) {
    mCtx.trace("getStatus", selector);
    return 0;
}

bool PlayerConnection::exitPreviewCC() {
    mCtx.trace("exitPreviewCC");
    return true;
}

bool PlayerConnection::createPreviewCCWindow() {
    mCtx.trace("createPreviewCCWindow");
    return true;
}

bool PlayerConnection::drawPreviewCC(DTV_CaptionSettingOption_Type* /*pccOpt*/) {
    mCtx.trace("drawPreviewCC");
    return true;
}

bool PlayerConnection::disableAft() {
    mCtx.trace("disableAft");
    return true;
}

bool PlayerConnection::enableAft() {
    mCtx.trace("enableAft");
    return true;
}

void PlayerConnection::initAtvVif() {
    mCtx.trace("initAtvVif");
}

// Does not follow enableAft and disableAft, which record nothing beyond their trace entry; the
// answer stays false whichever was called last.
bool PlayerConnection::isAftEnabled() {
    mCtx.trace("isAftEnabled");
    return false;
}

bool PlayerConnection::saveAtvProgram(int32_t currentProgramNo) {
    mCtx.trace("saveAtvProgram", currentProgramNo);
    return true;
}

void PlayerConnection::setChannelChangeFreezeMode(bool isFreezeImage) {
    mCtx.trace("setChannelChangeFreezeMode", isFreezeImage);
    mCtx.settings.set("ChannelChangeFreezeMode", isFreezeImage);
}

void PlayerConnection::StartAutoStandardDetection() {
    mCtx.trace("StartAutoStandardDetection");
}

// The requested standard appears in the trace only. getVideoStandard goes on returning 0
// afterwards, so a test should look for the forced value in the trace.
void PlayerConnection::ForceVideoStandard(int32_t eVideoStandardType) {
    mCtx.trace("ForceVideoStandard", eVideoStandardType);
}

void PlayerConnection::getAudioInfo(DtvAudioInfo& /*audioInfoOut*/) {
    mCtx.trace("getAudioInfo");
}

void PlayerConnection::getRfInfo(int rfSignalInfoType, int rfChNo, RfInfo& /*rfInfoOut*/) {
    mCtx.trace("getRfInfo", rfSignalInfoType, rfChNo);
}

bool PlayerConnection::playCurrentProgram() {
    mCtx.trace("playCurrentProgram");
    return true;
}

bool PlayerConnection::setManualTuneByFreq(int frequencyKHz) {
    mCtx.trace("setManualTuneByFreq", frequencyKHz);
    mCtx.settings.set("ManualTuneByFreq", frequencyKHz);
    return true;
}

bool PlayerConnection::setManualTuneByRf(short rfNo) {
    mCtx.trace("setManualTuneByRf", rfNo);
    mCtx.settings.set("ManualTuneByRf", rfNo);
    return true;
}

// Unlike setManualTuneByRf, this stores nothing, so the "ManualTuneByRf" setting keeps the number
// from the last setManualTuneByRf call.
bool PlayerConnection::changeManualScanRF(int rfNo) {
    mCtx.trace("changeManualScanRF", rfNo);
    return true;
}

void PlayerConnection::switchAudioTrack(int track) {
    mCtx.trace("switchAudioTrack", track);
}

bool PlayerConnection::setAudioMode(int32_t mode) {
    mCtx.trace("setAudioMode", mode);
    mCtx.settings.set("AudioMode", mode);
    return true;
}

void PlayerConnection::getCurrentMuxInfo(DvbMuxInfo& /*DMuxInfo*/) {
    mCtx.trace("getCurrentMuxInfo");
}

void PlayerConnection::getMuxInfoByProgramNumber(int no, short serviceType, DvbMuxInfo& /*DMuxInfo*/) {
    mCtx.trace("getMuxInfoByProgramNumber", no, serviceType);
}

void PlayerConnection::setFavoriteRegion(int regionIndex) {
    mCtx.trace("setFavoriteRegion", regionIndex);
    mCtx.settings.set("FavoriteRegion", regionIndex);
}

bool PlayerConnection::unlockChannel() {
    mCtx.trace("unlockChannel");
    return true;
}

void PlayerConnection::setParental(int8_t u8ParentalRating) {
    mCtx.trace("setParental", u8ParentalRating);
    mCtx.settings.set("Parental", u8ParentalRating);
}

void PlayerConnection::getLanguageCode(String8& /*codeOut*/) {
    mCtx.trace("getLanguageCode");
}

void PlayerConnection::enableAutoClock() {
    mCtx.trace("enableAutoClock");
}

void PlayerConnection::disableAutoClock() {
    mCtx.trace("disableAutoClock");
}

void PlayerConnection::getMheg5PfgContent(String8& /*pstUIContentOut*/) {
    mCtx.trace("getMheg5PfgContent");
}

void PlayerConnection::setTimeZone(int32_t timezone) {
    mCtx.trace("setTimeZone", timezone);
    mCtx.settings.set("TimeZone", timezone);
}

void PlayerConnection::setDebugMode(bool mode) {
    mCtx.trace("setDebugMode", mode);
    mCtx.settings.set("DebugMode", mode);
}

void PlayerConnection::getCurrentSignalInformation(ProgramSignalInfo& /*info*/) {
    mCtx.trace("getCurrentSignalInformation");
}

// The false result tells the caller that no frequency was found. Both reference arguments are left
// untouched, so they must not be read as frequencies after this call.
bool PlayerConnection::getNitFrequencyByDtvRegion(int32_t eRegion, uint32_t& /*u32NITFreq*/,
                                                  uint32_t& /*u32NITFreq2*/) {
    mCtx.trace("getNitFrequencyByDtvRegion", eRegion);
    return false;
}

// Shares the "ChinaDvbcRegion" key with setChinaDvbcRegion below and falls back to region 0. The
// key is repeated as a literal in both methods, so renaming it in one alone would make this getter
// miss the stored value.
int32_t PlayerConnection::getChinaDvbcRegion() {
    mCtx.trace("getChinaDvbcRegion");
    return mCtx.settings.get<int32_t>("ChinaDvbcRegion", 0);
}

void PlayerConnection::setChinaDvbcRegion(int32_t eRegion) {
    mCtx.trace("setChinaDvbcRegion", eRegion);
    mCtx.settings.set("ChinaDvbcRegion", eRegion);
}

uint16_t PlayerConnection::getAntennaType() {
    mCtx.trace("getAntennaType");
    return mCtx.settings.get<uint16_t>("AntennaType", 0);
}

bool PlayerConnection::autostartApplication() {
    mCtx.trace("autostartApplication");
    return true;
}

bool PlayerConnection::startApplication(int64_t aid, int64_t oid) {
    mCtx.trace("startApplication", aid, oid);
    return true;
}

bool PlayerConnection::stopApplication() {
    mCtx.trace("stopApplication");
    return true;
}

bool PlayerConnection::enableGinga() {
    mCtx.trace("enableGinga");
    return true;
}

bool PlayerConnection::disableGigna() {
    mCtx.trace("disableGigna");
    return true;
}

bool PlayerConnection::isGingaEnabled() {
    mCtx.trace("isGingaEnabled");
    return false;
}

bool PlayerConnection::isGingaRunning() {
    mCtx.trace("isGingaRunning");
    return false;
}

bool PlayerConnection::processKey(uint32_t keycode, bool bPressed) {
    mCtx.trace("processKey", keycode, bPressed);
    return true;
}

void PlayerConnection::getGingaApps(const Parcel& /*request*/, Parcel* /*reply*/) {
    mCtx.trace("getGingaApps");
}

void PlayerConnection::setCurrentEventStatus(uint32_t EventType, bool Flag) {
    mCtx.trace("setCurrentEventStatus", EventType, Flag);
}

// Answers 0 for every event type, since setCurrentEventStatus traces its flag without storing it.
int32_t PlayerConnection::getCurrentEventStatus(uint32_t EventType) {
    mCtx.trace("getCurrentEventStatus", EventType);
    return 0;
}

bool PlayerConnection::setVChipGuideline(short RatingType, short Para1, short Para2, short Para3) {
    mCtx.trace("setVChipGuideline", RatingType, Para1, Para2, Para3);
    return true;
}

void PlayerConnection::setEasProgressDone() {
    mCtx.trace("setEasProgressDone");
}

void PlayerConnection::setEasAudioDesired(bool bOnOff) {
    mCtx.trace("setEasAudioDesired", bOnOff);
    mCtx.settings.set("EasAudioDesired", bOnOff);
}

bool PlayerConnection::getEasProgressSatus() {
    mCtx.trace("getEasProgressSatus");
    return false;
}

bool PlayerConnection::getEASInProgress(MwAtscEasInfo* /*stEAS*/) {
    mCtx.trace("getEASInProgress");
    return false;
}

bool PlayerConnection::getCurrentVChipBlockStatus(bool* /*IsLock*/) {
    mCtx.trace("getCurrentVChipBlockStatus");
    return false;
}

bool PlayerConnection::enterPassToUnlockUnratedByUser(bool bEn) {
    mCtx.trace("enterPassToUnlockUnratedByUser", bEn);
    return true;
}

bool PlayerConnection::enterPassToUnlockByUser(bool bEn) {
    mCtx.trace("enterPassToUnlockByUser", bEn);
    return true;
}

String8 PlayerConnection::getCurrentRatingInformation() {
    mCtx.trace("getCurrentRatingInformation");
    return String8();
}

bool PlayerConnection::setAudioMute(uint8_t eAudioMuteType, uint32_t eHwapiSrcType) {
    mCtx.trace("setAudioMute", eAudioMuteType, eHwapiSrcType);
    return true;
}

// Reports success while adding nothing to the reply parcel, and getVChipRatingInfo does the same.
// NO_ERROR here says that the call was handled, not that there is data to unpack.
status_t PlayerConnection::getRrtInformation(const Parcel& /*request*/, Parcel* /*reply*/) {
    mCtx.trace("getRrtInformation");
    return android::NO_ERROR;
}

// Writes the value that getAntennaType reads. Both sides use uint16_t, so the whole range from 0
// to 65535 survives the round trip.
void PlayerConnection::setAntennaType(const uint16_t eAntennaType) {
    mCtx.trace("setAntennaType", eAntennaType);
    mCtx.settings.set("AntennaType", eAntennaType);
}

bool PlayerConnection::getDTVDemodVersion(Dtv_Demod_Type /*eDemodType*/, Dtv_Demod_Version* /*tDemodVersion*/) {
    mCtx.trace("getDTVDemodVersion");
    return false;
}

bool PlayerConnection::GetDemodDVBTInfo(Dtv_Demod_DVBT_info* /*pstDtvDemodDvbtInfo*/) {
    mCtx.trace("GetDemodDVBTInfo");
    return true;
}

bool PlayerConnection::GetDemodDVBCInfo(Dtv_Demod_DVBC_info* /*pstDtvDemodDvbcInfo*/) {
    mCtx.trace("GetDemodDVBCInfo");
    return true;
}

bool PlayerConnection::setAutoSync(bool bSync) {
    mCtx.trace("setAutoSync", bSync);
    mCtx.settings.set("AutoSync", bSync);
    return true;
}

bool PlayerConnection::getLogoData(uint8_t* /*u8Data*/, uint32_t& /*u32imageWidth*/, uint32_t& /*u32imageHeight*/) {
    mCtx.trace("getLogoData");
    return false;
}

status_t PlayerConnection::getVChipRatingInfo(const Parcel& /*request*/, Parcel* /*reply*/) {
    mCtx.trace("getVChipRatingInfo");
    return android::NO_ERROR;
}

// The count of 0 agrees with getSatelliteInfo, which returns false for every index: a client that
// loops up to the count never asks for an entry. Transponders and user locations follow the same
// pairing, so a non-zero count would need an info method that fills its structure.
int32_t PlayerConnection::getCurrentSatelliteCount() {
    mCtx.trace("getCurrentSatelliteCount");
    return 0;
}

bool PlayerConnection::getSatelliteInfo(const int index, Dtv_DVBS_Satellite_Info& /*info*/) {
    mCtx.trace("getSatelliteInfo", index);
    return false;
}

int32_t PlayerConnection::getCurrentSatelliteNumber() {
    mCtx.trace("getCurrentSatelliteNumber");
    return mCtx.settings.get<int32_t>("CurrentSatelliteNumber", 0);
}

// Stores the number without comparing it with getCurrentSatelliteCount, so a client can select
// satellite 2 and read 2 back although the count is 0.
bool PlayerConnection::setCurrentSatelliteNumber(int32_t satelliteNumber) {
    mCtx.trace("setCurrentSatelliteNumber", satelliteNumber);
    mCtx.settings.set("CurrentSatelliteNumber", satelliteNumber);
    return true;
}

int32_t PlayerConnection::getTransponderCount(int32_t satelliteNumber) {
    mCtx.trace("getTransponderCount", satelliteNumber);
    return 0;
}

int32_t PlayerConnection::getCurrentTransponderNumber() {
    mCtx.trace("getCurrentTransponderNumber");
    return mCtx.settings.get<int32_t>("CurrentTransponderNumber", 0);
}

// One transponder number is kept for all satellites, as the key carries no satellite number.
// Choosing another satellite leaves it unchanged, so a client that wants a different transponder
// has to set it again.
bool PlayerConnection::setCurrentTransponderNumber(int32_t transponderNumber) {
    mCtx.trace("setCurrentTransponderNumber", transponderNumber);
    mCtx.settings.set("CurrentTransponderNumber", transponderNumber);
    return true;
}

bool PlayerConnection::getTransponderInfo(const int satelliteNumber, const int transponderNumber,
                                          Dtv_DVBS_Transponder_Info& /*info*/) {
    mCtx.trace("getTransponderInfo", satelliteNumber, transponderNumber);
    return false;
}

bool PlayerConnection::updateSatelliteInfo(const int satelliteNumber, Dtv_DVBS_Satellite_Info& /*info*/) {
    mCtx.trace("updateSatelliteInfo", satelliteNumber);
    return true;
}

bool PlayerConnection::updateTransponderInfo(const int satelliteNumber, const int transponderNumber,
                                             Dtv_DVBS_Transponder_Info& /*info*/) {
    mCtx.trace("updateTransponderInfo", satelliteNumber, transponderNumber);
    return true;
}

// The add, update and delete calls for satellites and transponders keep no list. They return true,
// yet the counts stay 0 and the info methods still return false; of the structures passed in,
// nothing is traced, only the numbers.
bool PlayerConnection::addSatelliteInfo(Dtv_DVBS_Satellite_Info& /*info*/) {
    mCtx.trace("addSatelliteInfo");
    return true;
}

bool PlayerConnection::addTransponderInfo(const int satelliteNumber, Dtv_DVBS_Transponder_Info& /*info*/) {
    mCtx.trace("addTransponderInfo", satelliteNumber);
    return true;
}

bool PlayerConnection::deleteSatelliteInfo(int32_t satelliteNumber) {
    mCtx.trace("deleteSatelliteInfo", satelliteNumber);
    return true;
}

bool PlayerConnection::deleteTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber) {
    mCtx.trace("deleteTransponderInfo", satelliteNumber, transponderNumber);
    return true;
}

bool PlayerConnection::verifySlotFrequency() {
    mCtx.trace("verifySlotFrequency");
    return true;
}

bool PlayerConnection::setDishLNBPowerMode(int32_t mode) {
    mCtx.trace("setDishLNBPowerMode", mode);
    mCtx.settings.set("DishLNBPowerMode", mode);
    return true;
}

bool PlayerConnection::setDish22KMode(int32_t mode) {
    mCtx.trace("setDish22KMode", mode);
    mCtx.settings.set("Dish22KMode", mode);
    return true;
}

bool PlayerConnection::setDishToneburstMode(int32_t mode) {
    mCtx.trace("setDishToneburstMode", mode);
    mCtx.settings.set("DishToneburstMode", mode);
    return true;
}

// The port pair is only traced, whereas the three dish modes above are also stored as settings.
bool PlayerConnection::setDiSEqCSwitchPort(uint8_t port, uint8_t unCommited) {
    mCtx.trace("setDiSEqCSwitchPort", port, unCommited);
    return true;
}

bool PlayerConnection::sendDiSEqCMotorCommand(int32_t command) {
    mCtx.trace("sendDiSEqCMotorCommand", command);
    return true;
}

int32_t PlayerConnection::getUserLocationCount() {
    mCtx.trace("getUserLocationCount");
    return 0;
}

bool PlayerConnection::getUserLocationInfo(const int locationNumber, Dtv_DVBS_Location_Info& /*info*/) {
    mCtx.trace("getUserLocationInfo", locationNumber);
    return false;
}

bool PlayerConnection::isHbbTVEnabled() {
    mCtx.trace("isHbbTVEnabled");
    return false;
}

bool PlayerConnection::isAnyHbbTVApplicationRunning() {
    mCtx.trace("isAnyHbbTVApplicationRunning");
    return false;
}

bool PlayerConnection::hbbtvKeyHandler(uint32_t keycode) {
    mCtx.trace("hbbtvKeyHandler", keycode);
    return true;
}

void PlayerConnection::setCookiesEnabledAttribute() {
    mCtx.trace("setCookiesEnabledAttribute");
}

uint8_t PlayerConnection::getHdmiColorSpace() {
    mCtx.trace("getHdmiColorSpace");
    return 0;
}

void PlayerConnection::SetUserModeInterchange(uint8_t mode) {
    mCtx.trace("SetUserModeInterchange", mode);
}

// Only the window number is traced. None of the output pointers is dereferenced, so on the false
// result the caller's variables still hold their earlier values.
bool PlayerConnection::getSignalStatus(uint8_t win, uint8_t* /*status*/, uint16_t* /*hres*/, uint16_t* /*vres*/,
                                       uint16_t* /*framerate*/, uint8_t* /*mode*/, uint8_t* /*interlace*/) {
    mCtx.trace("getSignalStatus", win);
    return false;
}

uint32_t PlayerConnection::getSaved3DFormat() {
    mCtx.trace("getSaved3DFormat");
    return 0;
}

// The CH_ThirdApi calls keep no playback state between them: prepare, play, stop and release can
// come in any order, and each method with a result returns 0, including isPlaying after play.
uint16_t PlayerConnection::CH_ThirdApi_prepare() {
    mCtx.trace("CH_ThirdApi_prepare");
    return 0;
}

uint16_t PlayerConnection::CH_ThirdApi_release() {
    mCtx.trace("CH_ThirdApi_release");
    return 0;
}

uint16_t PlayerConnection::CH_ThirdApi_stop() {
    mCtx.trace("CH_ThirdApi_stop");
    return 0;
}

uint16_t PlayerConnection::CH_ThirdApi_isPlaying() {
    mCtx.trace("CH_ThirdApi_isPlaying");
    return 0;
}

uint16_t PlayerConnection::CH_ThirdApi_play(uint16_t channelIndex) {
    mCtx.trace("CH_ThirdApi_play", channelIndex);
    return 0;
}

uint16_t PlayerConnection::CH_ThirdApi_getPlayerStatus() {
    mCtx.trace("CH_ThirdApi_getPlayerStatus");
    return 0;
}

void PlayerConnection::CH_ThirdApi_getTunerStatus(uint32_t* /*miSignalLevel*/, uint32_t* /*miSignalQuality*/,
                                                  uint8_t* /*mbLock*/) {
    mCtx.trace("CH_ThirdApi_getTunerStatus");
}

bool PlayerConnection::SetSameChannelSaveFlag(uint32_t u32SelectType) {
    mCtx.trace("SetSameChannelSaveFlag", u32SelectType);
    return true;
}
}  // namespace tvsim
