/*
 * Gives each operation of the player service a Binder transaction code and a virtual method. A
 * request reaches BnPlayerImpl::onTransact with its code and a data parcel; the service's own
 * class supplies the virtual methods that do the work, and results go back in the reply parcel.
 * The private handlers are for requests whose records, arrays or output parameters need more than
 * a plain argument and result. Parcels carry no field names, so client and service must agree on
 * every code and on the order and width of the values.
 */
#ifndef PLAYERIMPL_IPLAYERIMPL_H
#define PLAYERIMPL_IPLAYERIMPL_H

#include <stdint.h>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <utils/String8.h>

#include <playerimpl/DemodTypes.h>
#include <playerimpl/DvbsTypes.h>
#include <playerimpl/EasTypes.h>
#include <playerimpl/PlayerImplTypes.h>
#include <serviceclient/Stub.h>

namespace android {

// The player service's requests.
class IPlayerImpl : public IInterface {
public:
    // Declares the interface descriptor, asInterface(), the constructor and the virtual
    // destructor. It needs a matching IMPLEMENT_META_INTERFACE in exactly one source file, or the
    // link fails.
    DECLARE_META_INTERFACE(PlayerImpl)

    enum {
        // FIRST_CALL_TRANSACTION is 1, so the explicit numbers below carry on from it without a
        // gap. The numbers are the protocol: changing one makes a client built earlier reach a
        // different operation.
        DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
        TVPLAYER_AUTO_TUNE = 2,
        TVPLAYER_CLOSE_TTX = 3,
        TVPLAYER_FINISH_CC = 4,
        TVPLAYER_GET_ASPECT_RATIO = 5,
        TVPLAYER_GET_PHASE_RANGE = 6,
        TVPLAYER_GET_VIDEO_INFO = 7,
        TVPLAYER_GET_VIDEO_STANDARD = 8,
        TVPLAYER_GET_VIDEO_STANDARD_DETECTSTATE = 9,
        TVPLAYER_IS_CC_EXIST = 10,
        TVPLAYER_IS_HDMI_MODE = 11,
        TVPLAYER_IS_SIGNAL_STABLE = 12,
        TVPLAYER_IS_TTX_CHANNEL = 13,
        TVPLAYER_IS_TTX_CLOCK_ENABLE = 14,
        TVPLAYER_IS_TTX_DISPLAYED = 15,
        TVPLAYER_IS_TTX_SUBTITLE_CHANNEL = 16,
        TVPLAYER_OPEN_TTX = 17,
        TVPLAYER_SEND_TTX_COMMAND = 18,
        TVPLAYER_SET_H_POSITION = 19,
        TVPLAYER_SET_PHASE = 20,
        TVPLAYER_SET_SIZE = 21,
        TVPLAYER_SET_V_POSITION = 22,
        TVPLAYER_START_NORMAL_CC = 23,
        TVPLAYER_SETMIRROR = 24,
        TVPLAYER_DISABLEAUTOSCARTOUT = 25,
        TVPLAYER_ENABLEAUTOSCARTOUT = 26,
        // Reserved entries (27, 42 to 45, 47 and 48) keep their numbers taken. Removing one is
        // harmless to the others because each value is explicit, but giving its number a new
        // meaning is not.
        TVPLAYER_GENERATEMVOPTIMING = 27,  // reserved
        TVPLAYER_SEND_MHEG5_CMD = 28,
        TVPLAYER_SEND_MHEG5_ICS_CMD = 29,
        TVPLAYER_INITOFFINEDRIVER = 30,
        TVPLAYER_DETECTINPUTSOURCE = 31,
        TVPLAYER_SETHDMIGPIO = 32,
        ATV_DISABLE_AFT = 33,
        ATV_ENABLE_AFT = 34,
        ATV_INIT_ATV_VIF = 35,
        ATV_IS_AFT_ENABLE = 36,
        ATV_SAVE_PROG = 37,
        ATV_SET_CHANNEL_CHANGE_FREEZE_IMAGE = 38,
        ATV_START_AUTO_STANDARD_DETECTION = 39,
        ATV_FORCE_VIDEO_STANDARD = 40,
        DTV_GET_AUDIO_INFO = 41,
        DTV_GET_CHANNEL_MANAGER = 42,  // reserved
        DTV_GET_CI_MANAGER = 43,       // reserved
        DTV_GET_EPG_MANAGER = 44,      // reserved
        DTV_GET_OSD_MANAGER = 45,      // reserved
        DTV_GET_RF_INFO = 46,
        DTV_GET_SCAN_MANAGER = 47,      // reserved
        DTV_GET_SUBTITLE_MANAGER = 48,  // reserved
        DTV_PLAY_CURRENT_PROGRAM = 49,
        DTV_SET_MANUALTUNE_BY_FREQ = 50,
        DTV_SET_MANUALTUNE_BY_RF = 51,
        DTV_SWITCH_AUDIO_TRACK = 52,
        DTV_SET_AUDIO_MODE = 53,
        DVB_GET_CURRENT_MUXINFO = 54,
        DVB_GET_DTV_ROUNTCOUNT = 55,
        DVB_MUXINFO_BY_PROGRAMNUMBER = 56,
        DVB_SET_DTV_ROUNTE = 57,
        DVB_SET_FAVORITE_REGION = 58,
        DVB_SWITCH_DTV_ROUNTE = 59,
        DVB_UNLOCK_CHANNEL = 60,
        DVB_GET_COUNTRYCODE = 61,
        DVB_SET_COUNTRY = 62,
        DVB_SET_PARENTAL = 63,
        DVB_GET_LANGUAGECODE = 64,
        DVB_ENABLE_AUTOCLOCK = 65,
        DVB_DISABLE_AUTOCLOCK = 66,
        DVB_SET_TIMEZONE = 67,
        TVPLAYER_GETMHEG5PFGCONTENT = 68,
        PLATER_SET_DEBUGMODE = 69,
        DVB_GET_CURRENT_SIGNAL_INFORMATION = 70,
        DVB_GET_NIT_FREQ_BY_DTV_REGION = 71,
        DVB_GET_CHINA_DVBC_REGION = 72,
        DVB_SET_CHINA_DVBC_REGION = 73,
        ISDB_AUTO_START_APPLICATION = 74,
        ISDB_START_APPLICATION = 75,
        ISDB_STOP_APPLICATION = 76,
        ISDB_ENABLE_GINGA = 77,
        ISDB_DISABLE_GINGA = 78,
        ISDB_IS_GINGA_ENABLED = 79,
        ISDB_IS_GINGA_RUNNING = 80,
        ISDB_PROCESS_KEY = 81,
        ATSC_SET_VCHIP_GUIDELINE = 82,
        ATSC_GET_VCHIP_BLOCK_STATUS = 83,
        ATSC_ENTER_PASS_TO_UNLOCK_UNRATED_BY_USER = 84,
        ATSC_GET_CURRNET_RATING_INFORMATION = 85,
        ATSC_SET_AUDIO_MUTE = 86,
        ATSC_ENTER_PASS_TO_UNLOCK_BY_USER = 87,
        ATSC_GET_RRT_INFORMATION = 88,
        ATSC_SET_ANTENNATYPE = 89,
        DTV_GET_DEMOD_VERSION = 90,
        ISDB_GET_ANTENNA_TYPE = 91,
        TVPLAYER_SET_CC_MODE = 92,
        TVPLAYER_GET_CC_MODE = 93,
        TVPLAYER_OPEN_PAT = 94,
        TVPLAYER_GET_STATUS = 95,
        TVPLAYER_EXIT_PREVIEW_CC = 96,
        TVPLAYER_CREAT_PREVIEW_CC_WINDOW = 97,
        TVPLAYER_DRAW_PREVIEW_CC = 98,
        TVPLAYER_SET_AUTO_SYNC = 99,
        TVPLAYER_GET_AIRCHANNEL_TYPE = 100,
        ISDB_GET_APPLICATION_LIST = 101,
        ISDB_SET_CURRENT_EVENT_STATUS = 102,
        ISDB_GET_CURRENT_EVENT_STATUS = 103,
        DTV_GET_DEMOD_DVBT_INFO = 104,
        DTV_GET_DEMOD_DVBC_INFO = 105,
        ISDB_GET_DTV_LOGO_DATA = 106,
        ATSC_GET_VCHIP_RATING = 107,
        ATSC_SET_EAS_PROGRESS_DONE = 108,
        ATSC_GET_EAS_PROGRESS_SATUS = 109,
        ATSC_SET_EAS_AUDIOO_DESIRED = 110,
        ATSC_GET_EAS_IN_PROGRESS = 111,
        DTV_CHANGE_MANUALSCAN_RF = 112,
        TVPLAYER_SEND_MHEG5_IS_MHEG5_RUNNING = 113,
        DVBS_GET_CURRENT_SATELLITE_COUNT = 114,
        DVBS_GET_SATELLITE_INFO = 115,
        DVBS_GET_CURRENT_SATELLITE_NUMBER = 116,
        DVBS_SET_CURRENT_SATELLITE_NUMBER = 117,
        DVBS_GET_TRANSPONDER_COUNT = 118,
        DVBS_GET_CURRENT_TRANSPONDER_NUMBER = 119,
        DVBS_SET_CURRENT_TRANSPONDER_NUMBER = 120,
        DVBS_GET_TRANSPONDER_INFO = 121,
        DVBS_UPDATE_SATELLITE_INFO = 122,
        DVBS_UPDATE_TRANSPONDER_INFO = 123,
        DVBS_ADD_SATELLITE_INFO = 124,
        DVBS_ADD_TRANSPONDER_INFO = 125,
        DVBS_DELETE_SATELLITE_INFO = 126,
        DVBS_DELETE_TRANSPONDER_INFO = 127,
        DVBS_VERIFY_SLOT_FREQUENCY = 128,
        DVBS_SET_DISH_LNB_POWER_MODE = 129,
        DVBS_SET_DISH_22K_MODE = 130,
        DVBS_SET_DISH_TONEBURST_MODE = 131,
        DVBS_SET_DISEQC_SWITCHPORT = 132,
        DVBS_SEND_DISEQC_MOTOR_CMD = 133,
        DVBS_GET_USER_LOCATION_COUNT = 134,
        DVBS_GET_USER_LOCATION_INFO = 135,
        DVB_IS_HBBTV_ENABLED = 136,
        DVB_IS_ANY_HBBTV_APP_RUNNING = 137,
        DVB_HBBTV_KEY_HANDLER = 138,
        DVB_SET_COOKIES_ENABLED_ATTRIBUTE = 139,
        TVPLAYER_GET_HDMI_COLOR_SPACE = 140,
        TVPLAYER_SET_USER_MODE_INTERCHANGE = 141,
        GET_SIGNAL_STATUS = 142,
        GET_SAVED_3D_FORMAT = 143,
        CH_THIRDAPI_PREPARE = 144,
        CH_THIRDAPI_RELEASE = 145,
        CH_THIRDAPI_STOP = 146,
        CH_THIRDAPI_ISPLAYERING = 147,
        CH_THIRDAPI_PLAY = 148,
        CH_THIRDAPI_GET_PLAYER_STATUS = 149,
        CH_THIRDAPI_GET_TUNER_STATUS = 150,
        // The highest code in use, so a new request can take 152 without touching an existing one.
        DTV_SAMECHANEL_SAVE_FLG = 151,
    };

