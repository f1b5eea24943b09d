/*
 * Client side of the TV manager interface: each method packs its arguments into a binder
 * transaction and unpacks the service's answer. Most methods are one line over call, whose
 * template argument names the result type; operations that return several values, an array or a
 * byte block build their parcels by hand. Byte blocks all pass through readBlock and writeBlock,
 * which apply the size cap before sending. Order and types have to match the handlers in
 * BnTvManager, and the macro at the end ties this proxy to the interface's descriptor.
 */
#include <tvmanager/ITvManager.h>

#include <serviceclient/ByteBuffers.h>
#include <serviceclient/Proxy.h>

namespace android {

using serviceclient::byteBufferFits;
using serviceclient::read;
using serviceclient::readBytes;
using serviceclient::writeAll;
using serviceclient::writeBytes;

// Stands in for the service in a client process. Apart from m_DataBlock it declares no state of
// its own, so results come from the service on each call and nothing is cached between calls.
class BpTvManager : public serviceclient::Proxy<ITvManager> {
public:
    explicit BpTvManager(const sp<IBinder>& impl) : Proxy(impl) {}

    // Methods without a result use call with no template argument, so a caller learns nothing from
    // them about whether the request succeeded.
    void disconnect() override { call(DISCONNECT); }
    bool disablePowerOnLogo() override { return call<bool>(TVMANAGER_DISABLE_POWER_ON_LOGO); }
    bool disablePowerOnMusic() override { return call<bool>(TVMANAGER_DISABLE_POWER_ON_MUSIC); }
    void disableScartOutRgb() override { call(TVMANAGER_DISABLE_SCART_OUT_RGB); }
    bool enablePowerOnLogo(int32_t powerOnLogoMode) override {
        return call<bool>(TVMANAGER_ENABLE_POWER_ON_LOGO, powerOnLogoMode);
    }
    bool enablePowerOnMusic() override { return call<bool>(TVMANAGER_ENABLE_POWER_ON_MUSIC); }
    void enableScartOutRgb() override { call(TVMANAGER_ENABLE_SCART_OUT_RGB); }
    void enterSleepMode(bool bMode, bool bNoSignalPwDn) override {
        call(TVMANAGER_ENTER_SLEEP_MODE, bMode, bNoSignalPwDn);
    }
    int32_t getCurrentInputSource() override { return call<int32_t>(TVMANAGER_GET_CURRENT_INPUT_SOURCE); }

    // SrctableOut must have room for kSourceListSize entries: that many are stored whatever the
    // service answers, and no length is passed in to limit it.
    void getSourceList(int32_t* SrctableOut) override {
        Parcel data, reply;
        startRequest(data);
        // The status is not looked at. If the transaction fails, the reply has nothing to read and
        // Parcel's readInt32 returns 0, so the caller's table is filled with zeros.
        remote()->transact(TVMANAGER_GET_SOURCE_LIST, data, &reply, 0);
        for (int i = 0; i < kSourceListSize; ++i) SrctableOut[i] = reply.readInt32();
    }

