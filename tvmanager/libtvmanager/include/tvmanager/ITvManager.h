/*
 * Defines the binder contract between client processes and the TV manager service. A request
 * travels as a transaction code with its arguments in a Parcel, arrives at BnTvManager::onTransact
 * in the service process and ends in a call of an ITvManager method, whose results go back in the
 * reply parcel. Strings, byte blocks and structures need more than a plain word, so the stub has
 * private helpers for them. Both processes rely on the same code numbers and the same order of
 * parcel fields, so a change to either has to reach both sides together.
 */
#ifndef TVMANAGER_ITVMANAGER_H
#define TVMANAGER_ITVMANAGER_H

#include <stdint.h>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <utils/String8.h>

#include <serviceclient/Stub.h>
#include <tvmanager/TvManagerTypes.h>

namespace android {

// The TV manager service's requests.
class ITvManager : public IInterface {
public:
    // Declares the interface descriptor and asInterface(); the matching IMPLEMENT_META_INTERFACE
    // has to stand in exactly one source file.
    DECLARE_META_INTERFACE(TvManager)

    enum {
        // FIRST_CALL_TRANSACTION is 1, so counting starts with DISCONNECT = 1. The numbers are the
        // wire format: an entry inserted in the middle shifts the later ones up to the next
        // explicit value, and a peer built with the old list would then run a different request.
        // New codes therefore belong at the end.
        DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
        TVMANAGER_DISABLE_POWER_ON_LOGO,
        TVMANAGER_DISABLE_POWER_ON_MUSIC,
        TVMANAGER_DISABLE_SCART_OUT_RGB,
        TVMANAGER_ENABLE_POWER_ON_LOGO,
        TVMANAGER_ENABLE_POWER_ON_MUSIC,
        TVMANAGER_ENABLE_SCART_OUT_RGB,
        TVMANAGER_ENTER_SLEEP_MODE,
        TVMANAGER_GET_CURRENT_INPUT_SOURCE,
        TVMANAGER_GET_SOURCE_LIST,
        TVMANAGER_GET_SYSTEM_BOARD_NAME,
        TVMANAGER_GET_CURRENT_GAMMATABLE_NO,
        TVMANAGER_GET_SYSTEM_PANEL_NAME,
        TVMANAGER_GET_SYSTEM_SW_VERSION,
        TVMANAGER_GET_SYSTEM_TOTAL_GAMMATABLE_NO,
        TVMANAGER_GET_TVINFO,
        TVMANAGER_IS_TV_BOOT_FINISHED,
        TVMANAGER_IS_USBUPGRADE_FILE_VALID,
        TVMANAGER_IS_USBUPGRADE_FILE_VALID_S,
        TVMANAGER_POWEROFF_MUSIC,
        TVMANAGER_REBOOT_SYSTEM,
        TVMANAGER_RESET_FOR_OSPREY_UPGRADE,
        TVMANAGER_RESET_FOR_NAND_UPGRADE,
        TVMANAGER_RESET_FOR_NETWORK_UPGRADE,
        // The previous code is 24, so counting on would give 25 here; the explicit value leaves 25
        // to 27 unassigned.
        TVMANAGER_RESET_FOR_FACTORY_DEFAULT = 28,
        // Leaves out 29; this entry and the next two are 30, 31 and 32.
        TVMANAGER_SET_INPUT_SOURCE = 30,
        TVMANAGER_SET_INPUT_SOURCE_WRITEDB,
        TVMANAGER_SET_VIDEO_MUTE,
        // Leaves out 33; counting then runs on from 34 to TVMANAGER_GETENVIRONMENT = 45.
        TVMANAGER_SET_LANGUAGE = 34,
        TVMANAGER_GET_DTVROUTE,
        TVMANAGER_UPDATE_CUS_INI,
        TVMANAGER_UPDATE_PNL_INI,
        TVMANAGER_GET_DEFAULT_DISPLAY,
        TVMANAGER_SET_DEFAULT_DISPLAY,
        TVMANAGER_RESET_FOR_USB_UPDATE,
        TVMANAGER_GET_CUR_LANG_IDX,
        TVMANAGER_GET_ROUTE_PATH_DTV_TYPE,
        TVMANAGER_SETDEBUGMODE,
        TVMANAGER_SETENVIRONMENT,
        TVMANAGER_GETENVIRONMENT,
        // Leaves out 46. There are no gaps after this one, and the list ends with SEND_CEC_FRAME =
        // 97.
        TVMANAGER_SETGPIODEVICESTATUS = 47,
        TVMANAGER_GETGPIODEVICESTATUS,
        TVMANAGER_GETFRCVERSION,
        TVMANAGER_STARTLYNXFMUPGRADE,
        TVMANAGER_READFROMSPIFLASHBYBANK,
        TVMANAGER_READFROMSPIFLASHBYADDR,
        TVMANAGER_WRITETOSPIFLASHBYBANK,
        TVMANAGER_WRITETOSPIFLASHBYADDR,
        TVMANAGER_READFROMEEPROM,
        TVMANAGER_WRITETOEEPROM,
        TVMANAGER_GETSARADCLEVEL,
        TVMANAGER_GETZENOINTERFACECOMMAND,
        TVMANAGER_SETZENOINTERFACECOMMAND,
        TVMANAGER_ENABLEI2C,
        TVMANAGER_DISABLEI2C,
        TVMANAGER_SETENVPOWERONLOGO,
        TVMANAGER_GETENVPOWERONLOGO,
        TVMANAGER_SETENVPOWERONMUSIC,
        TVMANAGER_GETENVPOWERONMUSIC,
        TVMANAGER_DISABLEZENOIR,
        TVMANAGER_SETSOURCE,
        TVMANAGER_GETSOURCE,
        TVMANAGER_SETZENOCOMMONCOMMAND,
        TVMANAGER_GETCURRENTMAININPUTSOURCE,
        TVMANAGER_GETCURRENTSUBINPUTSOURCE,
        TVMANAGER_RESET_POST_EVENT,
        TVMANAGER_ENTER_STR_MODE,
        TVMANAGER_ISSIGNALSTABLE,
        TVMANAGER_SETCHANNEL,
        TVMANAGER_SEND_STR_COMMAND,
        TVMANAGER_READFROMFLASHBYBANK,
        TVMANAGER_READFROMFLASHBYADDR,
        TVMANAGER_WRITETOFLASHBYBANK,
        TVMANAGER_WRITETOFLASHBYADDR,
        TVMANAGER_PREPARE_REBOOT,
        TVMANAGER_ISSUPPORTMODULE,
        TVMANAGER_EXECUTESHELLCMD,
        TVMANAGER_SET_VIDEO_EX_MUTE,
        TVMANAGER_SET_OFFLINE_DET_ENABLE,
        TVMANAGER_SET_NO_SIGNAL_PWD_FLAG,
        TVMANAGER_SET_LED_BREATH_OPTION,
        TVMANAGER_SET_LED_FLASH_OPTION,
        TVMANAGER_SET_PM_LED_STATUS,
        UART_SET_IO_MAP_BASE,
        UART_CONNECT,
        RESET_TIMING_FLOW,
        START_3D_DETECT,
        SET_AVOUT_ENABLE,
        SET_CEC_ENABLE,
        SET_CEC_HDMI_ENABLE,
        SEND_CEC_FRAME,
    };

