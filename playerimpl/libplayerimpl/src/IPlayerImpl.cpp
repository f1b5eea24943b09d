/*
 * Implements the client side of the player interface: each method turns its arguments into a
 * binder transaction under its own command code and takes the answer from the reply. Most methods
 * hand this to call, which returns at most one value; those with several out-values use send and
 * read the reply themselves, and a few forward the caller's parcels untouched. Values are read
 * strictly in reply order, usually the out-values first and the bool result last. The proxy
 * declares no fields of its own, so successive calls share nothing here except the remote binder
 * held by the base.
 */
#include <playerimpl/IPlayerImpl.h>

#include <serviceclient/Proxy.h>
#include <serviceclient/RawBlocks.h>

namespace android {

using serviceclient::read;
using serviceclient::readRaw;
using serviceclient::writeAll;
using serviceclient::writeRaw;

class BpPlayerImpl : public serviceclient::Proxy<IPlayerImpl> {
public:
    // The binder goes straight to the base, whose call, send and passThrough helpers the methods
    // below rely on.
    explicit BpPlayerImpl(const sp<IBinder>& impl) : Proxy(impl) {}

    // Without a template argument call yields no value, so a method of this form cannot tell its
    // caller how the request went.
    void disconnect() override { call(DISCONNECT); }
    bool startPcModeAtuoTune() override { return call<bool>(TVPLAYER_AUTO_TUNE); }
    bool closeTeletext() override { return call<bool>(TVPLAYER_CLOSE_TTX); }
    bool stopCc() override { return call<bool>(TVPLAYER_FINISH_CC); }
    // The caller's record is replaced as a whole by the returned one. Its earlier contents are not
    // sent, so it needs no preparation before the call.
    void getAspectRatio(VideoArcInfo& info) override { info = call<VideoArcInfo>(TVPLAYER_GET_ASPECT_RATIO); }
    int32_t getPhaseRange() override { return call<int32_t>(TVPLAYER_GET_PHASE_RANGE); }
    void getVideoInfo(VideoInfo& infoOut) override { infoOut = call<VideoInfo>(TVPLAYER_GET_VIDEO_INFO); }
    int32_t getVideoStandard() override { return call<int32_t>(TVPLAYER_GET_VIDEO_STANDARD); }
    int32_t getVideoStandardDetectionState() override {
        return call<int32_t>(TVPLAYER_GET_VIDEO_STANDARD_DETECTSTATE);
    }
    bool doesCcExist() override { return call<bool>(TVPLAYER_IS_CC_EXIST); }
    bool isHdmiMode() override { return call<bool>(TVPLAYER_IS_HDMI_MODE); }
    bool isSignalStable() override { return call<bool>(TVPLAYER_IS_SIGNAL_STABLE); }
    bool hasTeletextSignal() override { return call<bool>(TVPLAYER_IS_TTX_CHANNEL); }
    bool hasTeletextClockSignal() override { return call<bool>(TVPLAYER_IS_TTX_CLOCK_ENABLE); }
    bool isTeletextDisplayed() override { return call<bool>(TVPLAYER_IS_TTX_DISPLAYED); }
    bool isTeletextSubtitleChannel() override { return call<bool>(TVPLAYER_IS_TTX_SUBTITLE_CHANNEL); }
    // The argument is handed over in its declared type, so changing int32_t in the signature can
    // change what is marshalled as well as what callers may pass.
    bool openTeletext(int32_t eMode) override { return call<bool>(TVPLAYER_OPEN_TTX, eMode); }
    bool sendTeletextCommand(int32_t eCmd) override { return call<bool>(TVPLAYER_SEND_TTX_COMMAND, eCmd); }
    bool openPAT(int32_t eCmd) override { return call<bool>(TVPLAYER_OPEN_PAT, eCmd); }
    bool setHPosition(int32_t hPosition) override { return call<bool>(TVPLAYER_SET_H_POSITION, hPosition); }
    bool setPhase(int32_t adcPhase) override { return call<bool>(TVPLAYER_SET_PHASE, adcPhase); }
    bool setSize(int32_t hTotalSize) override { return call<bool>(TVPLAYER_SET_SIZE, hTotalSize); }
    bool setVPosition(int32_t vPosition) override { return call<bool>(TVPLAYER_SET_V_POSITION, vPosition); }
    bool startCc() override { return call<bool>(TVPLAYER_START_NORMAL_CC); }
    bool setMirror(bool enable) override { return call<bool>(TVPLAYER_SETMIRROR, enable); }
    bool disableAutoScartOut() override { return call<bool>(TVPLAYER_DISABLEAUTOSCARTOUT); }
    bool enableAutoScartOut() override { return call<bool>(TVPLAYER_ENABLEAUTOSCARTOUT); }
    bool sendMheg5Command(int16_t cmd) override { return call<bool>(TVPLAYER_SEND_MHEG5_CMD, cmd); }
    bool sendMheg5IcsCommand(int32_t cmd, int16_t type) override {
        // The order is part of the protocol: the 32-bit command first, then the 16-bit type.
        // Swapping them would still compile, since both are integers.
        return call<bool>(TVPLAYER_SEND_MHEG5_ICS_CMD, cmd, type);
    }
    bool isMheg5Running() override { return call<bool>(TVPLAYER_SEND_MHEG5_IS_MHEG5_RUNNING); }
    void initOfflineDetection() override { call(TVPLAYER_INITOFFINEDRIVER); }
    bool detectInputSource(int32_t enInputSource) override {
        return call<bool>(TVPLAYER_DETECTINPUTSOURCE, enInputSource);
    }
    bool setHDMIGPIO(int32_t* u16GPIO) override {
        // Exactly four elements are read and sent as separate integers, with no length, so the
        // pointer must refer to at least four. An array of 1, 0, 1, 0 goes out as those four
        // values in index order.
        return call<bool>(TVPLAYER_SETHDMIGPIO, u16GPIO[0], u16GPIO[1], u16GPIO[2], u16GPIO[3]);
    }
    void setCcMode(uint8_t u8mode) override { call(TVPLAYER_SET_CC_MODE, u8mode); }
    uint8_t getCcMode() override { return call<uint8_t>(TVPLAYER_GET_CC_MODE); }
    uint8_t getAirChannelType() override { return call<uint8_t>(TVPLAYER_GET_AIRCHANNEL_TYPE); }
    uint32_t getStatus(uint32_t selector) override { return call<uint32_t>(TVPLAYER_GET_STATUS, selector); }
    bool exitPreviewCC() override { return call<bool>(TVPLAYER_EXIT_PREVIEW_CC); }
    bool createPreviewCCWindow() override { return call<bool>(TVPLAYER_CREAT_PREVIEW_CC_WINDOW); }