    // The out-parameter exists only in the interface; on the wire the string is an ordinary return
    // value. It replaces the previous content of BoardNameOut. The panel name and software version
    // work the same way.
    void getSystemBoardName(String8& BoardNameOut) override {
        BoardNameOut = call<String8>(TVMANAGER_GET_SYSTEM_BOARD_NAME);
    }
    int32_t getSystemCurrentGammaTableNo() override { return call<int32_t>(TVMANAGER_GET_CURRENT_GAMMATABLE_NO); }
    void getSystemPanelName(String8& PanelNameOut) override {
        PanelNameOut = call<String8>(TVMANAGER_GET_SYSTEM_PANEL_NAME);
    }
    void getSystemSoftwareVersion(String8& SWVersionOut) override {
        SWVersionOut = call<String8>(TVMANAGER_GET_SYSTEM_SW_VERSION);
    }
    int32_t getSystemTotalGammaTableNo() override {
        return call<int32_t>(TVMANAGER_GET_SYSTEM_TOTAL_GAMMATABLE_NO);
    }
    // The whole structure is replaced by the reply, so nothing the caller had stored in it
    // beforehand survives or reaches the service.
    void getTvInfo(TvTypeInfo& TvinfoOut) override { TvinfoOut = call<TvTypeInfo>(TVMANAGER_GET_TVINFO); }
    bool isTvBootFinished() override { return call<bool>(TVMANAGER_IS_TV_BOOT_FINISHED); }
    bool isUsbUpgradeFileValid() override { return call<bool>(TVMANAGER_IS_USBUPGRADE_FILE_VALID); }
    // Each overload needs a transaction code of its own, because the receiving side chooses the
    // method by code and not by the arguments it finds.
    bool isUsbUpgradeFileValid(const String8& Filename) override {
        return call<bool>(TVMANAGER_IS_USBUPGRADE_FILE_VALID_S, Filename);
    }
    void playPowerOffMusic(const String8& path, int32_t timer_us) override {
        call(TVMANAGER_POWEROFF_MUSIC, path, timer_us);
    }
    void rebootSystem() override { call(TVMANAGER_REBOOT_SYSTEM); }
    void prepareReboot() override { call(TVMANAGER_PREPARE_REBOOT); }
    bool resetForOspreyUpgrade(const String8& Filename) override {
        return call<bool>(TVMANAGER_RESET_FOR_OSPREY_UPGRADE, Filename);
    }
    bool resetForNandUpgrade() override { return call<bool>(TVMANAGER_RESET_FOR_NAND_UPGRADE); }
    bool resetForNetworkUpgrade() override { return call<bool>(TVMANAGER_RESET_FOR_NETWORK_UPGRADE); }
    bool resetToFactoryDefault() override { return call<bool>(TVMANAGER_RESET_FOR_FACTORY_DEFAULT); }
    void resetPostEvent() override { call(TVMANAGER_RESET_POST_EVENT); }
    // Sent with callOneway, the only method here that is. The caller does not wait for the service
    // to carry it out and gets no outcome back, so returning from this call does not mean the mode
    // has been entered.
    void enterStrMode() override { callOneway(TVMANAGER_ENTER_STR_MODE); }
    bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) override {
        return call<bool>(TVMANAGER_SEND_STR_COMMAND, eCmd, wParam, lParam);
    }
    bool setInputSource(int32_t eInputSrc) override { return call<bool>(TVMANAGER_SET_INPUT_SOURCE, eInputSrc); }
    // Arguments are written from left to right as given to call. The three flags have the same
    // type, so swapping two of them would still compile and would only show as wrong behaviour in
    // the service.
    bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) override {
        return call<bool>(TVMANAGER_SET_INPUT_SOURCE_WRITEDB, eInputSrc, bWriteDB, bUpdateLock, bLock);
    }
    bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) override {
        return call<bool>(TVMANAGER_SET_VIDEO_MUTE, bScreenMute, enColor, screenUnMuteTime, eSrcType);
    }
    void setLanguage(int32_t enLanguage) override { call(TVMANAGER_SET_LANGUAGE, enLanguage); }
    int32_t getCurrentDtvRoute() override { return call<int32_t>(TVMANAGER_GET_DTVROUTE); }
    bool updateCustomerIniFile(const String8& Keycode, const String8& KeyValue) override {
        return call<bool>(TVMANAGER_UPDATE_CUS_INI, Keycode, KeyValue);
    }
    bool updatePanelIniFile(const String8& Keycode, const String8& KeyValue) override {
        return call<bool>(TVMANAGER_UPDATE_PNL_INI, Keycode, KeyValue);
    }
    int16_t getDefaultDisplay() override { return call<int16_t>(TVMANAGER_GET_DEFAULT_DISPLAY); }
    bool setDefaultDisplay(int16_t defaultDisplay) override {
        return call<bool>(TVMANAGER_SET_DEFAULT_DISPLAY, defaultDisplay);
    }
    // The record crosses as one argument, its five flags and then the path, in the order in which
    // TvUsbUpgradeCfg declares them. A field added there has to be added to both writeRecord and
    // readRecord.
    bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) override {
        return call<bool>(TVMANAGER_RESET_FOR_USB_UPDATE, upgradeCfg);
    }
    int32_t getCurrentLanguageIndex(const String8& languageCode) override {
        return call<int32_t>(TVMANAGER_GET_CUR_LANG_IDX, languageCode);
    }
    int32_t getRoutePathDtvType(uint8_t index) override {
        return call<int32_t>(TVMANAGER_GET_ROUTE_PATH_DTV_TYPE, index);
    }
    void setDebugMode(bool mode) override { call(TVMANAGER_SETDEBUGMODE, mode); }
    bool setEnvironment(const String8& name, const String8& value) override {
        return call<bool>(TVMANAGER_SETENVIRONMENT, name, value);
    }
    String8 getEnvironment(const String8& name) override { return call<String8>(TVMANAGER_GETENVIRONMENT, name); }
    bool setGpioDeviceStatus(int32_t pinId, bool enable) override {
        return call<bool>(TVMANAGER_SETGPIODEVICESTATUS, pinId, enable);
    }
    int32_t getGpioDeviceStatus(int32_t pinId) override {
        return call<int32_t>(TVMANAGER_GETGPIODEVICESTATUS, pinId);
    }
    int32_t getFrcVersion() override { return call<int32_t>(TVMANAGER_GETFRCVERSION); }
    int32_t startLynxFirmwareUpgrade(const String8& fileName) override {
        return call<int32_t>(TVMANAGER_STARTLYNXFMUPGRADE, fileName);
    }

    // The block methods hand readBlock or writeBlock the position, then the length, then the
    // buffer, whatever order their own parameters have. The integer types matter as well, because
    // the templates deduce the wire types from them: here uint8_t and uint32_t, as the handler for
    // this code expects.
    bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override {
        return readBlock(TVMANAGER_READFROMSPIFLASHBYBANK, u8Bank, u32Size, pu8Buffer);
    }
    // The size comes before the buffer here, the reverse of the ByBank variant, so the two are not
    // interchangeable at the call site.
    bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) override {
        return readBlock(TVMANAGER_READFROMSPIFLASHBYADDR, u32FlashAddr, u32ReadSize, pu8Readbuffer);
    }
    bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override {
        return writeBlock(TVMANAGER_WRITETOSPIFLASHBYBANK, u8Bank, u32Size, pu8Buffer);
    }
    bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                               const uint8_t* pu8Writebuffer) override {
        return writeBlock(TVMANAGER_WRITETOSPIFLASHBYADDR, u32FlashAddr, u32WriteSize, pu8Writebuffer);
    }
    bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override {
        return readBlock(TVMANAGER_READFROMFLASHBYBANK, u8Bank, u32Size, pu8Buffer);
    }
    bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override {
        return writeBlock(TVMANAGER_WRITETOFLASHBYBANK, u8Bank, u32Size, pu8Buffer);
    }
    bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) override {
        return readBlock(TVMANAGER_READFROMFLASHBYADDR, u32FlashAddr, u32ReadSize, pu8Readbuffer);
    }
    bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer) override {
        return writeBlock(TVMANAGER_WRITETOFLASHBYADDR, u32FlashAddr, u32WriteSize, pu8Writebuffer);
    }
    // u16Size makes the deduced length type uint16_t, matching the 16-bit read in the handler.
    // Widening the parameter here alone would make the two sides disagree on the request's types.
    bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) override {
        return readBlock(TVMANAGER_READFROMEEPROM, u16Index, u16Size, pu8Buffer);
    }
    bool writeToEeprom(uint16_t u16Index, const uint8_t* pu8Buffer, uint16_t u16Size) override {
        return writeBlock(TVMANAGER_WRITETOEEPROM, u16Index, u16Size, pu8Buffer);
    }

    uint8_t getSarAdcLevel(uint8_t channelid) override { return call<uint8_t>(TVMANAGER_GETSARADCLEVEL, channelid); }

    // Written by hand because call yields a single value and this reply holds two.
    bool getZenoInterfaceCommand(String8& cmd) override {
        Parcel data, reply;
        startRequest(data);
        remote()->transact(TVMANAGER_GETZENOINTERFACECOMMAND, data, &reply, 0);
        // The string has to be read before the bool, as the handler writes them in that order. cmd
        // is overwritten even when the method returns false.
        cmd = reply.readString8();
        return read<bool>(reply);
    }

    bool setZenoInterfaceCommand(const String8& cmd) override {
        return call<bool>(TVMANAGER_SETZENOINTERFACECOMMAND, cmd);
    }
    void enableI2c(int32_t gId) override { call(TVMANAGER_ENABLEI2C, gId); }
    void disableI2c(int32_t gId) override { call(TVMANAGER_DISABLEI2C, gId); }
    bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode) override {
        return call<bool>(TVMANAGER_SETENVPOWERONLOGO, eLogoMode);
    }
    int32_t getEnvironmentPowerOnLogoMode() override { return call<int32_t>(TVMANAGER_GETENVPOWERONLOGO); }
    bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode) override {
        return call<bool>(TVMANAGER_SETENVPOWERONMUSIC, eMusicMode);
    }
    int32_t getEnvironmentPowerOnMusicMode() override { return call<int32_t>(TVMANAGER_GETENVPOWERONMUSIC); }
    void disableZenoIr() override { call(TVMANAGER_DISABLEZENOIR); }
    void set_source(int32_t intdestsource) override { call(TVMANAGER_SETSOURCE, intdestsource); }
    int32_t get_source() override { return call<int32_t>(TVMANAGER_GETSOURCE); }

    // The service may answer with more values than the block holds; those
    // stay unread.
    int16_t* setZenoCommonCommand(const String8& interfaceCommand, int32_t& datalength) override {
        Parcel data, reply;
        startRequest(data);
        // Only the count goes out with the command; the current contents of m_DataBlock are not
        // sent.
        writeAll(data, interfaceCommand, datalength);
        remote()->transact(TVMANAGER_SETZENOCOMMONCOMMAND, data, &reply, 0);
        // From here on datalength is the service's count, and the caller sees it through the
        // reference. It is 0 when the service had no block to return.
        datalength = reply.readInt32();
        // Keeps the loop within m_DataBlock. A count of kDataBlockSize + 2 is cut to
        // kDataBlockSize, and the caller sees the reduced number. A negative count passes
        // unchanged, but then the loop stores nothing.
        if (datalength > kDataBlockSize) datalength = kDataBlockSize;
        for (int32_t i = 0; i < datalength; ++i) m_DataBlock[i] = read<int16_t>(reply);
        // Not null even when no values came back, so callers must go by datalength. The memory
        // belongs to this proxy: it must not be freed, must not outlive the proxy, and is
        // overwritten by the next call that returns values.
        return m_DataBlock;
    }

    uint8_t getCurrentMainInputSource() override { return call<uint8_t>(TVMANAGER_GETCURRENTMAININPUTSOURCE); }
    uint8_t getCurrentSubInputSource() override { return call<uint8_t>(TVMANAGER_GETCURRENTSUBINPUTSOURCE); }
    bool isSignalStable(int32_t inputSource) override { return call<bool>(TVMANAGER_ISSIGNALSTABLE, inputSource); }
    uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock) override {
        return call<uint8_t>(TVMANAGER_SETCHANNEL, u16channelnum, bcheckblock);
    }
    bool isSupportModule(int32_t module) override { return call<bool>(TVMANAGER_ISSUPPORTMODULE, module); }
    int32_t executeShellCmd(const String8& cmd) override { return call<int32_t>(TVMANAGER_EXECUTESHELLCMD, cmd); }
    // Takes the same arguments as setVideoMute and differs only in the transaction code, so the
    // two are easily confused when editing.
    bool setVideoExMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) override {
        return call<bool>(TVMANAGER_SET_VIDEO_EX_MUTE, bScreenMute, enColor, screenUnMuteTime, eSrcType);
    }
    bool setOfflineDetEnable(bool bEnable) override { return call<bool>(TVMANAGER_SET_OFFLINE_DET_ENABLE, bEnable); }
    void setNoSignalPWDFlag(bool bEnable) override { call(TVMANAGER_SET_NO_SIGNAL_PWD_FLAG, bEnable); }
    void setLedBreathOption(uint8_t opt) override { call(TVMANAGER_SET_LED_BREATH_OPTION, opt); }
    void setLedFlashOption(uint8_t opt, uint16_t parm1, uint16_t parm2) override {
        call(TVMANAGER_SET_LED_FLASH_OPTION, opt, parm1, parm2);
    }
    // Takes the arguments of setLedFlashOption plus a trailing bEnable, which must stay last to
    // match the order in the interface.
    void SetPMLedStatus(uint8_t opt, uint16_t parm1, uint16_t parm2, bool bEnable) override {
        call(TVMANAGER_SET_PM_LED_STATUS, opt, parm1, parm2, bEnable);
    }
    void uart_SetIOMapBase() override { call(UART_SET_IO_MAP_BASE); }
    void uart_Connect(int8_t port, int8_t dev) override { call(UART_CONNECT, port, dev); }
    void ResetTimingFlow(uint8_t win) override { call(RESET_TIMING_FLOW, win); }
    void start3DDetect() override { call(START_3D_DETECT); }
    bool setAVoutEnable(uint8_t u8TveId, uint8_t u8DAC, uint8_t u8Enable) override {
        return call<bool>(SET_AVOUT_ENABLE, u8TveId, u8DAC, u8Enable);
    }