    // getSourceList fills exactly this many entries.
    static constexpr int kSourceListSize = 38;
    // setZenoCommonCommand keeps at most this many values.
    static constexpr int kDataBlockSize = 256;

    // The requests are pure virtual, so one added here must be defined by each concrete class, the
    // service's implementation as well as the client's proxy, before that class can be
    // instantiated.
    virtual void disconnect() = 0;
    virtual bool disablePowerOnLogo() = 0;
    virtual bool disablePowerOnMusic() = 0;
    virtual void disableScartOutRgb() = 0;
    virtual bool enablePowerOnLogo(int32_t powerOnLogoMode) = 0;
    virtual bool enablePowerOnMusic() = 0;
    virtual void enableScartOutRgb() = 0;
    virtual void enterSleepMode(bool bMode, bool bNoSignalPwDn) = 0;
    virtual int32_t getCurrentInputSource() = 0;
    // No length is passed, so the caller must provide room for all kSourceListSize entries: 38 * 4
    // = 152 bytes.
    virtual void getSourceList(int32_t* SrctableOut) = 0;
    // This shape, void with a single String8&, is the one onOutString accepts; the panel name and
    // software version getters share it.
    virtual void getSystemBoardName(String8& BoardNameOut) = 0;
    virtual int32_t getSystemCurrentGammaTableNo() = 0;
    virtual void getSystemPanelName(String8& PanelNameOut) = 0;
    virtual void getSystemSoftwareVersion(String8& SWVersionOut) = 0;
    virtual int32_t getSystemTotalGammaTableNo() = 0;
    virtual void getTvInfo(TvTypeInfo& TvinfoOut) = 0;
    virtual bool isTvBootFinished() = 0;
    virtual bool isUsbUpgradeFileValid() = 0;
    // The overloads share a name in C++ but not on the wire: binder picks a request by number
    // alone, so each form needs its own code.
    virtual bool isUsbUpgradeFileValid(const String8& Filename) = 0;
    virtual void playPowerOffMusic(const String8& path, int32_t timer_us) = 0;
    virtual void rebootSystem() = 0;
    virtual void prepareReboot() = 0;
    virtual bool resetForOspreyUpgrade(const String8& Filename) = 0;
    virtual bool resetForNandUpgrade() = 0;
    virtual bool resetForNetworkUpgrade() = 0;
    virtual bool resetToFactoryDefault() = 0;
    virtual void resetPostEvent() = 0;
    virtual void enterStrMode() = 0;
    virtual bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) = 0;
    virtual bool setInputSource(int32_t eInputSrc) = 0;
    // A class that overrides just one of the two setInputSource forms hides the other from callers
    // who use that class's type.
    virtual bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) = 0;
    virtual bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) = 0;
    virtual void setLanguage(int32_t enLanguage) = 0;
    virtual int32_t getCurrentDtvRoute() = 0;
    virtual bool updateCustomerIniFile(const String8& Keycode, const String8& KeyValue) = 0;
    virtual bool updatePanelIniFile(const String8& Keycode, const String8& KeyValue) = 0;
    virtual int16_t getDefaultDisplay() = 0;
    virtual bool setDefaultDisplay(int16_t defaultDisplay) = 0;
    virtual bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) = 0;
    virtual int32_t getCurrentLanguageIndex(const String8& languageCode) = 0;
    virtual int32_t getRoutePathDtvType(uint8_t index) = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual bool setEnvironment(const String8& name, const String8& value) = 0;
    // Returns its string by value and takes an argument, so unlike the system name getters it
    // cannot go through onOutString.
    virtual String8 getEnvironment(const String8& name) = 0;
    virtual bool setGpioDeviceStatus(int32_t pinId, bool enable) = 0;
    virtual int32_t getGpioDeviceStatus(int32_t pinId) = 0;
    virtual int32_t getFrcVersion() = 0;
    virtual int32_t startLynxFirmwareUpgrade(const String8& fileName) = 0;
    // The pointer carries no size of its own: pu8Buffer must have room for at least u32Size bytes.
    virtual bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) = 0;
    // The size comes before the buffer here, the reverse of the ByBank form. The block helpers
    // call operation(where, buffer, length), so a ByAddr method needs an adapter that swaps the
    // last two arguments.
    virtual bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) = 0;
    virtual bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) = 0;
    virtual bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                       const uint8_t* pu8Writebuffer) = 0;
    virtual bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) = 0;
    virtual bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) = 0;
    virtual bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) = 0;
    virtual bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer) = 0;
    // Index and size are 16 bits wide, so one call covers at most 65535 bytes; a larger count
    // loses its upper bits in the conversion.
    virtual bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) = 0;
    virtual bool writeToEeprom(uint16_t u16Index, const uint8_t* pu8Buffer, uint16_t u16Size) = 0;
    virtual uint8_t getSarAdcLevel(uint8_t channelid) = 0;
    // The bool result beside the string keeps this from fitting onOutString, hence a handler of
    // its own in the stub.
    virtual bool getZenoInterfaceCommand(String8& cmd) = 0;
    virtual bool setZenoInterfaceCommand(const String8& cmd) = 0;
    virtual void enableI2c(int32_t gId) = 0;
    virtual void disableI2c(int32_t gId) = 0;
    virtual bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode) = 0;
    virtual int32_t getEnvironmentPowerOnLogoMode() = 0;
    virtual bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode) = 0;
    virtual int32_t getEnvironmentPowerOnMusicMode() = 0;
    virtual void disableZenoIr() = 0;
    virtual void set_source(int32_t intdestsource) = 0;
    virtual int32_t get_source() = 0;
    // The result points into the proxy's data block, overwritten by the next call.
    virtual int16_t* setZenoCommonCommand(const String8& interfaceCommand, int32_t& datalength) = 0;
    // One byte wide, whereas getCurrentInputSource() returns an int32_t, so only 0 to 255 can be
    // told apart.
    virtual uint8_t getCurrentMainInputSource() = 0;
    virtual uint8_t getCurrentSubInputSource() = 0;
    virtual bool isSignalStable(int32_t inputSource) = 0;
    virtual uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock) = 0;
    virtual bool isSupportModule(int32_t module) = 0;
    virtual int32_t executeShellCmd(const String8& cmd) = 0;
    virtual bool setVideoExMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) = 0;
    virtual bool setOfflineDetEnable(bool bEnable) = 0;
    virtual void setNoSignalPWDFlag(bool bEnable) = 0;
    virtual void setLedBreathOption(uint8_t opt) = 0;
    virtual void setLedFlashOption(uint8_t opt, uint16_t parm1, uint16_t parm2) = 0;
    virtual void SetPMLedStatus(uint8_t opt, uint16_t parm1, uint16_t parm2, bool bEnable) = 0;
    virtual void uart_SetIOMapBase() = 0;
    virtual void uart_Connect(int8_t port, int8_t dev) = 0;
    virtual void ResetTimingFlow(uint8_t win) = 0;
    virtual void start3DDetect() = 0;
    virtual bool setAVoutEnable(uint8_t u8TveId, uint8_t u8DAC, uint8_t u8Enable) = 0;
};

