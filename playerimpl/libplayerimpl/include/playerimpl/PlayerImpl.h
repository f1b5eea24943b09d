/*
 * Declares the client-side facade between an application and the player service. Requests go out
 * through the connection held in mPlayerImpl, and events come back to the same object, because it
 * overrides the callbacks of BnPlayerImplClient and passes them on to mListener. Two deaths are
 * watched separately: the facade is the death recipient of its own connection, while a
 * DeathNotifier watches the service entry object. The entry object, its notifier and the mutex are
 * static and so shared by the facades of a process, whereas the connection and the listener belong
 * to one facade.
 */
#ifndef PLAYERIMPL_PLAYERIMPL_H
#define PLAYERIMPL_PLAYERIMPL_H

#include <stdint.h>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

#include <playerimpl/IPlayerImpl.h>
#include <playerimpl/IPlayerImplClient.h>
#include <playerimpl/IPlayerImplService.h>
#include <playerimpl/PlayerImplListener.h>
#include <serviceclient/SharedRef.h>

namespace android {

// The program's way to the player service: one facade per connection. It
// is the client callback object the service posts events to, and the death
// recipient of its own connection. Without a connection every request
// returns its default and sends nothing.
class PlayerImpl : public BnPlayerImplClient, public IBinder::DeathRecipient {
public:
    // Watches the service entry object: its death makes the next lookup start afresh.
    class DeathNotifier : public IBinder::DeathRecipient {
    public:
        DeathNotifier() {}
        ~DeathNotifier() override;
        // Runs without a facade at hand: the notifier holds no pointer to one, so what it can
        // reset is the static lookup state that the facades share. The connection of each facade
        // has its own recipient, PlayerImpl::binderDied.
        void binderDied(const wp<IBinder>& who) override;
    };

    PlayerImpl();
    // Both bases derive virtually from RefBase, so the facade has a single reference count and is
    // destroyed when its last strong reference goes, not by a plain delete. A strong reference
    // that the service holds on the callback binder counts too, and can keep the facade alive
    // after the application has dropped its own.
    ~PlayerImpl() override;

    // Static because the facade is itself the callback object that IPlayerImplService::connect
    // takes as its argument, so it has to exist before there is a connection to store in it. The
    // caller shares ownership through the returned sp.
    static sp<PlayerImpl> connect();
    // The result is a reference to a strong pointer, not a counted copy. A caller that keeps the
    // entry object beyond the immediate call should take its own sp, since a death of the service
    // makes the next lookup start afresh.
    static const sp<IPlayerImplService>& getPlayerImplService();
    // A request that is already running when the field is cleared finishes on its own strong copy
    // of the connection. Requests that start afterwards find none and return their defaults.
    void disconnect();
    status_t setListener(const sp<PlayerImplListener>& listener);

