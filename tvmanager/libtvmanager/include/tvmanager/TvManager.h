/*
 * Client-side facade over the three binder interfaces of the TV manager service. A static request
 * uses the class-wide connection, first making one through the service entry object if there is
 * none; events come back through the inherited client stub and go on to the object's listener. The
 * connection, the entry object and the lock are static and so common to the whole process, while
 * the listener belongs to a single object. Two remote objects are watched for death separately:
 * the entry object by DeathNotifier, the connection by TvManager itself.
 */
#ifndef TVMANAGER_TVMANAGER_H
#define TVMANAGER_TVMANAGER_H

#include <stdint.h>

#include <binder/IBinder.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

#include <serviceclient/SharedRef.h>
#include <tvmanager/ITvManager.h>
#include <tvmanager/ITvManagerClient.h>
#include <tvmanager/ITvManagerService.h>
#include <tvmanager/TvManagerListener.h>

namespace android {

// The program's way to the TV manager service. The connection is
// class-wide: one per process, shared by every TvManager object, made on
// demand by the static operations (again after the service died).
class TvManager : public BnTvManagerClient, public IBinder::DeathRecipient {
public:
    // Watches the service entry object: its death makes the next lookup start afresh.
    class DeathNotifier : public IBinder::DeathRecipient {
    public:
        DeathNotifier() {}
        ~DeathNotifier() override;
        // Death notices arrive on a binder thread, so this can overlap with lookups in other
        // threads. who identifies the dead object; it is of no use for further requests.
        void binderDied(const wp<IBinder>& who) override;
    };

    // Objects are reference counted through the binder bases, so keep them in an sp: one on the
    // stack, or deleted by hand, could vanish while binder still refers to it.
    TvManager();
    ~TvManager() override;

    static sp<TvManager> connect();
    // Hands out a reference, not a strong pointer of the caller's own; copy it into an sp to keep
    // the object across a later change.
    static const sp<ITvManagerService>& getTvManagerService();
    // Affects the whole process: the other TvManager objects lose the shared connection too, until
    // a static request makes a new one.
    static void disconnect();
    // Returned by value, so the caller's copy keeps the connection object alive even if another
    // thread replaces or drops the shared one meanwhile.
    static sp<ITvManager> getITvManager();
    static sp<TvManager> getTvManager();

    // The listener is held by a strong pointer. One that in turn holds an sp to this object forms
    // a cycle, and neither is freed until the listener is replaced.
    status_t setListener(const sp<TvManagerListener>& listener);

