/*
 * Stands in for the real player service on the native side of the binder interface, so a test can
 * see what arrives and choose what goes back. An operation first hands its arguments to
 * script.got, adds structured or opaque input with script.note, then takes its answers with
 * script.next or script.nextRaw. All operations share the one script, so a case has to list its
 * answers in the order the methods take them. Private helpers hold the field lists that several
 * operations have in common, and passThrough serves the three operations that work on raw parcels.
 */
#ifndef PLAYERIMPL_TESTS_FAKEPLAYERIMPL_H
#define PLAYERIMPL_TESTS_FAKEPLAYERIMPL_H

// A player service that records what each operation is handed and answers
// from the case's script, field by field in wire order.

#include <errno.h>

#include <playerimpl/IPlayerImpl.h>

#include <wire/Wire.h>

namespace android {

// Deriving from BnPlayerImpl means calls arrive through the stub's own unpacking, so the recorded
// arguments show what the stub decoded and the answers show what it encodes. The fake holds no
// player state: a setter has no effect on what a later getter returns, which comes from the script
// alone.
class FakePlayerImpl : public BnPlayerImpl {
public:
    // Public so that the test can load answers before a call and inspect the record after it. Both
    // directions live in this one object.
    wire::Script script;

    // A void operation without outputs records the call and takes nothing from the script. An
    // answer scripted for it would stay queued and be taken by the next operation that asks for
    // one.
    void disconnect() override { script.got(); }
    // The call is recorded before the answer is taken, an order the methods here keep, so a call
    // is on record even when its answer comes from an empty script.
    bool startPcModeAtuoTune() override { script.got(); return script.next<bool>(); }
    bool closeTeletext() override { script.got(); return script.next<bool>(); }
    bool stopCc() override { script.got(); return script.next<bool>(); }
    // Takes seven answers in the same order in which writeRecord sends VideoArcInfo. A case can
    // therefore use one list both as the script and as the expected reply fields.
    void getAspectRatio(VideoArcInfo& info) override {
        script.got();
        info.enARCType = script.next<int32_t>();
        info.en3DARCType = script.next<int32_t>();
        info.s16Adj_ARC_Left = script.next<int16_t>();
        info.s16Adj_ARC_Right = script.next<int16_t>();
        info.s16Adj_ARC_Up = script.next<int16_t>();
        info.s16Adj_ARC_Down = script.next<int16_t>();
        info.bSetCusWin = script.next<bool>();
    }
    int32_t getPhaseRange() override { script.got(); return script.next<int32_t>(); }
    // The types asked for here match those in readRecord for VideoInfo, signed ones included, so a
    // negative scripted value keeps its sign in the field.
    void getVideoInfo(VideoInfo& infoOut) override {
        script.got();
        infoOut.u16HResolution = script.next<int16_t>();
        infoOut.u16VResolution = script.next<int16_t>();
        infoOut.u32FrameRate = script.next<int32_t>();
        infoOut.enScanType = script.next<int32_t>();
        infoOut.u8ModeIndex = script.next<int8_t>();
    }
    int32_t getVideoStandard() override { script.got(); return script.next<int32_t>(); }
    int32_t getVideoStandardDetectionState() override { script.got(); return script.next<int32_t>(); }
    bool doesCcExist() override { script.got(); return script.next<bool>(); }
    bool isHdmiMode() override { script.got(); return script.next<bool>(); }
    bool isSignalStable() override { script.got(); return script.next<bool>(); }
    bool hasTeletextSignal() override { script.got(); return script.next<bool>(); }
    bool hasTeletextClockSignal() override { script.got(); return script.next<bool>(); }
    bool isTeletextDisplayed() override { script.got(); return script.next<bool>(); }
    bool isTeletextSubtitleChannel() override { script.got(); return script.next<bool>(); }
    // The argument goes into the record as the stub decoded it, without a range check, so a case
    // can send values that no real mode or command uses.
    bool openTeletext(int32_t eMode) override { script.got(eMode); return script.next<bool>(); }
    bool sendTeletextCommand(int32_t eCmd) override { script.got(eCmd); return script.next<bool>(); }
    bool openPAT(int32_t eCmd) override { script.got(eCmd); return script.next<bool>(); }
    bool setHPosition(int32_t hPosition) override { script.got(hPosition); return script.next<bool>(); }
    bool setPhase(int32_t adcPhase) override { script.got(adcPhase); return script.next<bool>(); }
    bool setSize(int32_t hTotalSize) override { script.got(hTotalSize); return script.next<bool>(); }
    bool setVPosition(int32_t vPosition) override { script.got(vPosition); return script.next<bool>(); }
    bool startCc() override { script.got(); return script.next<bool>(); }
    bool setMirror(bool enable) override { script.got(enable); return script.next<bool>(); }
    bool disableAutoScartOut() override { script.got(); return script.next<bool>(); }
    bool enableAutoScartOut() override { script.got(); return script.next<bool>(); }
    bool sendMheg5Command(int16_t cmd) override { script.got(cmd); return script.next<bool>(); }
    // Arguments are recorded in parameter order. Swapping cmd and type here would make a correct
    // stub look as if it had mixed them up.
    bool sendMheg5IcsCommand(int32_t cmd, int16_t type) override {
        script.got(cmd, type);
        return script.next<bool>();
    }
    bool isMheg5Running() override { script.got(); return script.next<bool>(); }
    void initOfflineDetection() override { script.got(); }
    bool detectInputSource(int32_t enInputSource) override { script.got(enInputSource); return script.next<bool>(); }
    // Reads exactly four elements through the pointer, so the stub has to pass an array of at
    // least four. They are recorded as four separate values rather than as an address, which would
    // mean nothing to a test.
    bool setHDMIGPIO(int32_t* u16GPIO) override {
        script.got(u16GPIO[0], u16GPIO[1], u16GPIO[2], u16GPIO[3]);
        return script.next<bool>();
    }
    void setCcMode(uint8_t u8mode) override { script.got(u8mode); }
    uint8_t getCcMode() override { script.got(); return script.next<uint8_t>(); }
    uint8_t getAirChannelType() override { script.got(); return script.next<uint8_t>(); }
    uint32_t getStatus(uint32_t selector) override { script.got(selector); return script.next<uint32_t>(); }
    bool exitPreviewCC() override { script.got(); return script.next<bool>(); }
    bool createPreviewCCWindow() override { script.got(); return script.next<bool>(); }
    // The options structure is recorded as its whole memory image instead of field by field,
    // sizeof bytes long. The record therefore depends on the structure's layout, and any padding
    // bytes in it count too. The pointer is dereferenced, so it must not be null.
    bool drawPreviewCC(DTV_CaptionSettingOption_Type* pccOpt) override {
        script.got();
        script.note(wire::rawWords(pccOpt, sizeof(*pccOpt)));
        return script.next<bool>();
    }
    bool disableAft() override { script.got(); return script.next<bool>(); }
    bool enableAft() override { script.got(); return script.next<bool>(); }
    void initAtvVif() override { script.got(); }
    bool isAftEnabled() override { script.got(); return script.next<bool>(); }
    bool saveAtvProgram(int32_t currentProgramNo) override {
        script.got(currentProgramNo);
        return script.next<bool>();
    }
    void setChannelChangeFreezeMode(bool isFreezeImage) override { script.got(isFreezeImage); }
    void StartAutoStandardDetection() override { script.got(); }
    void ForceVideoStandard(int32_t eVideoStandardType) override { script.got(eVideoStandardType); }
    // The three header values come first because the count among them decides how many tracks the
    // script has to supply. A count of 2 takes three header values and then the fields of two
    // tracks.
    void getAudioInfo(DtvAudioInfo& audioInfoOut) override {
        script.got();
        audioInfoOut.audLangNum = script.next<int16_t>();
        audioInfoOut.currentAudioIndex = script.next<int16_t>();
        audioInfoOut.currentChannelMode = script.next<int16_t>();
        // Both limits matter. A scripted count of 0 or -1 takes no track values, and one above
        // kMaxTracks is stored as scripted but fills only kMaxTracks tracks, which keeps the loop
        // inside audInfo. That lets a case hand the stub an oversized count and see what
        // writeRecord makes of it.
        for (int i = 0; i < audioInfoOut.audLangNum && i < DtvAudioInfo::kMaxTracks; ++i) {
            AudioInfo& track = audioInfoOut.audInfo[i];
            track.audPid = script.next<int32_t>();
            track.audType = script.next<int16_t>();
            track.broadcastMixAd = script.next<bool>();
            track.aacType = script.next<int16_t>();
            track.aacProfileAndLevel = script.next<int16_t>();
            // Iterates by reference so the scripted letters land in the track itself, one answer
            // per array element. A plain copy would use up the answers and leave the array
            // unchanged.
            for (int8_t& letter : track.isoLangInfo.isoLangInfo) letter = script.next<int8_t>();
            track.isoLangInfo.audMode = script.next<int16_t>();
            track.isoLangInfo.audType = script.next<int16_t>();
            track.isoLangInfo.u8IsValid = script.next<bool>();
        }
    }
    void getRfInfo(int rfSignalInfoType, int rfChNo, RfInfo& rfInfoOut) override {
        script.got(rfSignalInfoType, rfChNo);
        // The check has to come before the assignments, while rfName still holds what the stub
        // passed in. After the last line of this method it would see the scripted name instead.
        script.expectEmptyOut(rfInfoOut.rfName);
        rfInfoOut.rfPhyNum = script.next<int16_t>();
        rfInfoOut.frequency = script.next<int32_t>();
        rfInfoOut.isVHF = script.next<bool>();
        rfInfoOut.rfName = script.next<String8>();
    }
    bool playCurrentProgram() override { script.got(); return script.next<bool>(); }
    bool setManualTuneByFreq(int frequencyKHz) override { script.got(frequencyKHz); return script.next<bool>(); }
    bool setManualTuneByRf(short rfNo) override { script.got(rfNo); return script.next<bool>(); }
    bool changeManualScanRF(int rfNo) override { script.got(rfNo); return script.next<bool>(); }
    void switchAudioTrack(int track) override { script.got(track); }
    bool setAudioMode(int32_t mode) override { script.got(mode); return script.next<bool>(); }
    // Records that there were no arguments, then shares muxInfo with getMuxInfoByProgramNumber.
    // The two operations differ only in what they record, so a field added to DvbMuxInfo needs one
    // change in this class.
    void getCurrentMuxInfo(DvbMuxInfo& DMuxInfo) override {
        script.got();
        muxInfo(DMuxInfo);
    }
    int getDtvRouteCount() override { script.got(); return script.next<int>(); }
    void getMuxInfoByProgramNumber(int no, short serviceType, DvbMuxInfo& DMuxInfo) override {
        script.got(no, serviceType);
        muxInfo(DMuxInfo);
    }
    void setDtvRoute(short dtvRoute) override { script.got(dtvRoute); }
    void setFavoriteRegion(int regionIndex) override { script.got(regionIndex); }
    bool switchDtvRoute(short dtvRoute) override { script.got(dtvRoute); return script.next<bool>(); }
    bool unlockChannel() override { script.got(); return script.next<bool>(); }
    void getCountryCode(String8& codeOut) override {
        outString(codeOut);
    }
    bool setCountry(int32_t enCountry) override { script.got(enCountry); return script.next<bool>(); }
    void setParental(int8_t u8ParentalRating) override { script.got(u8ParentalRating); }
    void getLanguageCode(String8& codeOut) override {
        outString(codeOut);
    }
    void enableAutoClock() override { script.got(); }
    void disableAutoClock() override { script.got(); }
    void getMheg5PfgContent(String8& pstUIContentOut) override {
        outString(pstUIContentOut);
    }
    void setTimeZone(int32_t timezone) override { script.got(timezone); }
    void setDebugMode(bool mode) override { script.got(mode); }
    void getCurrentSignalInformation(ProgramSignalInfo& info) override {
        script.got();
        // Checks the incoming name before it is overwritten, as getRfInfo does. The scripted name
        // is then taken last, after the six numeric fields, to match writeRecord for
        // ProgramSignalInfo.
        script.expectEmptyOut(info.networkName);
        info.rfNumber = script.next<int16_t>();
        info.modulationMode = script.next<int32_t>();
        info.amMode = script.next<int16_t>();
        info.quality = script.next<int32_t>();
        info.strength = script.next<int32_t>();
        info.symbolRate = script.next<int32_t>();
        info.networkName = script.next<String8>();
    }
    bool getNitFrequencyByDtvRegion(int32_t eRegion, uint32_t& u32NITFreq, uint32_t& u32NITFreq2) override {
        script.got(eRegion);
        // These expectations don't end the call when they fail: the test is marked as failed and
        // the method still takes its three answers, so later calls stay in step with the script.
        // They must run before the two assignments below, which replace the values being checked.
        EXPECT_EQ(u32NITFreq, 0u) << "the stub clears the frequencies first";
        EXPECT_EQ(u32NITFreq2, 0u);
        u32NITFreq = script.next<uint32_t>();
        u32NITFreq2 = script.next<uint32_t>();
        // The result is scripted after both frequencies. A script of 474000, 482000, 1 sets the
        // two frequencies in that order and returns true.
        return script.next<bool>();
    }
    int32_t getChinaDvbcRegion() override { script.got(); return script.next<int32_t>(); }
    void setChinaDvbcRegion(int32_t eRegion) override { script.got(eRegion); }
    uint16_t getAntennaType() override { script.got(); return script.next<uint16_t>(); }
    bool autostartApplication() override { script.got(); return script.next<bool>(); }
    // The 64 bit ids are noted through words64 rather than passed to got, and aid is noted before
    // oid. Reversing the two notes would hide or invent a swap in the stub.
    bool startApplication(int64_t aid, int64_t oid) override {
        script.got();
        script.note(wire::words64(aid));
        script.note(wire::words64(oid));
        return script.next<bool>();
    }
    bool stopApplication() override { script.got(); return script.next<bool>(); }
    bool enableGinga() override { script.got(); return script.next<bool>(); }
    bool disableGigna() override { script.got(); return script.next<bool>(); }
    bool isGingaEnabled() override { script.got(); return script.next<bool>(); }
    bool isGingaRunning() override { script.got(); return script.next<bool>(); }
    bool processKey(uint32_t keycode, bool bPressed) override {
        script.got(keycode, bPressed);
        return script.next<bool>();
    }
    // The status from passThrough is dropped because this operation returns void. The other two
    // raw parcel operations return it to the stub.
    void getGingaApps(const Parcel& request, Parcel* reply) override {
        passThrough(request, reply);
    }
    void setCurrentEventStatus(uint32_t EventType, bool Flag) override { script.got(EventType, Flag); }
    int32_t getCurrentEventStatus(uint32_t EventType) override {
        script.got(EventType);
        return script.next<int32_t>();
    }
    bool setVChipGuideline(short RatingType, short Para1, short Para2, short Para3) override {
        script.got(RatingType, Para1, Para2, Para3);
        return script.next<bool>();
    }
    void setEasProgressDone() override { script.got(); }
    void setEasAudioDesired(bool bOnOff) override { script.got(bOnOff); }
    bool getEasProgressSatus() override { script.got(); return script.next<bool>(); }
    // Fills the alert in the order of the statements below, with the bool result scripted last.
    // stEAS is written through without a check, so it has to point to a whole structure.
    bool getEASInProgress(MwAtscEasInfo* stEAS) override {
        script.got();
        stEAS->u8VerNum = script.next<int8_t>();
        stEAS->u16EAS_EventID = script.next<int16_t>();
        // Raw buffers are filled with exactly the size of the array member. sizeof gives the full
        // array here because the member is an array and not a pointer.
        script.nextRaw(stEAS->au8EAS_OriginatorCode, sizeof(stEAS->au8EAS_OriginatorCode));
        stEAS->u8AlertTimeRemain = script.next<int8_t>();
        stEAS->u32EventStartTime = script.next<int32_t>();
        stEAS->u16EventDuration = script.next<int16_t>();
        stEAS->u8AlertPriority = script.next<int8_t>();
        stEAS->u16DetailsMajorNum = script.next<uint16_t>();
        stEAS->u16DetailsMinorNum = script.next<uint16_t>();
        stEAS->u8LocationCodeCount = script.next<int8_t>();
        // Runs over the whole array whatever u8LocationCodeCount says. With a scripted count of 1,
        // the case still has to supply three values for each element, or the fields that follow
        // would take the wrong answers.
        for (HwapiPsipEasLocationCode& code : stEAS->astLocationCode) {
            code.u8StateCode = script.next<int8_t>();
            code.u8CountySubdivision = script.next<int8_t>();
            code.u16CountyCode = script.next<int16_t>();
        }
        stEAS->u8ExceptionCount = script.next<int8_t>();
        // As with the location codes, the count scripted just before doesn't shorten this loop.
        // Each element takes four values.
        for (HwapiPsipEasExcetion& exception : stEAS->astException) {
            exception.bInBandRef = script.next<bool>();
            exception.u16ExcMajorNum = script.next<uint16_t>();
            exception.u16ExcMinorNum = script.next<uint16_t>();
            exception.u16ExcOOB_SrcID = script.next<int16_t>();
        }
        script.nextRaw(stEAS->au8EAS_EventCode, sizeof(stEAS->au8EAS_EventCode));
        script.nextRaw(stEAS->au8NatActText, sizeof(stEAS->au8NatActText));
        script.nextRaw(stEAS->au8AlertText, sizeof(stEAS->au8AlertText));
        return script.next<bool>();
    }
    // The lock flag is scripted before the result, so a script of 1, 0 sets *IsLock to true and
    // returns false. The two are independent, which lets a case tell them apart.
    bool getCurrentVChipBlockStatus(bool* IsLock) override {
        script.got();
        *IsLock = script.next<bool>();
        return script.next<bool>();
    }
    bool enterPassToUnlockUnratedByUser(bool bEn) override { script.got(bEn); return script.next<bool>(); }
    bool enterPassToUnlockByUser(bool bEn) override { script.got(bEn); return script.next<bool>(); }
    String8 getCurrentRatingInformation() override { script.got(); return script.next<String8>(); }
    bool setAudioMute(uint8_t eAudioMuteType, uint32_t eHwapiSrcType) override {
        script.got(eAudioMuteType, eHwapiSrcType);
        return script.next<bool>();
    }
    status_t getRrtInformation(const Parcel& request, Parcel* reply) override {
        return passThrough(request, reply);
    }
    void setAntennaType(const uint16_t eAntennaType) override { script.got(eAntennaType); }
    bool getDTVDemodVersion(Dtv_Demod_Type eDemodType, Dtv_Demod_Version* tDemodVersion) override {
        script.got(eDemodType);
        // The version structure is filled as one block of sizeof bytes, so its scripted content
        // follows the memory layout and not a list of fields. The result comes after it.
        script.nextRaw(tDemodVersion, sizeof(*tDemodVersion));
        return script.next<bool>();
    }
    bool GetDemodDVBTInfo(Dtv_Demod_DVBT_info* pstDtvDemodDvbtInfo) override {
        script.got();
        // Filled as a raw block like the demodulator version. A change to the structure's size
        // changes how many bytes the script must provide.
        script.nextRaw(pstDtvDemodDvbtInfo, sizeof(*pstDtvDemodDvbtInfo));
        return script.next<bool>();
    }
    bool GetDemodDVBCInfo(Dtv_Demod_DVBC_info* pstDtvDemodDvbcInfo) override {
        script.got();
        script.nextRaw(pstDtvDemodDvbcInfo, sizeof(*pstDtvDemodDvbcInfo));
        return script.next<bool>();
    }
    bool setAutoSync(bool bSync) override { script.got(bSync); return script.next<bool>(); }
    // Width and height go both ways. The incoming values are recorded first, since the two
    // assignments further down replace them with the scripted ones.
    bool getLogoData(uint8_t* u8Data, uint32_t& u32imageWidth, uint32_t& u32imageHeight) override {
        script.got(u32imageWidth, u32imageHeight);
        // The block has the fixed length kLogoDataSize, whatever width and height are, so u8Data
        // must have room for that many bytes even when a case scripts a tiny image.
        script.nextRaw(u8Data, kLogoDataSize);
        u32imageWidth = script.next<uint32_t>();
        u32imageHeight = script.next<uint32_t>();
        return script.next<bool>();
    }
    status_t getVChipRatingInfo(const Parcel& request, Parcel* reply) override {
        return passThrough(request, reply);
    }
    int32_t getCurrentSatelliteCount() override { script.got(); return script.next<int32_t>(); }
    // Records the index, lets satellite take its 21 answers, and takes the result last. If the
    // field list in satellite grows by one, scripts for this operation need one more value before
    // the result.
    bool getSatelliteInfo(const int index, Dtv_DVBS_Satellite_Info& info) override {
        script.got(index);
        satellite(info);
        return script.next<bool>();
    }
    int32_t getCurrentSatelliteNumber() override { script.got(); return script.next<int32_t>(); }
    bool setCurrentSatelliteNumber(int32_t satelliteNumber) override {
        script.got(satelliteNumber);
        return script.next<bool>();
    }
    int32_t getTransponderCount(int32_t satelliteNumber) override {
        script.got(satelliteNumber);
        return script.next<int32_t>();
    }
    int32_t getCurrentTransponderNumber() override { script.got(); return script.next<int32_t>(); }
    bool setCurrentTransponderNumber(int32_t transponderNumber) override {
        script.got(transponderNumber);
        return script.next<bool>();
    }
    bool getTransponderInfo(const int satelliteNumber, const int transponderNumber,
                            Dtv_DVBS_Transponder_Info& info) override {
        script.got(satelliteNumber, transponderNumber);
        transponder(info);
        return script.next<bool>();
    }
    // info is input here although the reference isn't const: its fields are noted and left
    // unchanged. The satellite number comes first in the record, followed by the fields.
    bool updateSatelliteInfo(const int satelliteNumber, Dtv_DVBS_Satellite_Info& info) override {
        script.got(satelliteNumber);
        noteSatellite(info);
        return script.next<bool>();
    }
    // Both numbers are recorded ahead of the six noted fields, so a mix-up between satellite and
    // transponder number shows up at the start of the record.
    bool updateTransponderInfo(const int satelliteNumber, const int transponderNumber,
                               Dtv_DVBS_Transponder_Info& info) override {
        script.got(satelliteNumber, transponderNumber);
        noteTransponder(info);
        return script.next<bool>();
    }
    // No number precedes the fields here, unlike in updateSatelliteInfo, so the record after the
    // empty got consists of the satellite's fields alone.
    bool addSatelliteInfo(Dtv_DVBS_Satellite_Info& info) override {
        script.got();
        noteSatellite(info);
        return script.next<bool>();
    }
    bool addTransponderInfo(const int satelliteNumber, Dtv_DVBS_Transponder_Info& info) override {
        script.got(satelliteNumber);
        noteTransponder(info);
        return script.next<bool>();
    }
    bool deleteSatelliteInfo(int32_t satelliteNumber) override {
        script.got(satelliteNumber);
        return script.next<bool>();
    }
    bool deleteTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber) override {
        script.got(satelliteNumber, transponderNumber);
        return script.next<bool>();
    }
    bool verifySlotFrequency() override { script.got(); return script.next<bool>(); }
    bool setDishLNBPowerMode(int32_t mode) override { script.got(mode); return script.next<bool>(); }
    bool setDish22KMode(int32_t mode) override { script.got(mode); return script.next<bool>(); }
    bool setDishToneburstMode(int32_t mode) override { script.got(mode); return script.next<bool>(); }
    bool setDiSEqCSwitchPort(uint8_t port, uint8_t unCommited) override {
        script.got(port, unCommited);
        return script.next<bool>();
    }
    bool sendDiSEqCMotorCommand(int32_t command) override { script.got(command); return script.next<bool>(); }
    int32_t getUserLocationCount() override { script.got(); return script.next<int32_t>(); }
    bool getUserLocationInfo(const int locationNumber, Dtv_DVBS_Location_Info& info) override {
        script.got(locationNumber);
        // The name is checked while it is still the stub's own and is taken first from the script,
        // ahead of longitude and latitude. RfInfo and ProgramSignalInfo have their names last.
        script.expectEmptyOut(info.locationName);
        info.locationName = script.next<String8>();
        info.longitude = script.next<int16_t>();
        info.latitude = script.next<int16_t>();
        return script.next<bool>();
    }
    bool isHbbTVEnabled() override { script.got(); return script.next<bool>(); }
    bool isAnyHbbTVApplicationRunning() override { script.got(); return script.next<bool>(); }
    bool hbbtvKeyHandler(uint32_t keycode) override { script.got(keycode); return script.next<bool>(); }
    void setCookiesEnabledAttribute() override { script.got(); }
    uint8_t getHdmiColorSpace() override { script.got(); return script.next<uint8_t>(); }
    void SetUserModeInterchange(uint8_t mode) override { script.got(mode); }
    bool getSignalStatus(uint8_t win, uint8_t* status, uint16_t* hres, uint16_t* vres, uint16_t* framerate,
                         uint8_t* mode, uint8_t* interlace) override {
        // The six pointers are in-out, so the values they point to are recorded before being
        // replaced. Each one must point to readable storage, as none is checked for null.
        script.got(win, *status, *hres, *vres, *framerate, *mode, *interlace);
        // Here the result comes before the outputs, the reverse of the other operations with both.
        // A script of 1, 3, 1920, 1080, 60, 2, 0 returns true with status 3, hres 1920, vres 1080,
        // framerate 60, mode 2 and interlace 0. It is kept in a local because the outputs still
        // have to be taken after it.
        const bool result = script.next<bool>();
        *status = script.next<uint8_t>();
        *hres = script.next<uint16_t>();
        *vres = script.next<uint16_t>();
        *framerate = script.next<uint16_t>();
        *mode = script.next<uint8_t>();
        *interlace = script.next<uint8_t>();
        return result;
    }
    uint32_t getSaved3DFormat() override { script.got(); return script.next<uint32_t>(); }
    uint16_t CH_ThirdApi_prepare() override { script.got(); return script.next<uint16_t>(); }
    uint16_t CH_ThirdApi_release() override { script.got(); return script.next<uint16_t>(); }
    uint16_t CH_ThirdApi_stop() override { script.got(); return script.next<uint16_t>(); }
    uint16_t CH_ThirdApi_isPlaying() override { script.got(); return script.next<uint16_t>(); }
    uint16_t CH_ThirdApi_play(uint16_t channelIndex) override {
        script.got(channelIndex);
        return script.next<uint16_t>();
    }
    uint16_t CH_ThirdApi_getPlayerStatus() override { script.got(); return script.next<uint16_t>(); }
    void CH_ThirdApi_getTunerStatus(uint32_t* miSignalLevel, uint32_t* miSignalQuality, uint8_t* mbLock) override {
        // Records the incoming values before overwriting them, as getSignalStatus does. There is
        // no result, so the script supplies just level, quality and lock.
        script.got(*miSignalLevel, *miSignalQuality, *mbLock);
        *miSignalLevel = script.next<uint32_t>();
        *miSignalQuality = script.next<uint32_t>();
        *mbLock = script.next<uint8_t>();
    }
    bool SetSameChannelSaveFlag(uint32_t u32SelectType) override {
        script.got(u32SelectType);
        return script.next<bool>();
    }

private:
    // Shared by the three operations whose sole output is a string. The emptiness check comes
    // first because the assignment at the end replaces the stub's string.
    void outString(String8& out) {
        script.expectEmptyOut(out);
        script.got();
        out = script.next<String8>();
    }

