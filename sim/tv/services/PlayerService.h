// The player: the signal on the current source, the DTV route and country
// of the model, and the scan progress events to every connected client.
#ifndef TVSIM_PLAYERSERVICE_H
#define TVSIM_PLAYERSERVICE_H

#include <playerimpl/IPlayerImplClient.h>
#include <playerimpl/IPlayerImplService.h>

#include "Scans.h"
#include "Service.h"

namespace tvsim {

using android::DTV_CaptionSettingOption_Type;
using android::Dtv_Demod_DVBC_info;
using android::Dtv_Demod_DVBT_info;
using android::Dtv_Demod_Type;
using android::Dtv_Demod_Version;
using android::Dtv_DVBS_Location_Info;
using android::Dtv_DVBS_Satellite_Info;
using android::Dtv_DVBS_Transponder_Info;
using android::DtvAudioInfo;
using android::DvbMuxInfo;
using android::MwAtscEasInfo;
using android::Parcel;
using android::ProgramSignalInfo;
using android::RfInfo;
using android::status_t;
using android::String8;
using android::VideoArcInfo;
using android::VideoInfo;

// Shared by the player connections, which hold it by reference, so it has to outlive them. The
// service id is fixed to kPlayer here; the caller chooses only the TV and whether tracing is on.
// Declaring post(const ScanEvent&) hides the post(const Event&) of the base template, so the
// using-declaration brings that overload back; without it a plain Event could no longer be posted
// through a PlayerContext.
struct PlayerContext : Service<android::IPlayerImplClient> {
    PlayerContext(Tv& tv, bool traced) : Service(tv, kPlayer, traced) {}

    using Service::post;
    // Posts one scan progress event to every connected client.
    void post(const ScanEvent& event);
};

// PlayerEntry::connect makes one of these per call, through the constructor inherited from
// Connection, after adding the client to the context's list. A transaction enters at
// Connection::onTransact, which calls admit(), lets the stub dispatch to an override below and
// then calls finish(), so handlers need not count requests or close the trace. Each signature has
// to match the library's virtual exactly; override turns a mismatch into a compile error instead
// of a new, uncalled method.
class PlayerConnection : public Connection<android::BnPlayerImpl, PlayerContext> {
public:
    using Connection::Connection;

    // Connection::dropClient() exists for this request: it takes mClient off the list that post()
    // walks. The connection object is reference counted, so it lives on while the remote side
    // still holds it.
    void disconnect() override;
    bool isSignalStable() override;
    // Returns a result to the client, while setDtvRoute() takes the same argument and returns
    // nothing. A client that must know whether the route was taken has to use this one or ask
    // again afterwards.
    bool switchDtvRoute(short dtvRoute) override;
    void setDtvRoute(short dtvRoute) override;
    int getDtvRouteCount() override;
    void getCountryCode(String8& codeOut) override;
    // The country goes in as a number but comes out of getCountryCode() as text, so the two values
    // cannot be compared directly.
    bool setCountry(int32_t enCountry) override;