    // setHDMIGPIO always carries this many values.
    static constexpr int kHdmiGpioCount = 4;
    // getLogoData's buffer: exactly this many bytes travel.
    static constexpr size_t kLogoDataSize = 2593;

    // The order of these virtual methods is a second contract beside the codes. A service in
    // another program is compiled against this vtable, so inserting or moving a method calls for
    // rebuilding that service, while a new pure virtual also has to be implemented there. The
    // order doesn't follow the codes: openPAT stands next to sendTeletextCommand, yet
    // TVPLAYER_OPEN_PAT is 94.
    virtual void disconnect() = 0;
    virtual bool startPcModeAtuoTune() = 0;
    virtual bool closeTeletext() = 0;
    virtual bool stopCc() = 0;
    // Returns nothing, so a caller can't learn of a failure from the call itself. The same holds
    // for the other void methods that fill a reference.
    virtual void getAspectRatio(VideoArcInfo& info) = 0;
    virtual int32_t getPhaseRange() = 0;
    virtual void getVideoInfo(VideoInfo& infoOut) = 0;
    virtual int32_t getVideoStandard() = 0;
    virtual int32_t getVideoStandardDetectionState() = 0;
    virtual bool doesCcExist() = 0;
    virtual bool isHdmiMode() = 0;
    virtual bool isSignalStable() = 0;
    virtual bool hasTeletextSignal() = 0;
    virtual bool hasTeletextClockSignal() = 0;
    virtual bool isTeletextDisplayed() = 0;
    virtual bool isTeletextSubtitleChannel() = 0;
    virtual bool openTeletext(int32_t eMode) = 0;
    virtual bool sendTeletextCommand(int32_t eCmd) = 0;
    virtual bool openPAT(int32_t eCmd) = 0;
    virtual bool setHPosition(int32_t hPosition) = 0;
    virtual bool setPhase(int32_t adcPhase) = 0;
    virtual bool setSize(int32_t hTotalSize) = 0;
    virtual bool setVPosition(int32_t vPosition) = 0;
    virtual bool startCc() = 0;
    virtual bool setMirror(bool enable) = 0;
    virtual bool disableAutoScartOut() = 0;
    virtual bool enableAutoScartOut() = 0;
    virtual bool sendMheg5Command(int16_t cmd) = 0;
    virtual bool sendMheg5IcsCommand(int32_t cmd, int16_t type) = 0;
    virtual bool isMheg5Running() = 0;
    virtual void initOfflineDetection() = 0;
    virtual bool detectInputSource(int32_t enInputSource) = 0;
    // The pointer carries no length: it must lead to kHdmiGpioCount int32_t values, that is 4 * 4
    // = 16 bytes, although the parameter's name suggests 16-bit ones.
    virtual bool setHDMIGPIO(int32_t* u16GPIO) = 0;
    virtual void setCcMode(uint8_t u8mode) = 0;
    virtual uint8_t getCcMode() = 0;
    // Implementing this is not enough to answer remote callers: TVPLAYER_GET_AIRCHANNEL_TYPE is
    // 100, one of the codes without a case in BnPlayerImpl.
    virtual uint8_t getAirChannelType() = 0;
    virtual uint32_t getStatus(uint32_t selector) = 0;
    virtual bool exitPreviewCC() = 0;
    virtual bool createPreviewCCWindow() = 0;
    virtual bool drawPreviewCC(DTV_CaptionSettingOption_Type* pccOpt) = 0;
    virtual bool disableAft() = 0;
    virtual bool enableAft() = 0;
    virtual void initAtvVif() = 0;
    virtual bool isAftEnabled() = 0;
    virtual bool saveAtvProgram(int32_t currentProgramNo) = 0;
    virtual void setChannelChangeFreezeMode(bool isFreezeImage) = 0;
    virtual void StartAutoStandardDetection() = 0;
    virtual void ForceVideoStandard(int32_t eVideoStandardType) = 0;
    virtual void getAudioInfo(DtvAudioInfo& audioInfoOut) = 0;
    virtual void getRfInfo(int rfSignalInfoType, int rfChNo, RfInfo& rfInfoOut) = 0;
    virtual bool playCurrentProgram() = 0;
    virtual bool setManualTuneByFreq(int frequencyKHz) = 0;
    // Takes a short while changeManualScanRF takes an int. A value above 32767 doesn't survive the
    // narrowing: 40000 becomes -25536.
    virtual bool setManualTuneByRf(short rfNo) = 0;
    virtual bool changeManualScanRF(int rfNo) = 0;
    virtual void switchAudioTrack(int track) = 0;
    virtual bool setAudioMode(int32_t mode) = 0;
    virtual void getCurrentMuxInfo(DvbMuxInfo& DMuxInfo) = 0;
    virtual int getDtvRouteCount() = 0;
    // The service type is a short between an int and the output record, so this doesn't fit the
    // one-argument shape of onOutRecord and has a handler of its own.
    virtual void getMuxInfoByProgramNumber(int no, short serviceType, DvbMuxInfo& DMuxInfo) = 0;
    virtual void setDtvRoute(short dtvRoute) = 0;
    virtual void setFavoriteRegion(int regionIndex) = 0;
    virtual bool switchDtvRoute(short dtvRoute) = 0;
    virtual bool unlockChannel() = 0;
    virtual void getCountryCode(String8& codeOut) = 0;
    virtual bool setCountry(int32_t enCountry) = 0;
    virtual void setParental(int8_t u8ParentalRating) = 0;
    virtual void getLanguageCode(String8& codeOut) = 0;
    virtual void enableAutoClock() = 0;
    virtual void disableAutoClock() = 0;
    virtual void getMheg5PfgContent(String8& pstUIContentOut) = 0;
    virtual void setTimeZone(int32_t timezone) = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual void getCurrentSignalInformation(ProgramSignalInfo& info) = 0;
    // Three results come back: the bool and the two frequencies. The references should be given a
    // value even when the answer is false, since a caller may pass uninitialised variables.
    virtual bool getNitFrequencyByDtvRegion(int32_t eRegion, uint32_t& u32NITFreq, uint32_t& u32NITFreq2) = 0;
    virtual int32_t getChinaDvbcRegion() = 0;
    virtual void setChinaDvbcRegion(int32_t eRegion) = 0;
    virtual uint16_t getAntennaType() = 0;
    virtual bool autostartApplication() = 0;
    // Both ids are 64 bits wide, so they take twice the parcel space of the int32_t arguments used
    // elsewhere. Reading either as an Int32 would shift everything after it.
    virtual bool startApplication(int64_t aid, int64_t oid) = 0;
    virtual bool stopApplication() = 0;
    virtual bool enableGinga() = 0;
    virtual bool disableGigna() = 0;
    virtual bool isGingaEnabled() = 0;
    virtual bool isGingaRunning() = 0;
    virtual bool processKey(uint32_t keycode, bool bPressed) = 0;
    // Works on the parcels directly, so the implementation itself reads the arguments and writes
    // the answer, and no type here describes their layout. Being void, it can't report a failure
    // through its return value, unlike getRrtInformation and getVChipRatingInfo, which return a
    // status_t.
    virtual void getGingaApps(const Parcel& request, Parcel* reply) = 0;
    virtual void setCurrentEventStatus(uint32_t EventType, bool Flag) = 0;
    virtual int32_t getCurrentEventStatus(uint32_t EventType) = 0;
    virtual bool setVChipGuideline(short RatingType, short Para1, short Para2, short Para3) = 0;
    virtual void setEasProgressDone() = 0;
    virtual void setEasAudioDesired(bool bOnOff) = 0;
    virtual bool getEasProgressSatus() = 0;
    virtual bool getEASInProgress(MwAtscEasInfo* stEAS) = 0;
    // There are two separate bools: the return value and the one stored through IsLock. Mixing
    // them up compiles without a warning.
    virtual bool getCurrentVChipBlockStatus(bool* IsLock) = 0;
    virtual bool enterPassToUnlockUnratedByUser(bool bEn) = 0;
    virtual bool enterPassToUnlockByUser(bool bEn) = 0;
    // Returns the text by value, whereas getCountryCode and getLanguageCode fill a reference. The
    // pointer type that onOutRecord accepts therefore rules this method out.
    virtual String8 getCurrentRatingInformation() = 0;
    virtual bool setAudioMute(uint8_t eAudioMuteType, uint32_t eHwapiSrcType) = 0;
    virtual status_t getRrtInformation(const Parcel& request, Parcel* reply) = 0;
    virtual void setAntennaType(const uint16_t eAntennaType) = 0;
    // The type may hold a number that Dtv_Demod_Type doesn't name, so a switch over it needs a
    // default branch.
    virtual bool getDTVDemodVersion(Dtv_Demod_Type eDemodType, Dtv_Demod_Version* tDemodVersion) = 0;
    virtual bool GetDemodDVBTInfo(Dtv_Demod_DVBT_info* pstDtvDemodDvbtInfo) = 0;
    virtual bool GetDemodDVBCInfo(Dtv_Demod_DVBC_info* pstDtvDemodDvbcInfo) = 0;
    virtual bool setAutoSync(bool bSync) = 0;
    // The buffer must have room for kLogoDataSize bytes. The width and height are separate results
    // and don't set the number of bytes that travel. A Parcel rounds a raw block up to a multiple
    // of four, so 2593 bytes written in one go occupy 2596.
    virtual bool getLogoData(uint8_t* u8Data, uint32_t& u32imageWidth, uint32_t& u32imageHeight) = 0;
    virtual status_t getVChipRatingInfo(const Parcel& request, Parcel* reply) = 0;
    virtual int32_t getCurrentSatelliteCount() = 0;
    virtual bool getSatelliteInfo(const int index, Dtv_DVBS_Satellite_Info& info) = 0;
    virtual int32_t getCurrentSatelliteNumber() = 0;
    virtual bool setCurrentSatelliteNumber(int32_t satelliteNumber) = 0;
    virtual int32_t getTransponderCount(int32_t satelliteNumber) = 0;
    virtual int32_t getCurrentTransponderNumber() = 0;
    virtual bool setCurrentTransponderNumber(int32_t transponderNumber) = 0;
    virtual bool getTransponderInfo(const int satelliteNumber, const int transponderNumber,
                                    Dtv_DVBS_Transponder_Info& info) = 0;
    // The record is a non-const reference, just as in getSatelliteInfo, so the signature alone
    // doesn't show whether it is an input or a result.
    virtual bool updateSatelliteInfo(const int satelliteNumber, Dtv_DVBS_Satellite_Info& info) = 0;
    virtual bool updateTransponderInfo(const int satelliteNumber, const int transponderNumber,
                                       Dtv_DVBS_Transponder_Info& info) = 0;
    virtual bool addSatelliteInfo(Dtv_DVBS_Satellite_Info& info) = 0;
    virtual bool addTransponderInfo(const int satelliteNumber, Dtv_DVBS_Transponder_Info& info) = 0;
    virtual bool deleteSatelliteInfo(int32_t satelliteNumber) = 0;
    virtual bool deleteTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber) = 0;
    virtual bool verifySlotFrequency() = 0;
    virtual bool setDishLNBPowerMode(int32_t mode) = 0;
    virtual bool setDish22KMode(int32_t mode) = 0;
    virtual bool setDishToneburstMode(int32_t mode) = 0;
    // Both arguments are uint8_t, so swapping them goes unnoticed by the compiler.
    virtual bool setDiSEqCSwitchPort(uint8_t port, uint8_t unCommited) = 0;
    virtual bool sendDiSEqCMotorCommand(int32_t command) = 0;
    virtual int32_t getUserLocationCount() = 0;
    virtual bool getUserLocationInfo(const int locationNumber, Dtv_DVBS_Location_Info& info) = 0;
    virtual bool isHbbTVEnabled() = 0;
    virtual bool isAnyHbbTVApplicationRunning() = 0;
    virtual bool hbbtvKeyHandler(uint32_t keycode) = 0;
    virtual void setCookiesEnabledAttribute() = 0;
    virtual uint8_t getHdmiColorSpace() = 0;
    virtual void SetUserModeInterchange(uint8_t mode) = 0;
    // Six results come back through pointers beside the bool. Three are 8 bits wide and three are
    // 16, with the widths mixed in the argument list, so follow this order when reading or writing
    // them.
    virtual bool getSignalStatus(uint8_t win, uint8_t* status, uint16_t* hres, uint16_t* vres, uint16_t* framerate,
                                 uint8_t* mode, uint8_t* interlace) = 0;
    virtual uint32_t getSaved3DFormat() = 0;
    virtual uint16_t CH_ThirdApi_prepare() = 0;
    virtual uint16_t CH_ThirdApi_release() = 0;
    virtual uint16_t CH_ThirdApi_stop() = 0;
    virtual uint16_t CH_ThirdApi_isPlaying() = 0;
    virtual uint16_t CH_ThirdApi_play(uint16_t channelIndex) = 0;
    virtual uint16_t CH_ThirdApi_getPlayerStatus() = 0;
    // Unlike the other CH_ThirdApi methods, this one has no return value; its three pointers are
    // the only way to hand anything back.
    virtual void CH_ThirdApi_getTunerStatus(uint32_t* miSignalLevel, uint32_t* miSignalQuality, uint8_t* mbLock) = 0;
    virtual bool SetSameChannelSaveFlag(uint32_t u32SelectType) = 0;
};