    bool drawPreviewCC(DTV_CaptionSettingOption_Type* pccOpt) override {
        // The request is built by hand because the option structure travels as a raw block instead
        // of as an ordinary argument.
        Parcel data, reply;
        // This comes before the payload, so whatever it puts into the parcel precedes the option
        // block.
        startRequest(data);
        // The structure is copied from behind the pointer, so pccOpt must not be null, and both
        // processes must agree on its memory layout.
        writeRaw(data, *pccOpt);
        remote()->transact(TVPLAYER_DRAW_PREVIEW_CC, data, &reply, 0);
        // The returned bool comes from the reply, not from the status that transact gives back.
        return read<bool>(reply);
    }

    bool disableAft() override { return call<bool>(ATV_DISABLE_AFT); }
    bool enableAft() override { return call<bool>(ATV_ENABLE_AFT); }
    void initAtvVif() override { call(ATV_INIT_ATV_VIF); }
    bool isAftEnabled() override { return call<bool>(ATV_IS_AFT_ENABLE); }
    bool saveAtvProgram(int32_t currentProgramNo) override { return call<bool>(ATV_SAVE_PROG, currentProgramNo); }
    void setChannelChangeFreezeMode(bool isFreezeImage) override {
        call(ATV_SET_CHANNEL_CHANGE_FREEZE_IMAGE, isFreezeImage);
    }
    void StartAutoStandardDetection() override { call(ATV_START_AUTO_STANDARD_DETECTION); }
    void ForceVideoStandard(int32_t eVideoStandardType) override {
        call(ATV_FORCE_VIDEO_STANDARD, eVideoStandardType);
    }