    // Events from the service, forwarded to the listener.
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // Events normally come in on a binder thread and not on the one that connected, so a listener
    // has to guard any state it shares with other threads.
    void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_OFLDetNotify(uint32_t input, uint32_t bStable) override;
    void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height, int16_t framerate,
                                   bool interlace) override;
    void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height, int16_t framerate,
                                     bool interlace) override;
    // Not one of ITvManagerClient's events, hence virtual without override: that interface has no
    // method through which the service could send it.
    virtual void PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);

    // Death of the connection.
    void binderDied(const wp<IBinder>& who) override;

    // Requests on the class-wide connection, connecting first when there is none.
    static bool disablePowerOnLogo();
    // Static functions cannot override virtual ones, so this class does not derive from ITvManager
    // and the compiler does not compare the two lists. A request added to ITvManager has to be
    // added here by hand.
    static bool disablePowerOnMusic();
    static void disableScartOutRgb();
    static bool enablePowerOnLogo(int32_t powerOnLogoMode);
    static bool enablePowerOnMusic();
    static void enableScartOutRgb();
    static void enterSleepMode(bool bMode, bool bNoSignalPwDn);
    static int32_t getCurrentInputSource();
    // SrctableOut must have room for ITvManager::kSourceListSize entries, as no length is passed.
    static void getSourceList(int32_t* SrctableOut);
    static void getSystemBoardName(String8& BoardNameOut);
    static int32_t getSystemCurrentGammaTableNo();
    static void getSystemPanelName(String8& PanelNameOut);
    static void getSystemSoftwareVersion(String8& SWVersionOut);
    static int32_t getSystemTotalGammaTableNo();
    static void getTvInfo(TvTypeInfo& TvinfoOut);
    static bool isTvBootFinished();
    static bool isUsbUpgradeFileValid();
    static bool isUsbUpgradeFileValid(const String8& Filename);
    static void playPowerOffMusic(const String8& path, int32_t timer_us);
    static void rebootSystem();
    static void prepareReboot();
    static bool resetForOspreyUpgrade(const String8& Filename);
    static bool resetForNandUpgrade();
    static bool resetForNetworkUpgrade();
    static bool resetToFactoryDefault();
    static void resetPostEvent();
    static void enterStrMode();
    static bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam);
    static bool setInputSource(int32_t eInputSrc);
    static bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock);
    static bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType);
    static void setLanguage(int32_t enLanguage);
    static int32_t getCurrentDtvRoute();
    static bool updateCustomerIniFile(const String8& Keycode, const String8& KeyValue);
    static bool updatePanelIniFile(const String8& Keycode, const String8& KeyValue);
    static int16_t getDefaultDisplay();
    static bool setDefaultDisplay(int16_t defaultDisplay);
    static bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg);
    static int32_t getCurrentLanguageIndex(const String8& languageCode);
    static int32_t getRoutePathDtvType(uint8_t index);
    static void setDebugMode(bool mode);
    static bool setEnvironment(const String8& name, const String8& value);
    static String8 getEnvironment(const String8& name);
    static bool setGpioDeviceStatus(int32_t pinId, bool enable);
    static int32_t getGpioDeviceStatus(int32_t pinId);
    static int32_t getFrcVersion();
    static int32_t startLynxFirmwareUpgrade(const String8& fileName);
    static bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size);
    // Argument order differs between the forms, as in ITvManager: ByAddr takes the size first,
    // ByBank the buffer.
    static bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer);
    static bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size);
    static bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer);
    static bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size);
    static bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size);
    static bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer);
    static bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer);
    static bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size);
    static bool writeToEeprom(uint16_t u16Index, const uint8_t* pu8Buffer, uint16_t u16Size);
    static uint8_t getSarAdcLevel(uint8_t channelid);
    static bool getZenoInterfaceCommand(String8& cmd);
    static bool setZenoInterfaceCommand(const String8& cmd);
    static void enableI2c(int32_t gId);
    static void disableI2c(int32_t gId);
    static bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode);
    static int32_t getEnvironmentPowerOnLogoMode();
    static bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode);
    static int32_t getEnvironmentPowerOnMusicMode();
    static void disableZenoIr();
    static void set_source(int32_t intdestsource);
    static int32_t get_source();
    // The returned memory belongs to the connection's proxy: do not free it, and copy the values
    // out before the connection is dropped. The connection is shared, so a call from another
    // thread can overwrite them as well.
    static int16_t* setZenoCommonCommand(const String8& interfaceCommand, int32_t& datalength);
    static uint8_t getCurrentMainInputSource();
    static uint8_t getCurrentSubInputSource();
    static bool isSignalStable(int32_t inputSource);
    static uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock);
    static bool isSupportModule(int32_t module);
    static int32_t executeShellCmd(const String8& cmd);

    // Requests on the current connection; these never connect.
    bool setVideoExMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType);
    // Needs a TvManager object to be called on, yet still goes over the class-wide connection and
    // not one of that object's own.
    bool setOfflineDetEnable(bool bEnable);
    void setNoSignalPWDFlag(bool bEnable);
    void setLedBreathOption(uint8_t opt);
    void setLedFlashOption(uint8_t opt, uint16_t parm1, uint16_t parm2);
    void SetPMLedStatus(uint8_t opt, uint16_t parm1, uint16_t parm2, bool bEnable);
    void uart_SetIOMapBase();
    void uart_Connect(int8_t port, int8_t dev);
    void ResetTimingFlow(uint8_t win);
    void start3DDetect();
    bool setAVoutEnable(uint8_t u8TveId, uint8_t u8DAC, uint8_t u8Enable);

private:
    // Per object, unlike the static members below: two TvManager objects share one connection but
    // can have different listeners.
    sp<TvManagerListener> mListener;

    // A Mutex is not recursive, so code that holds this one must not call another operation that
    // takes it, or the thread blocks itself.
    static Mutex mLock;
    // Kept between lookups, which is why its death has to be watched: a stale entry object could
    // not hand out new connections.
    static sp<ITvManagerService> mTvManagerService;
    // Binder holds a death recipient only weakly; this strong pointer keeps the notifier alive so
    // that the notice can be delivered.
    static sp<DeathNotifier> mDeathNotifier;
    // Replaced by connect, disconnect and binderDied (on a binder thread)
    // while any thread reads them: each read takes its own strong copy.
    static serviceclient::SharedRef<ITvManager> mTvManager;
    // Separate from mTvManager: this is the local object that receives events, the other the
    // remote one that takes requests.
    static serviceclient::SharedRef<TvManager> mCurrentTvManager;
};

}  // namespace android

#endif