    // Requests the model does not use.
    bool startPcModeAtuoTune() override;
    // Like the rest of this group it still passes through Connection::onTransact, so admit()
    // counts it, and a planned death can fall on it even though the model makes no use of the
    // request.
    bool closeTeletext() override;
    bool stopCc() override;
    void getAspectRatio(VideoArcInfo& info) override;
    int32_t getPhaseRange() override;
    void getVideoInfo(VideoInfo& infoOut) override;
    int32_t getVideoStandard() override;
    int32_t getVideoStandardDetectionState() override;
    bool doesCcExist() override;
    bool isHdmiMode() override;
    bool hasTeletextSignal() override;
    bool hasTeletextClockSignal() override;
    bool isTeletextDisplayed() override;
    bool isTeletextSubtitleChannel() override;
    bool openTeletext(int32_t eMode) override;
    bool sendTeletextCommand(int32_t eCmd) override;
    bool openPAT(int32_t eCmd) override;
    bool setHPosition(int32_t hPosition) override;
    bool setPhase(int32_t adcPhase) override;
    bool setSize(int32_t hTotalSize) override;
    bool setVPosition(int32_t vPosition) override;
    bool startCc() override;
    bool setMirror(bool enable) override;
    bool disableAutoScartOut() override;
    bool enableAutoScartOut() override;
    bool sendMheg5Command(int16_t cmd) override;
    bool sendMheg5IcsCommand(int32_t cmd, int16_t type) override;
    bool isMheg5Running() override;
    void initOfflineDetection() override;
    bool detectInputSource(int32_t enInputSource) override;
    bool setHDMIGPIO(int32_t* u16GPIO) override;
    void setCcMode(uint8_t u8mode) override;
    uint8_t getCcMode() override;
    uint8_t getAirChannelType() override;
    uint32_t getStatus(uint32_t selector) override;
    bool exitPreviewCC() override;
    bool createPreviewCCWindow() override;
    bool drawPreviewCC(DTV_CaptionSettingOption_Type* pccOpt) override;
    bool disableAft() override;
    bool enableAft() override;
    void initAtvVif() override;
    bool isAftEnabled() override;
    bool saveAtvProgram(int32_t currentProgramNo) override;
    void setChannelChangeFreezeMode(bool isFreezeImage) override;
    void StartAutoStandardDetection() override;
    void ForceVideoStandard(int32_t eVideoStandardType) override;
    void getAudioInfo(DtvAudioInfo& audioInfoOut) override;
    void getRfInfo(int rfSignalInfoType, int rfChNo, RfInfo& rfInfoOut) override;
    bool playCurrentProgram() override;
    bool setManualTuneByFreq(int frequencyKHz) override;
    // The channel number is a short here but an int in changeManualScanRF(), so a value such as
    // 40000 fits only the latter. setManualTuneByFreq() takes a frequency instead, and the two
    // kinds of number are not interchangeable.
    bool setManualTuneByRf(short rfNo) override;
    bool changeManualScanRF(int rfNo) override;
    void switchAudioTrack(int track) override;
    bool setAudioMode(int32_t mode) override;
    void getCurrentMuxInfo(DvbMuxInfo& DMuxInfo) override;
    void getMuxInfoByProgramNumber(int no, short serviceType, DvbMuxInfo& DMuxInfo) override;
    void setFavoriteRegion(int regionIndex) override;
    bool unlockChannel() override;
    void setParental(int8_t u8ParentalRating) override;
    void getLanguageCode(String8& codeOut) override;
    void enableAutoClock() override;
    void disableAutoClock() override;
    void getMheg5PfgContent(String8& pstUIContentOut) override;
    void setTimeZone(int32_t timezone) override;
    void setDebugMode(bool mode) override;
    void getCurrentSignalInformation(ProgramSignalInfo& info) override;
    // The bool is the only status; both frequencies travel back through the reference parameters.
    bool getNitFrequencyByDtvRegion(int32_t eRegion, uint32_t& u32NITFreq, uint32_t& u32NITFreq2) override;
    int32_t getChinaDvbcRegion() override;
    void setChinaDvbcRegion(int32_t eRegion) override;
    uint16_t getAntennaType() override;
    bool autostartApplication() override;
    bool startApplication(int64_t aid, int64_t oid) override;
    bool stopApplication() override;
    bool enableGinga() override;
    // The spelling has to stay as it is: it is the name of the library's virtual, and with
    // override a changed name would not compile.
    bool disableGigna() override;
    bool isGingaEnabled() override;
    bool isGingaRunning() override;
    bool processKey(uint32_t keycode, bool bPressed) override;
    // Takes raw Parcels, so the handler itself has to read the request and write the reply in the
    // layout the client expects. Unlike getRrtInformation() and getVChipRatingInfo(), it has no
    // status_t to report a failure with.
    void getGingaApps(const Parcel& request, Parcel* reply) override;
    void setCurrentEventStatus(uint32_t EventType, bool Flag) override;
    int32_t getCurrentEventStatus(uint32_t EventType) override;
    bool setVChipGuideline(short RatingType, short Para1, short Para2, short Para3) override;
    void setEasProgressDone() override;
    void setEasAudioDesired(bool bOnOff) override;
    bool getEasProgressSatus() override;
    bool getEASInProgress(MwAtscEasInfo* stEAS) override;
    bool getCurrentVChipBlockStatus(bool* IsLock) override;
    bool enterPassToUnlockUnratedByUser(bool bEn) override;
    bool enterPassToUnlockByUser(bool bEn) override;
    String8 getCurrentRatingInformation() override;
    bool setAudioMute(uint8_t eAudioMuteType, uint32_t eHwapiSrcType) override;
    status_t getRrtInformation(const Parcel& request, Parcel* reply) override;
    // The const on a by-value parameter is not part of the function's type, so dropping it would
    // still override the same virtual.
    void setAntennaType(const uint16_t eAntennaType) override;
    bool getDTVDemodVersion(Dtv_Demod_Type eDemodType, Dtv_Demod_Version* tDemodVersion) override;
    bool GetDemodDVBTInfo(Dtv_Demod_DVBT_info* pstDtvDemodDvbtInfo) override;
    bool GetDemodDVBCInfo(Dtv_Demod_DVBC_info* pstDtvDemodDvbcInfo) override;
    bool setAutoSync(bool bSync) override;
    // The image bytes go through the pointer and the dimensions through the references. The
    // signature carries no separate buffer length.
    bool getLogoData(uint8_t* u8Data, uint32_t& u32imageWidth, uint32_t& u32imageHeight) override;
    status_t getVChipRatingInfo(const Parcel& request, Parcel* reply) override;
    int32_t getCurrentSatelliteCount() override;
    bool getSatelliteInfo(const int index, Dtv_DVBS_Satellite_Info& info) override;
    int32_t getCurrentSatelliteNumber() override;
    bool setCurrentSatelliteNumber(int32_t satelliteNumber) override;
    int32_t getTransponderCount(int32_t satelliteNumber) override;
    int32_t getCurrentTransponderNumber() override;
    bool setCurrentTransponderNumber(int32_t transponderNumber) override;
    // A transponder is addressed by the pair of satellite number and transponder number, as in the
    // update and delete requests; the transponder number alone does not identify one.
    bool getTransponderInfo(const int satelliteNumber, const int transponderNumber,
                            Dtv_DVBS_Transponder_Info& info) override;
    bool updateSatelliteInfo(const int satelliteNumber, Dtv_DVBS_Satellite_Info& info) override;
    bool updateTransponderInfo(const int satelliteNumber, const int transponderNumber,
                               Dtv_DVBS_Transponder_Info& info) override;
    // The reference is not const although the request hands data in, so the signature lets a
    // handler change the caller's structure. Making it const would stop it matching the virtual.
    bool addSatelliteInfo(Dtv_DVBS_Satellite_Info& info) override;
    bool addTransponderInfo(const int satelliteNumber, Dtv_DVBS_Transponder_Info& info) override;
    bool deleteSatelliteInfo(int32_t satelliteNumber) override;
    bool deleteTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber) override;
    bool verifySlotFrequency() override;
    bool setDishLNBPowerMode(int32_t mode) override;
    bool setDish22KMode(int32_t mode) override;
    bool setDishToneburstMode(int32_t mode) override;
    bool setDiSEqCSwitchPort(uint8_t port, uint8_t unCommited) override;
    bool sendDiSEqCMotorCommand(int32_t command) override;
    int32_t getUserLocationCount() override;
    bool getUserLocationInfo(const int locationNumber, Dtv_DVBS_Location_Info& info) override;
    bool isHbbTVEnabled() override;
    bool isAnyHbbTVApplicationRunning() override;
    bool hbbtvKeyHandler(uint32_t keycode) override;
    void setCookiesEnabledAttribute() override;
    uint8_t getHdmiColorSpace() override;
    void SetUserModeInterchange(uint8_t mode) override;
    // Only win is an input. The six pointers are separate outputs of different widths, 8 bits for
    // status, mode and interlace and 16 bits for the others, so their order matters to a caller.
    bool getSignalStatus(uint8_t win, uint8_t* status, uint16_t* hres, uint16_t* vres, uint16_t* framerate,
                         uint8_t* mode, uint8_t* interlace) override;
    uint32_t getSaved3DFormat() override;
    // This group answers with a uint16_t rather than a bool, so the type does not tell which value
    // means success.
    uint16_t CH_ThirdApi_prepare() override;
    uint16_t CH_ThirdApi_release() override;
    uint16_t CH_ThirdApi_stop() override;
    uint16_t CH_ThirdApi_isPlaying() override;
    uint16_t CH_ThirdApi_play(uint16_t channelIndex) override;
    uint16_t CH_ThirdApi_getPlayerStatus() override;
    void CH_ThirdApi_getTunerStatus(uint32_t* miSignalLevel, uint32_t* miSignalQuality, uint8_t* mbLock) override;
    bool SetSameChannelSaveFlag(uint32_t u32SelectType) override;
};

using PlayerEntry = Entry<android::BnPlayerImplService, android::IPlayerImpl, PlayerConnection>;

}  // namespace tvsim

#endif