    // Filled in place: the tracks at and above the count keep the caller's values.
    void getAudioInfo(DtvAudioInfo& audioInfoOut) override {
        // Using call and assigning its result would overwrite the whole record, including the
        // tracks that must keep their values. Reading into the caller's object avoids that.
        Parcel reply;
        send(DTV_GET_AUDIO_INFO, reply);
        readRecord(reply, audioInfoOut);
    }

    void getRfInfo(int rfSignalInfoType, int rfChNo, RfInfo& rfInfoOut) override {
        rfInfoOut = call<RfInfo>(DTV_GET_RF_INFO, rfSignalInfoType, rfChNo);
    }
    bool playCurrentProgram() override { return call<bool>(DTV_PLAY_CURRENT_PROGRAM); }
    bool setManualTuneByFreq(int frequencyKHz) override {
        return call<bool>(DTV_SET_MANUALTUNE_BY_FREQ, frequencyKHz);
    }
    // The channel number goes as a short here but as an int in changeManualScanRF, so the two
    // requests are not interchangeable even for the same number.
    bool setManualTuneByRf(short rfNo) override { return call<bool>(DTV_SET_MANUALTUNE_BY_RF, rfNo); }
    bool changeManualScanRF(int rfNo) override { return call<bool>(DTV_CHANGE_MANUALSCAN_RF, rfNo); }
    void switchAudioTrack(int track) override { call(DTV_SWITCH_AUDIO_TRACK, track); }
    bool setAudioMode(int32_t mode) override { return call<bool>(DTV_SET_AUDIO_MODE, mode); }
    void getCurrentMuxInfo(DvbMuxInfo& DMuxInfo) override { DMuxInfo = call<DvbMuxInfo>(DVB_GET_CURRENT_MUXINFO); }
    int getDtvRouteCount() override { return call<int>(DVB_GET_DTV_ROUNTCOUNT); }
    void getMuxInfoByProgramNumber(int no, short serviceType, DvbMuxInfo& DMuxInfo) override {
        // The program number precedes the service type, and the returned record replaces the
        // caller's one completely.
        DMuxInfo = call<DvbMuxInfo>(DVB_MUXINFO_BY_PROGRAMNUMBER, no, serviceType);
    }
    // The stub answers with unlockChannel's result; it is not read.
    void setDtvRoute(short dtvRoute) override { call(DVB_SET_DTV_ROUNTE, dtvRoute); }
    void setFavoriteRegion(int regionIndex) override { call(DVB_SET_FAVORITE_REGION, regionIndex); }
    bool switchDtvRoute(short dtvRoute) override { return call<bool>(DVB_SWITCH_DTV_ROUNTE, dtvRoute); }
    bool unlockChannel() override { return call<bool>(DVB_UNLOCK_CHANNEL); }
    void getCountryCode(String8& codeOut) override { codeOut = call<String8>(DVB_GET_COUNTRYCODE); }
    bool setCountry(int32_t enCountry) override { return call<bool>(DVB_SET_COUNTRY, enCountry); }
    void setParental(int8_t u8ParentalRating) override { call(DVB_SET_PARENTAL, u8ParentalRating); }
    void getLanguageCode(String8& codeOut) override { codeOut = call<String8>(DVB_GET_LANGUAGECODE); }
    void enableAutoClock() override { call(DVB_ENABLE_AUTOCLOCK); }
    void disableAutoClock() override { call(DVB_DISABLE_AUTOCLOCK); }
    void getMheg5PfgContent(String8& pstUIContentOut) override {
        pstUIContentOut = call<String8>(TVPLAYER_GETMHEG5PFGCONTENT);
    }
    void setTimeZone(int32_t timezone) override { call(DVB_SET_TIMEZONE, timezone); }
    void setDebugMode(bool mode) override { call(PLATER_SET_DEBUGMODE, mode); }
    void getCurrentSignalInformation(ProgramSignalInfo& info) override {
        info = call<ProgramSignalInfo>(DVB_GET_CURRENT_SIGNAL_INFORMATION);
    }

    bool getNitFrequencyByDtvRegion(int32_t eRegion, uint32_t& u32NITFreq, uint32_t& u32NITFreq2) override {
        Parcel reply;
        send(DVB_GET_NIT_FREQ_BY_DTV_REGION, reply, eRegion);
        // Both frequencies come before the result. A reply holding 474000, 482000 and true sets
        // the two references in that order and returns true; reading the bool first would shift
        // all three.
        u32NITFreq = read<uint32_t>(reply);
        u32NITFreq2 = read<uint32_t>(reply);
        return read<bool>(reply);
    }