private:
    // A block above the cap would not fit in one transaction: it is refused
    // here, the caller's buffer untouched, and nothing is sent.
    template <typename WHERE, typename LENGTH>
    bool readBlock(uint32_t code, WHERE where, LENGTH length, uint8_t* buffer) {
        // The caller cannot tell this refusal from a false sent by the service, since both come
        // back as the same bool.
        if (!byteBufferFits(length)) return false;
        Parcel data, reply;
        startRequest(data);
        // The length is sent although the caller already knows it: the handler needs it to size
        // its buffer and to know how many bytes to return.
        writeAll(data, where, length);
        remote()->transact(code, data, &reply, 0);
        // The bytes come before the result in the reply, so they have to be consumed first to
        // reach the bool. The caller's buffer therefore needs room for length bytes and may be
        // written to even when the method returns false.
        readBytes(reply, buffer, length);
        return read<bool>(reply);
    }

    // Counterpart of readBlock: the bytes travel in the request and the reply is just the bool.
    // The buffer is only read and has to hold at least length bytes.
    template <typename WHERE, typename LENGTH>
    bool writeBlock(uint32_t code, WHERE where, LENGTH length, const uint8_t* buffer) {
        if (!byteBufferFits(length)) return false;
        Parcel data, reply;
        startRequest(data);
        writeAll(data, where, length);
        // Follows the position and length because the handler reads the length first, checks it,
        // and only then takes that many bytes.
        writeBytes(data, buffer, length);
        remote()->transact(code, data, &reply, 0);
        return read<bool>(reply);
    }

    // Holds the values last returned by setZenoCommonCommand, which gives callers a pointer
    // straight into it. There is one block per proxy object, so all users of the same proxy share
    // it.
    int16_t m_DataBlock[kDataBlockSize];
};

// Defines the interface descriptor and asInterface, which returns the local object if the binder
// lives in this process and otherwise wraps it in a BpTvManager. The macro builds that class name
// from its first argument, so the class must be declared above and keep its name. Client and
// service have to use the same descriptor string.
IMPLEMENT_META_INTERFACE(TvManager, "koral.ITvManager")

}  // namespace android