    // Takes twenty answers in the order of writeRecord for DvbMuxInfo. bPolarity, bPilots and
    // bReserved are taken as uint8_t, so a case can script values above 1 for them and check that
    // they survive the trip.
    void muxInfo(DvbMuxInfo& info) {
        info.m_u16SatTableID = script.next<uint16_t>();
        info.m_u16NetworkTableID = script.next<uint16_t>();
        info.m_u16RefCnt = script.next<uint16_t>();
        info.u16TransportStream_ID = script.next<uint16_t>();
        info.u16OriginalNetwork_ID = script.next<uint16_t>();
        info.u16Network_ID = script.next<uint16_t>();
        info.u16CellID = script.next<uint16_t>();
        info.u8RfNumber = script.next<uint8_t>();
        info.u32Frequency = script.next<uint32_t>();
        info.u32LossSignal_Frequency = script.next<uint32_t>();
        info.u32LossSignal_StartTime = script.next<uint32_t>();
        info.u32SymbRate = script.next<uint32_t>();
        info.u8ModulationMode = script.next<uint8_t>();
        info.u16PlpID = script.next<uint16_t>();
        info.bLPCoding = script.next<bool>();
        info.u8SatID = script.next<uint8_t>();
        info.u8Bandwidth = script.next<uint8_t>();
        info.bPolarity = script.next<uint8_t>();
        info.bPilots = script.next<uint8_t>();
        info.bReserved = script.next<uint8_t>();
    }