    int32_t getChinaDvbcRegion() override { return call<int32_t>(DVB_GET_CHINA_DVBC_REGION); }
    void setChinaDvbcRegion(int32_t eRegion) override { call(DVB_SET_CHINA_DVBC_REGION, eRegion); }
    uint16_t getAntennaType() override { return call<uint16_t>(ISDB_GET_ANTENNA_TYPE); }
    bool autostartApplication() override { return call<bool>(ISDB_AUTO_START_APPLICATION); }
    // Both identifiers keep their full 64 bits, the application's aid ahead of oid.
    bool startApplication(int64_t aid, int64_t oid) override { return call<bool>(ISDB_START_APPLICATION, aid, oid); }
    bool stopApplication() override { return call<bool>(ISDB_STOP_APPLICATION); }
    bool enableGinga() override { return call<bool>(ISDB_ENABLE_GINGA); }
    bool disableGigna() override { return call<bool>(ISDB_DISABLE_GINGA); }
    bool isGingaEnabled() override { return call<bool>(ISDB_IS_GINGA_ENABLED); }
    bool isGingaRunning() override { return call<bool>(ISDB_IS_GINGA_RUNNING); }
    // Key codes and source types go as Int64 with a zero high word.
    bool processKey(uint32_t keycode, bool bPressed) override {
        // Without the cast the argument would be passed as a 32-bit value. Widening from an
        // unsigned type adds zeros and no sign bits: 0x80000001 becomes 0x0000000080000001.
        return call<bool>(ISDB_PROCESS_KEY, uint64_t(keycode), bPressed);
    }
    void getGingaApps(const Parcel& request, Parcel* reply) override {
        // The caller has already filled the request and decodes the reply itself; nothing is read
        // from it here. The status from passThrough is dropped, unlike in getRrtInformation.
        passThrough(ISDB_GET_APPLICATION_LIST, request, reply);
    }
    void setCurrentEventStatus(uint32_t EventType, bool Flag) override {
        call(ISDB_SET_CURRENT_EVENT_STATUS, EventType, Flag);
    }
    int32_t getCurrentEventStatus(uint32_t EventType) override {
        return call<int32_t>(ISDB_GET_CURRENT_EVENT_STATUS, EventType);
    }
    bool setVChipGuideline(short RatingType, short Para1, short Para2, short Para3) override {
        // The four shorts are sent in parameter order, and since they share one type the compiler
        // cannot catch a swapped pair.
        return call<bool>(ATSC_SET_VCHIP_GUIDELINE, RatingType, Para1, Para2, Para3);
    }
    void setEasProgressDone() override { call(ATSC_SET_EAS_PROGRESS_DONE); }
    void setEasAudioDesired(bool bOnOff) override { call(ATSC_SET_EAS_AUDIOO_DESIRED, bOnOff); }
    bool getEasProgressSatus() override { return call<bool>(ATSC_GET_EAS_PROGRESS_SATUS); }

    bool getEASInProgress(MwAtscEasInfo* stEAS) override {
        Parcel reply;
        send(ATSC_GET_EAS_IN_PROGRESS, reply);
        // The alert is decoded before the result is known, so *stEAS is written to even when the
        // method returns false. The pointer must not be null, and the caller should check the
        // return value before using the record.
        readRecord(reply, *stEAS);
        return read<bool>(reply);
    }

    bool getCurrentVChipBlockStatus(bool* IsLock) override {
        Parcel reply;
        send(ATSC_GET_VCHIP_BLOCK_STATUS, reply);
        *IsLock = read<bool>(reply);
        // Two bools follow each other, the lock state and then the result. A reply of true, false
        // therefore sets *IsLock to true and returns false; swapping the reads would exchange
        // their meaning without any type error.
        return read<bool>(reply);
    }