// The service's side: a service in another program derives from it and
// implements the operations. Reserved codes, 100, 102 to 105 have no case
// here and reach BBinder::onTransact.
class BnPlayerImpl : public serviceclient::Stub<IPlayerImpl> {
public:
    // Entry point for each incoming request. An override in the service's class must pass codes it
    // doesn't handle on to this one, otherwise the requests handled here go unanswered.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;

private:
    // OUT is deduced from the method pointer: passing &IPlayerImpl::getVideoInfo makes it
    // VideoInfo, and getCountryCode makes it String8. The body isn't in this header, so it has to
    // be visible in the source file that uses it.
    template <typename OUT>
    status_t onOutRecord(const Parcel& data, Parcel* reply, void (IPlayerImpl::*operation)(OUT&));
    // Supplies the array that setHDMIGPIO takes by bare pointer, so its size has to stay tied to
    // kHdmiGpioCount.
    status_t onHdmiGpio(const Parcel& data, Parcel* reply);
    status_t onAudioInfo(const Parcel& data, Parcel* reply);
    status_t onRfInfo(const Parcel& data, Parcel* reply);
    status_t onMuxInfoByProgramNumber(const Parcel& data, Parcel* reply);
    // Serves two requests that both carry one short. The flag picks between switchDtvRoute, which
    // has a bool to send back, and setDtvRoute, which has none.
    status_t onDtvRoute(const Parcel& data, Parcel* reply, bool switching);
    status_t onNitFrequency(const Parcel& data, Parcel* reply);
    // Receives the transaction code, which the other handlers don't, so that it can tell apart the
    // requests that share it.
    status_t onWideKey(uint32_t code, const Parcel& data, Parcel* reply);
    status_t onVChipBlockStatus(const Parcel& data, Parcel* reply);
    status_t onDemodVersion(const Parcel& data, Parcel* reply);
    status_t onDrawPreviewCc(const Parcel& data, Parcel* reply);
    // The buffer for getLogoData belongs to the handler, since a pointer from the client's process
    // would mean nothing here.
    status_t onLogoData(const Parcel& data, Parcel* reply);
    status_t onEasInProgress(const Parcel& data, Parcel* reply);
    // Fits methods with one index and one record, such as getSatelliteInfo and
    // getUserLocationInfo. updateSatelliteInfo and addTransponderInfo have the same signature and
    // would compile too, so check which way the record travels before using it.
    template <typename RECORD>
    status_t onIndexedRecord(const Parcel& data, Parcel* reply, bool (IPlayerImpl::*operation)(const int, RECORD&));
    // getTransponderInfo needs two numbers, a satellite and a transponder, which onIndexedRecord
    // has no place for.
    status_t onTransponderInfo(const Parcel& data, Parcel* reply);
    status_t onSignalStatus(const Parcel& data, Parcel* reply);
    status_t onTunerStatus(const Parcel& data, Parcel* reply);
};

}  // namespace android

#endif