    // Takes 21 answers, the name first. The order matches noteSatellite, so one list of values can
    // serve as the answer to a get and as the expected record of an update or add. Change both
    // helpers together.
    void satellite(Dtv_DVBS_Satellite_Info& info) {
        script.expectEmptyOut(info.sSatName);
        info.sSatName = script.next<String8>();
        info.u16LoLOF = script.next<uint16_t>();
        info.u16HiLOF = script.next<uint16_t>();
        info.eLNBType = script.next<uint8_t>();
        info.eLNBTypeReal = script.next<uint8_t>();
        info.eDiseqcLevel = script.next<uint8_t>();
        info.eToneburstType = script.next<uint8_t>();
        info.eSwt10Port = script.next<uint8_t>();
        info.eSwt11Port = script.next<uint8_t>();
        info.e22KOnOff = script.next<uint8_t>();
        info.eLNBPwrOnOff = script.next<uint8_t>();
        info.e0V12VOnOff = script.next<uint8_t>();
        info.u8Position = script.next<uint8_t>();
        info.u16Angle = script.next<uint16_t>();
        info.u16NumberOfTP = script.next<uint16_t>();
        info.u8SatID = script.next<uint8_t>();
        info.u8ChannelId = script.next<uint8_t>();
        info.u16IFreq = script.next<uint16_t>();
        info.bMDU = script.next<bool>();
        info.u8PasswordPIN = script.next<uint8_t>();
        info.u8SingleCableLNBIdx = script.next<uint8_t>();
    }