    bool enterPassToUnlockUnratedByUser(bool bEn) override {
        return call<bool>(ATSC_ENTER_PASS_TO_UNLOCK_UNRATED_BY_USER, bEn);
    }
    bool enterPassToUnlockByUser(bool bEn) override { return call<bool>(ATSC_ENTER_PASS_TO_UNLOCK_BY_USER, bEn); }
    String8 getCurrentRatingInformation() override { return call<String8>(ATSC_GET_CURRNET_RATING_INFORMATION); }
    bool setAudioMute(uint8_t eAudioMuteType, uint32_t eHwapiSrcType) override {
        // Only the source type is widened to 64 bits; the mute type stays a single byte value
        // ahead of it.
        return call<bool>(ATSC_SET_AUDIO_MUTE, eAudioMuteType, uint64_t(eHwapiSrcType));
    }
    status_t getRrtInformation(const Parcel& request, Parcel* reply) override {
        // The transaction status goes back to the caller, who needs it to decide whether the reply
        // parcel is worth decoding.
        return passThrough(ATSC_GET_RRT_INFORMATION, request, reply);
    }
    // The setter uses an ATSC command code while getAntennaType uses an ISDB one, so the two are
    // separate commands and not a get and set form of one code.
    void setAntennaType(const uint16_t eAntennaType) override { call(ATSC_SET_ANTENNATYPE, eAntennaType); }

    bool getDTVDemodVersion(Dtv_Demod_Type eDemodType, Dtv_Demod_Version* tDemodVersion) override {
        // The helper takes the output record ahead of the request arguments, so eDemodType is the
        // only value sent, although it comes last in this call.
        return readRawThenResult(DTV_GET_DEMOD_VERSION, *tDemodVersion, eDemodType);
    }
    bool GetDemodDVBTInfo(Dtv_Demod_DVBT_info* pstDtvDemodDvbtInfo) override {
        return readRawThenResult(DTV_GET_DEMOD_DVBT_INFO, *pstDtvDemodDvbtInfo);
    }
    bool GetDemodDVBCInfo(Dtv_Demod_DVBC_info* pstDtvDemodDvbcInfo) override {
        return readRawThenResult(DTV_GET_DEMOD_DVBC_INFO, *pstDtvDemodDvbcInfo);
    }

    bool setAutoSync(bool bSync) override { return call<bool>(TVPLAYER_SET_AUTO_SYNC, bSync); }

    // The caller's buffer holds at least kLogoDataSize bytes.
    bool getLogoData(uint8_t* u8Data, uint32_t& u32imageWidth, uint32_t& u32imageHeight) override {
        Parcel reply;
        send(ISDB_GET_DTV_LOGO_DATA, reply);
        // The amount copied is fixed and does not depend on the image size. Width and height only
        // follow later in the reply, so they cannot limit this copy, and a buffer sized from them
        // could be too small.
        reply.read(u8Data, kLogoDataSize);
        u32imageWidth = read<uint32_t>(reply);
        u32imageHeight = read<uint32_t>(reply);
        // The result is last, which means the buffer and both dimensions may already have been
        // touched when false is returned.
        return read<bool>(reply);
    }