// The service's side: unmarshals each request and calls the implementation.
class BnTvManager : public serviceclient::Stub<ITvManager> {
public:
    // A Parcel stores values without names, so the reads for each code must follow the proxy's
    // writes in order and type, and the proxy must read the reply in the order it is written here.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;

private:
    status_t onSourceList(const Parcel& data, Parcel* reply);
    // Taking a pointer to member lets one body serve several getters. The call through it is still
    // virtual, so it reaches the implementation's override.
    status_t onOutString(void (ITvManager::*operation)(String8&), const Parcel& data, Parcel* reply);
    status_t onTvInfo(const Parcel& data, Parcel* reply);
    status_t onZenoInterfaceCommand(const Parcel& data, Parcel* reply);
    // The result is a pointer, which means nothing in another process, so the values themselves
    // have to travel in the reply together with their count.
    status_t onZenoCommonCommand(const Parcel& data, Parcel* reply);
    // Byte blocks: operation(where, buffer, length) after the where and length words.
    template <typename WHERE, typename LENGTH, typename OPERATION>
    status_t onReadBlock(const Parcel& data, Parcel* reply, OPERATION operation);
    // WHERE and LENGTH cannot be deduced from the arguments, so each call has to name them:
    // uint16_t for both with the EEPROM, uint8_t and uint32_t with a flash bank. They also fix how
    // the two leading words are interpreted.
    template <typename WHERE, typename LENGTH, typename OPERATION>
    status_t onWriteBlock(const Parcel& data, Parcel* reply, OPERATION operation);
};

}  // namespace android

#endif