    // Notes the fields as one list, with itemOf applied to each so that the name and the numbers
    // can share it. A field left out here would go unnoticed when the stub decodes it wrongly.
    void noteSatellite(const Dtv_DVBS_Satellite_Info& info) {
        script.note({wire::itemOf(info.sSatName), wire::itemOf(info.u16LoLOF), wire::itemOf(info.u16HiLOF),
                     wire::itemOf(info.eLNBType), wire::itemOf(info.eLNBTypeReal), wire::itemOf(info.eDiseqcLevel),
                     wire::itemOf(info.eToneburstType), wire::itemOf(info.eSwt10Port), wire::itemOf(info.eSwt11Port),
                     wire::itemOf(info.e22KOnOff), wire::itemOf(info.eLNBPwrOnOff), wire::itemOf(info.e0V12VOnOff),
                     wire::itemOf(info.u8Position), wire::itemOf(info.u16Angle), wire::itemOf(info.u16NumberOfTP),
                     wire::itemOf(info.u8SatID), wire::itemOf(info.u8ChannelId), wire::itemOf(info.u16IFreq),
                     wire::itemOf(info.bMDU), wire::itemOf(info.u8PasswordPIN),
                     wire::itemOf(info.u8SingleCableLNBIdx)});
    }

    // Takes six answers in the order noteTransponder records them. The structure has no string, so
    // unlike satellite there is nothing to check before the fields are filled.
    void transponder(Dtv_DVBS_Transponder_Info& info) {
        info.u32Frequency = script.next<uint32_t>();
        info.u16SymbolRate = script.next<uint16_t>();
        info.bPolarity = script.next<uint8_t>();
        info.u8SatID = script.next<uint8_t>();
        info.u8RF = script.next<uint8_t>();
        info.u16TpID = script.next<uint16_t>();
    }

    // Used by the update and add operations after their got call, so the numbers that identify the
    // entry stand before these six fields in the record.
    void noteTransponder(const Dtv_DVBS_Transponder_Info& info) {
        script.note({wire::itemOf(info.u32Frequency), wire::itemOf(info.u16SymbolRate), wire::itemOf(info.bPolarity),
                     wire::itemOf(info.u8SatID), wire::itemOf(info.u8RF), wire::itemOf(info.u16TpID)});
    }

    // Records the request after the token, answers with every scripted word
    // and reports an error of its own, which the stub must not pass on.
    status_t passThrough(const Parcel& request, Parcel* reply) {
        script.got();
        // Copied out before the reply is written. An empty remainder gives a size of 0, so no
        // request bytes are noted.
        const std::vector<uint8_t> rest = wire::rest(request);
        script.note(wire::rawWords(rest.data(), rest.size()));
        while (script.unused() > 0) reply->writeInt32(script.next<int32_t>());
        // The loop above has used up the script by now, so the status is a fixed value and not a
        // scripted one. A case therefore supplies only the words it expects in the reply.
        return -EIO;
    }
};

}  // namespace android

#endif