    status_t getVChipRatingInfo(const Parcel& request, Parcel* reply) override {
        // As with the other forwarded requests, the layout of both parcels is a matter between the
        // caller and the service.
        return passThrough(ATSC_GET_VCHIP_RATING, request, reply);
    }
    int32_t getCurrentSatelliteCount() override { return call<int32_t>(DVBS_GET_CURRENT_SATELLITE_COUNT); }
    bool getSatelliteInfo(const int index, Dtv_DVBS_Satellite_Info& info) override {
        // The index is sent as the request's only argument; the record is purely an output, and
        // its old contents do not reach the service.
        return readRecordThenResult(DVBS_GET_SATELLITE_INFO, info, index);
    }
    int32_t getCurrentSatelliteNumber() override { return call<int32_t>(DVBS_GET_CURRENT_SATELLITE_NUMBER); }
    bool setCurrentSatelliteNumber(int32_t satelliteNumber) override {
        return call<bool>(DVBS_SET_CURRENT_SATELLITE_NUMBER, satelliteNumber);
    }
    int32_t getTransponderCount(int32_t satelliteNumber) override {
        return call<int32_t>(DVBS_GET_TRANSPONDER_COUNT, satelliteNumber);
    }
    int32_t getCurrentTransponderNumber() override { return call<int32_t>(DVBS_GET_CURRENT_TRANSPONDER_NUMBER); }
    bool setCurrentTransponderNumber(int32_t transponderNumber) override {
        return call<bool>(DVBS_SET_CURRENT_TRANSPONDER_NUMBER, transponderNumber);
    }
    bool getTransponderInfo(const int satelliteNumber, const int transponderNumber,
                            Dtv_DVBS_Transponder_Info& info) override {
        return readRecordThenResult(DVBS_GET_TRANSPONDER_INFO, info, satelliteNumber, transponderNumber);
    }
    bool updateSatelliteInfo(const int satelliteNumber, Dtv_DVBS_Satellite_Info& info) override {
        // Although info is a non-const reference, only a bool is read from the reply, so values
        // adjusted by the service do not come back. A caller that wants them has to ask with
        // getSatelliteInfo afterwards.
        return call<bool>(DVBS_UPDATE_SATELLITE_INFO, satelliteNumber, info);
    }
    bool updateTransponderInfo(const int satelliteNumber, const int transponderNumber,
                               Dtv_DVBS_Transponder_Info& info) override {
        // Satellite number, transponder number and record go in this order, with the record last,
        // so the two leading integers select the entry to change.
        return call<bool>(DVBS_UPDATE_TRANSPONDER_INFO, satelliteNumber, transponderNumber, info);
    }
    // No number is sent, and the reply yields only a bool, so the caller does not learn from this
    // call under which number the satellite was stored.
    bool addSatelliteInfo(Dtv_DVBS_Satellite_Info& info) override { return call<bool>(DVBS_ADD_SATELLITE_INFO, info); }
    bool addTransponderInfo(const int satelliteNumber, Dtv_DVBS_Transponder_Info& info) override {
        return call<bool>(DVBS_ADD_TRANSPONDER_INFO, satelliteNumber, info);
    }
    bool deleteSatelliteInfo(int32_t satelliteNumber) override {
        return call<bool>(DVBS_DELETE_SATELLITE_INFO, satelliteNumber);
    }
    bool deleteTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber) override {
        // The satellite comes first: arguments 2 and 5 name transponder 5 of satellite 2, and
        // reversing them would name a different entry.
        return call<bool>(DVBS_DELETE_TRANSPONDER_INFO, satelliteNumber, transponderNumber);
    }
    bool verifySlotFrequency() override { return call<bool>(DVBS_VERIFY_SLOT_FREQUENCY); }
    bool setDishLNBPowerMode(int32_t mode) override { return call<bool>(DVBS_SET_DISH_LNB_POWER_MODE, mode); }
    bool setDish22KMode(int32_t mode) override { return call<bool>(DVBS_SET_DISH_22K_MODE, mode); }
    bool setDishToneburstMode(int32_t mode) override { return call<bool>(DVBS_SET_DISH_TONEBURST_MODE, mode); }
    bool setDiSEqCSwitchPort(uint8_t port, uint8_t unCommited) override {
        return call<bool>(DVBS_SET_DISEQC_SWITCHPORT, port, unCommited);
    }
    bool sendDiSEqCMotorCommand(int32_t command) override { return call<bool>(DVBS_SEND_DISEQC_MOTOR_CMD, command); }
    int32_t getUserLocationCount() override { return call<int32_t>(DVBS_GET_USER_LOCATION_COUNT); }
    bool getUserLocationInfo(const int locationNumber, Dtv_DVBS_Location_Info& info) override {
        return readRecordThenResult(DVBS_GET_USER_LOCATION_INFO, info, locationNumber);
    }
    bool isHbbTVEnabled() override { return call<bool>(DVB_IS_HBBTV_ENABLED); }
    bool isAnyHbbTVApplicationRunning() override { return call<bool>(DVB_IS_ANY_HBBTV_APP_RUNNING); }
    // The key code is widened in the same way as in processKey, but no pressed flag goes with it.
    bool hbbtvKeyHandler(uint32_t keycode) override { return call<bool>(DVB_HBBTV_KEY_HANDLER, uint64_t(keycode)); }
    void setCookiesEnabledAttribute() override { call(DVB_SET_COOKIES_ENABLED_ATTRIBUTE); }
    uint8_t getHdmiColorSpace() override { return call<uint8_t>(TVPLAYER_GET_HDMI_COLOR_SPACE); }
    void SetUserModeInterchange(uint8_t mode) override { call(TVPLAYER_SET_USER_MODE_INTERCHANGE, mode); }