    // Events from the service, forwarded to the listener.
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ChannelNameReady(int32_t ext1, int32_t ext2) override;
    // Here ext1 is an intptr_t because it carries the address of a record, and a 64-bit address
    // would not fit in an int32_t. The type alone does not mark a record event, though: some of
    // the Pvr events below use intptr_t for a plain value.
    void PostEvent_AtvAutoTuning(intptr_t ext1, int32_t ext2) override;
    void PostEvent_ManualTuning(intptr_t ext1, int32_t ext2) override;
    void PostEvent_DtvAutoTuning(intptr_t ext1, int32_t ext2) override;
    void PostEvent_ProgramInfoReady(int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalLock(int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalUnlock(int32_t ext1, int32_t ext2) override;
    void PostEvent_PopupDialog(int32_t ext1, int32_t ext2) override;
    void PostEvent_ScreenSaverMode(int32_t ext1, int32_t ext2) override;
    void PostEvent_CiLoadCredentialFail(int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimerSimulcast(int32_t ext1, int32_t ext2) override;
    void PostEvent_HbbtvStatusMode(int32_t ext1, int32_t ext2) override;
    void PostEvent_Mheg5StatusMode(int32_t ext1, int32_t ext2) override;
    void PostEvent_Mheg5ReturnKey(int32_t ext1, int32_t ext2) override;
    void PostEvent_OadHandler(int32_t ext1, int32_t ext2) override;
    void PostEvent_OadDownload(int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrPlaybackTime(intptr_t ext1, int32_t ext2) override;
    void PostEvent_PvrPlaybackSpeedChange(int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrRecordTime(intptr_t ext1, int32_t ext2) override;
    void PostEvent_PvrRecordSize(intptr_t ext1, int32_t ext2) override;
    void PostEvent_PvrRecordStop(int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrPlaybackStop(int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrPlaybackBegin(int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrTimeshiftBefore(intptr_t ext1, int32_t ext2) override;
    void PostEvent_PvrTimeshiftAfter(intptr_t ext1, int32_t ext2) override;
    void PostEvent_OverRun(int32_t ext1, int32_t ext2) override;
    void PostEvent_UsbRemoved(int32_t ext1, int32_t ext2) override;
    void PostEvent_CiPlusProtection(int32_t ext1, int32_t ext2) override;
    void PostEvent_ParentalControl(int32_t ext1, int32_t ext2) override;
    void PostEvent_AlwaysTimeshiftProgramReady(int32_t ext1, int32_t ext2) override;
    void PostEvent_AlwaysTimeShiftProgramNotReady(int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrCiPlusRetentionLimit(intptr_t ext1, int32_t ext2) override;
    void PostEvent_AutoUpdateScan(int32_t ext1, int32_t ext2) override;
    void PostEvent_TsChange(int32_t ext1, int32_t ext2) override;
    void PostEvent_PopupScanDialogLossSignal(int32_t ext1, int32_t ext2) override;
    void PostEvent_PopupScanDialogNewMultiplex(int32_t ext1, int32_t ext2) override;
    void PostEvent_PopupScanDialogFreqChange(int32_t ext1, int32_t ext2) override;
    void PostEvent_RctPresence(int32_t ext1, int32_t ext2) override;
    void PostEvent_ChangeTtxStatus(int32_t ext1, int32_t ext2) override;
    void PostEvent_PriComponentMissing(int32_t ext1, int32_t ext2) override;
    void PostEvent_AudioModeChange(int32_t ext1, int32_t ext2) override;
    void PostEvent_Mheg5EventHandler(int32_t ext1, int32_t ext2) override;
    void PostEvent_OadTimeOut(int32_t ext1, int32_t ext2) override;
    void PostEvent_GingaStatusMode(int32_t ext1, int32_t ext2) override;
    void PostEvent_HbbtvEvent(intptr_t ext1, int32_t ext2) override;
    void PostEvent_EpgUpdateList(int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisablePip(int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisablePop(int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisableDualView(int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t ext1, int32_t ext2) override;
    void PostEvent_OPRefreshQuery(int32_t ext1, int32_t ext2) override;
    void PostEvent_OPServiceList(int32_t ext1, int32_t ext2) override;
    void PostEvent_ExitOPServiceList(int32_t ext1, int32_t ext2) override;
    void PostEvent_Emerency_Alert(int32_t ext1, int32_t ext2) override;
    void PostEvent_DtvChannelInfoUpdate(int32_t ext1, int32_t ext2) override;
    // These signal events carry their data as typed arguments instead of ext1 and ext2, so nothing
    // in them has a lifetime to respect. Width and height are signed 16-bit values with a maximum
    // of 32767, which leaves room for a picture of 3840 by 2160.
    void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                   int16_t framerate, bool interlace) override;
    void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                     int16_t framerate, bool interlace) override;
    void PostEvent_3DFormatChange(uint32_t u32Mode) override;
    void PostEvent_ATVScanStatusNotify(uint8_t status, uint32_t freq, uint16_t video_std,
                                       uint16_t audio_std) override;
    void PostEvent_PlayerNotify(int32_t wParam, int32_t lParam) override;
    void PostEvent_4K2K_PlayType(uint8_t type) override;
    // Not an override, unlike the events above: the facade raises it for itself when its
    // connection dies, and the service has no event code with which to post it.
    virtual void PostEvent_QvServiceDeadth(int32_t ext1, int32_t ext2);

    // Requests on this facade's connection.
    virtual bool startPcModeAtuoTune();
    virtual bool closeTeletext();
    virtual bool stopCc();
    // With no return value, a caller cannot tell from the call itself whether a service answered.
    // Give the record known contents beforehand if that difference matters; the same goes for the
    // other void getters.
    virtual void getAspectRatio(VideoArcInfo& info);
    virtual int32_t getPhaseRange();
    virtual void getVideoInfo(VideoInfo& infoOut);
    virtual int32_t getVideoStandard();
    virtual int32_t getVideoStandardDetectionState();
    virtual bool doesCcExist();
    virtual bool isHdmiMode();
    virtual bool isSignalStable();
    virtual bool hasTeletextSignal();
    virtual bool hasTeletextClockSignal();
    virtual bool isTeletextDisplayed();
    virtual bool isTeletextSubtitleChannel();
    virtual bool openTeletext(int32_t eMode);
    virtual bool sendTeletextCommand(int32_t eCmd);
    virtual bool openPAT(int32_t eCmd);
    virtual bool setHPosition(int32_t hPosition);
    virtual bool setPhase(int32_t adcPhase);
    virtual bool setSize(int32_t hTotalSize);
    virtual bool setVPosition(int32_t vPosition);
    virtual bool startCc();
    virtual bool setMirror(bool enable);
    virtual bool disableAutoScartOut();
    virtual bool enableAutoScartOut();
    virtual bool sendMheg5Command(int16_t cmd);
    virtual bool sendMheg5IcsCommand(int32_t cmd, int16_t type);
    virtual bool isMheg5Running();
    virtual void initOfflineDetection();
    virtual bool detectInputSource(int32_t enInputSource);
    // The stub reads kHdmiGpioCount values for this request, so the array has to supply that many.
    // The elements are 32 bits wide, whatever the u16 in the name says.
    virtual bool setHDMIGPIO(int32_t* u16GPIO);
    virtual void setCcMode(uint8_t u8mode);
    virtual uint8_t getCcMode();
    virtual uint8_t getAirChannelType();
    virtual uint32_t getStatus(uint32_t selector);
    virtual bool exitPreviewCC();
    virtual bool createPreviewCCWindow();
    // The options are read on the service side as one raw block and not field by field, so client
    // and service have to agree on the layout of the struct, padding included.
    virtual bool drawPreviewCC(DTV_CaptionSettingOption_Type* pccOpt);
    virtual bool disableAft();
    virtual bool enableAft();
    virtual void initAtvVif();
    virtual bool isAftEnabled();
    virtual bool saveAtvProgram(int32_t currentProgramNo);
    virtual void setChannelChangeFreezeMode(bool isFreezeImage);
    virtual void StartAutoStandardDetection();
    virtual void ForceVideoStandard(int32_t eVideoStandardType);
    // Only entries below audLangNum are meaningful: with a count of 3, use audInfo[0] to
    // audInfo[2]. Higher entries may still hold whatever the caller's record contained before the
    // call.
    virtual void getAudioInfo(DtvAudioInfo& audioInfoOut);
    virtual void getRfInfo(int rfSignalInfoType, int rfChNo, RfInfo& rfInfoOut);
    virtual bool playCurrentProgram();
    virtual bool setManualTuneByFreq(int frequencyKHz);
    virtual bool setManualTuneByRf(short rfNo);
    virtual bool changeManualScanRF(int rfNo);
    virtual void switchAudioTrack(int track);
    virtual bool setAudioMode(int32_t mode);
    virtual void getCurrentMuxInfo(DvbMuxInfo& DMuxInfo);
    virtual int getDtvRouteCount();
    virtual void getMuxInfoByProgramNumber(int no, short serviceType, DvbMuxInfo& DMuxInfo);
    virtual void setDtvRoute(short dtvRoute);
    virtual void setFavoriteRegion(int regionIndex);
    // The one bool in the service's reply is the outcome of the unlockChannel call that follows
    // the switch, so do not read it as proof that the route was switched.
    virtual bool switchDtvRoute(short dtvRoute);
    virtual bool unlockChannel();
    virtual void getCountryCode(String8& codeOut);
    virtual bool setCountry(int32_t enCountry);
    virtual void setParental(int8_t u8ParentalRating);
    virtual void getLanguageCode(String8& codeOut);
    virtual void enableAutoClock();
    virtual void disableAutoClock();
    virtual void getMheg5PfgContent(String8& pstUIContentOut);
    virtual void setTimeZone(int32_t timezone);
    virtual void setDebugMode(bool mode);
    virtual void getCurrentSignalInformation(ProgramSignalInfo& info);
    // The service side starts both frequencies at 0, so one that the lookup does not set is sent
    // as 0. Check the returned bool before using either.
    virtual bool getNitFrequencyByDtvRegion(int32_t eRegion, uint32_t& u32NITFreq, uint32_t& u32NITFreq2);
    virtual int32_t getChinaDvbcRegion();
    virtual void setChinaDvbcRegion(int32_t eRegion);
    virtual uint16_t getAntennaType();
    virtual bool autostartApplication();
    virtual bool startApplication(int64_t aid, int64_t oid);
    virtual bool stopApplication();
    virtual bool enableGinga();
    virtual bool disableGigna();
    virtual bool isGingaEnabled();
    virtual bool isGingaRunning();
    virtual bool processKey(uint32_t keycode, bool bPressed);
    // Works on parcels instead of typed values: the caller writes the request and reads the reply
    // itself, in the order the service uses. Unlike getRrtInformation and getVChipRatingInfo it
    // returns no status, which leaves the reply as the only sign of the outcome.
    virtual void getGingaApps(const Parcel& request, Parcel* reply);
    virtual void setCurrentEventStatus(uint32_t EventType, bool Flag);
    virtual int32_t getCurrentEventStatus(uint32_t EventType);
    virtual bool setVChipGuideline(short RatingType, short Para1, short Para2, short Para3);
    virtual void setEasProgressDone();
    virtual void setEasAudioDesired(bool bOnOff);
    virtual bool getEasProgressSatus();
    virtual bool getEASInProgress(MwAtscEasInfo* stEAS);
    // The return value is not the lock state. The service sends the lock flag and the result as
    // two separate booleans, and the flag stays false unless the service sets it.
    virtual bool getCurrentVChipBlockStatus(bool* IsLock);
    virtual bool enterPassToUnlockUnratedByUser(bool bEn);
    virtual bool enterPassToUnlockByUser(bool bEn);
    virtual String8 getCurrentRatingInformation();
    virtual bool setAudioMute(uint8_t eAudioMuteType, uint32_t eHwapiSrcType);
    virtual status_t getRrtInformation(const Parcel& request, Parcel* reply);
    virtual void setAntennaType(const uint16_t eAntennaType);
    virtual bool getDTVDemodVersion(Dtv_Demod_Type eDemodType, Dtv_Demod_Version* tDemodVersion);
    virtual bool GetDemodDVBTInfo(Dtv_Demod_DVBT_info* pstDtvDemodDvbtInfo);
    virtual bool GetDemodDVBCInfo(Dtv_Demod_DVBC_info* pstDtvDemodDvbcInfo);
    virtual bool setAutoSync(bool bSync);
    // The data block in the service's reply is kLogoDataSize bytes long whatever the dimensions of
    // the image, so a buffer sized from width times height may be smaller than what arrives.
    virtual bool getLogoData(uint8_t* u8Data, uint32_t& u32imageWidth, uint32_t& u32imageHeight);
    virtual status_t getVChipRatingInfo(const Parcel& request, Parcel* reply);
    virtual int32_t getCurrentSatelliteCount();
    virtual bool getSatelliteInfo(const int index, Dtv_DVBS_Satellite_Info& info);
    virtual int32_t getCurrentSatelliteNumber();
    virtual bool setCurrentSatelliteNumber(int32_t satelliteNumber);
    virtual int32_t getTransponderCount(int32_t satelliteNumber);
    virtual int32_t getCurrentTransponderNumber();
    virtual bool setCurrentTransponderNumber(int32_t transponderNumber);
    virtual bool getTransponderInfo(const int satelliteNumber, const int transponderNumber,
                                    Dtv_DVBS_Transponder_Info& info);
    virtual bool updateSatelliteInfo(const int satelliteNumber, Dtv_DVBS_Satellite_Info& info);
    virtual bool updateTransponderInfo(const int satelliteNumber, const int transponderNumber,
                                       Dtv_DVBS_Transponder_Info& info);
    virtual bool addSatelliteInfo(Dtv_DVBS_Satellite_Info& info);
    virtual bool addTransponderInfo(const int satelliteNumber, Dtv_DVBS_Transponder_Info& info);
    virtual bool deleteSatelliteInfo(int32_t satelliteNumber);
    virtual bool deleteTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber);
    virtual bool verifySlotFrequency();
    virtual bool setDishLNBPowerMode(int32_t mode);
    virtual bool setDish22KMode(int32_t mode);
    virtual bool setDishToneburstMode(int32_t mode);
    virtual bool setDiSEqCSwitchPort(uint8_t port, uint8_t unCommited);
    virtual bool sendDiSEqCMotorCommand(int32_t command);
    virtual int32_t getUserLocationCount();
    virtual bool getUserLocationInfo(const int locationNumber, Dtv_DVBS_Location_Info& info);
    virtual bool isHbbTVEnabled();
    virtual bool isAnyHbbTVApplicationRunning();
    virtual bool hbbtvKeyHandler(uint32_t keycode);
    virtual void setCookiesEnabledAttribute();

    // Death of the connection.
    void binderDied(const wp<IBinder>& who) override;

    uint8_t getHdmiColorSpace();
    void SetUserModeInterchange(uint8_t mode);
    // The pointers are in/out: the values they point at travel with the request, and the service
    // starts from them. Each must therefore point at an initialised variable, and one that the
    // service leaves alone comes back with the value sent.
    bool getSignalStatus(uint8_t win, uint8_t* status, uint16_t* hres, uint16_t* vres, uint16_t* framerate,
                         uint8_t* mode, uint8_t* interlace);
    uint32_t getSaved3DFormat();
    uint16_t CH_ThirdApi_prepare();
    uint16_t CH_ThirdApi_release();
    uint16_t CH_ThirdApi_stop();
    uint16_t CH_ThirdApi_isPlaying();
    uint16_t CH_ThirdApi_play(uint16_t channelIndex);
    uint16_t CH_ThirdApi_getPlayerStatus();
    // In/out like getSignalStatus, but with no result: if the service changes nothing, its reply
    // repeats the three values that were sent.
    void CH_ThirdApi_getTunerStatus(uint32_t* miSignalLevel, uint32_t* miSignalQuality, uint8_t* mbLock);
    bool SetSameChannelSaveFlag(uint32_t u32SelectType);

private:
    // Cleared by disconnect and by binderDied (on a binder thread) while
    // other threads forward through it: each request takes a strong copy.
    serviceclient::SharedRef<IPlayerImpl> mPlayerImpl;
    // A strong reference, so the listener stays alive while the facade holds it. A listener that
    // also holds an sp to this facade forms a cycle, which lasts until one side lets go.
    sp<PlayerImplListener> mListener;

    // Static like the two fields below it, because a mutex in each facade could not guard state
    // that the facades share.
    static Mutex mLock;
    static sp<IPlayerImplService> mPlayerImplService;
    // Needs a strong reference here because binder keeps only a weak one to a death recipient.
    // Without this field the notifier would be destroyed and the death of the service would go
    // unreported.
    static sp<DeathNotifier> mDeathNotifier;
};

}  // namespace android

#endif