    // The one reply with the result before the out-values.
    bool getSignalStatus(uint8_t win, uint8_t* status, uint16_t* hres, uint16_t* vres, uint16_t* framerate,
                         uint8_t* mode, uint8_t* interlace) override {
        Parcel reply;
        // The six output values are also inputs: their current contents follow win in the request.
        // All six pointers must therefore be valid and their targets initialized before the call.
        send(GET_SIGNAL_STATUS, reply, win, *status, *hres, *vres, *framerate, *mode, *interlace);
        // The result is kept in a local because the six values behind it still have to be read, in
        // the same order in which they were sent.
        const bool result = read<bool>(reply);
        *status = read<uint8_t>(reply);
        *hres = read<uint16_t>(reply);
        *vres = read<uint16_t>(reply);
        *framerate = read<uint16_t>(reply);
        *mode = read<uint8_t>(reply);
        *interlace = read<uint8_t>(reply);
        return result;
    }

    uint32_t getSaved3DFormat() override { return call<uint32_t>(GET_SAVED_3D_FORMAT); }
    uint16_t CH_ThirdApi_prepare() override { return call<uint16_t>(CH_THIRDAPI_PREPARE); }
    uint16_t CH_ThirdApi_release() override { return call<uint16_t>(CH_THIRDAPI_RELEASE); }
    uint16_t CH_ThirdApi_stop() override { return call<uint16_t>(CH_THIRDAPI_STOP); }
    uint16_t CH_ThirdApi_isPlaying() override { return call<uint16_t>(CH_THIRDAPI_ISPLAYERING); }
    uint16_t CH_ThirdApi_play(uint16_t channelIndex) override { return call<uint16_t>(CH_THIRDAPI_PLAY, channelIndex); }
    uint16_t CH_ThirdApi_getPlayerStatus() override { return call<uint16_t>(CH_THIRDAPI_GET_PLAYER_STATUS); }

    void CH_ThirdApi_getTunerStatus(uint32_t* miSignalLevel, uint32_t* miSignalQuality, uint8_t* mbLock) override {
        Parcel reply;
        // The three values are sent as they stand and then overwritten from the reply, so the
        // caller must initialize them. There is no result to read, which leaves the caller without
        // a success flag.
        send(CH_THIRDAPI_GET_TUNER_STATUS, reply, *miSignalLevel, *miSignalQuality, *mbLock);
        *miSignalLevel = read<uint32_t>(reply);
        *miSignalQuality = read<uint32_t>(reply);
        *mbLock = read<uint8_t>(reply);
    }

    bool SetSameChannelSaveFlag(uint32_t u32SelectType) override {
        return call<bool>(DTV_SAMECHANEL_SAVE_FLG, u32SelectType);
    }

private:
    // A get row of the satellite group: the record, then the result.
    template <typename RECORD, typename... A>
    bool readRecordThenResult(uint32_t code, RECORD& record, const A&... args) {
        // Arguments are sent in the order given, and the record is not among them. For
        // getTransponderInfo with 2 and 5, the request carries 2 and 5, and the reply gives a
        // transponder record followed by the bool.
        Parcel reply;
        send(code, reply, args...);
        // The type of RECORD selects the matching readRecord overload. It must consume exactly the
        // fields the service wrote, or the bool below is taken from the wrong position.
        readRecord(reply, record);
        return read<bool>(reply);
    }

    // A raw report, then the result; an empty reply leaves the caller's record as it was.
    template <typename RECORD, typename... A>
    bool readRawThenResult(uint32_t code, RECORD& record, const A&... args) {
        Parcel reply;
        send(code, reply, args...);
        // The record arrives as one block of memory and not field by field, so its size and layout
        // must be the same on both sides. The result is read from just behind that block.
        readRaw(reply, record);
        return read<bool>(reply);
    }
};

// Defines the interface descriptor and asInterface, which returns a local implementation if the
// binder has one and otherwise wraps it in a proxy. The macro forms the class name by putting Bp
// before PlayerImpl, so renaming BpPlayerImpl breaks it, and the descriptor string must equal the
// one the service checks.
IMPLEMENT_META_INTERFACE(PlayerImpl, "koral.IPlayerImpl")

}  // namespace android
