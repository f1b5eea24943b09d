/*
 * Answers the TV manager's requests. Each one is traced first, and then it consults the model's
 * input sources, reads or writes one of three byte stores, keeps a value in the settings under a
 * string key, or just gives a fixed reply. No state lives in the connection: everything goes
 * through mCtx, so a setter and its getter meet only by using the same key or the same store. The
 * flash requests by bank and by address are two views of one store, joined by bankAddress.
 */
#include "TvManagerService.h"

namespace tvsim {

namespace {

// A flash bank is 64 KiB.
uint64_t bankAddress(uint8_t bank) {
    // Bank 3 starts at 0x30000 and the highest bank, 255, at 0xff0000. Only the start is computed
    // here: a size above 64 KiB carries on into the next bank's addresses.
    return uint64_t(bank) << 16;
}

}  // namespace

void TvManagerConnection::disconnect() {
    mCtx.trace("disconnect");
    dropClient();
}

int32_t TvManagerConnection::getCurrentInputSource() {
    mCtx.trace("getCurrentInputSource");
    return mCtx.tv.sources.current();
}

uint8_t TvManagerConnection::getCurrentMainInputSource() {
    mCtx.trace("getCurrentMainInputSource");
    // The reply has room for 8 bits only, so a source number above 255 would lose its high bits
    // here; getCurrentInputSource gives the full value.
    return uint8_t(mCtx.tv.sources.current());
}

uint8_t TvManagerConnection::getCurrentSubInputSource() {
    mCtx.trace("getCurrentSubInputSource");
    // The model has one current source, so the sub window reports the same one as the main window.
    return uint8_t(mCtx.tv.sources.current());
}

// Every source is present, but those the scenario refuses.
void TvManagerConnection::getSourceList(int32_t* SrctableOut) {
    mCtx.trace("getSourceList");
    // Writes kSourceListSize words without checking the buffer, which must be at least that long.
    // The index is the source number, and each word becomes 1 for a source that is present and 0
    // for a refused one.
    for (int i = 0; i < android::ITvManager::kSourceListSize; ++i) SrctableOut[i] = !mCtx.tv.sources.refused(i);
}

bool TvManagerConnection::setInputSource(int32_t eInputSrc) {
    mCtx.trace("setInputSource", eInputSrc);
    return mCtx.tv.sources.switchTo(eInputSrc);
}

bool TvManagerConnection::setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) {
    mCtx.trace("setInputSource", eInputSrc, bWriteDB, bUpdateLock, bLock);
    // The three flags appear in the trace only; the switch itself is the same as in the
    // one-argument overload.
    return mCtx.tv.sources.switchTo(eInputSrc);
}

void TvManagerConnection::set_source(int32_t intdestsource) {
    mCtx.trace("set_source", intdestsource);
    // The outcome of switchTo is dropped because this request returns nothing. A caller that needs
    // to know can ask get_source afterwards.
    mCtx.tv.sources.switchTo(intdestsource);
}

int32_t TvManagerConnection::get_source() {
    mCtx.trace("get_source");
    return mCtx.tv.sources.current();
}

int32_t TvManagerConnection::getCurrentDtvRoute() {
    mCtx.trace("getCurrentDtvRoute");
    return mCtx.tv.sources.route();
}

int32_t TvManagerConnection::getRoutePathDtvType(uint8_t index) {
    mCtx.trace("getRoutePathDtvType", index);
    // Only path 0 carries the model's route; index 1 or above gets 0.
    return index == 0 ? mCtx.tv.sources.route() : 0;
}

bool TvManagerConnection::isSignalStable(int32_t inputSource) {
    mCtx.trace("isSignalStable", inputSource);
    return mCtx.tv.sources.signalStable(inputSource);
}

void TvManagerConnection::getTvInfo(TvTypeInfo& TvinfoOut) {
    mCtx.trace("getTvInfo");
    // The whole structure is reset before path 0 is filled in, so nothing the caller left in it is
    // sent back. The remaining paths then agree with getRoutePathDtvType.
    TvinfoOut = TvTypeInfo{};
    TvinfoOut.u8RoutePath[0] = int16_t(mCtx.tv.sources.route());
}

bool TvManagerConnection::isTvBootFinished() {
    mCtx.trace("isTvBootFinished");
    // There is no boot phase to wait for, so a client that polls this goes on at its first call.
    return true;
}

void TvManagerConnection::getSystemBoardName(String8& BoardNameOut) {
    mCtx.trace("getSystemBoardName");
    BoardNameOut.setTo("tvsim");
}

void TvManagerConnection::getSystemPanelName(String8& PanelNameOut) {
    mCtx.trace("getSystemPanelName");
    PanelNameOut.setTo("tvsim-panel");
}

void TvManagerConnection::getSystemSoftwareVersion(String8& SWVersionOut) {
    mCtx.trace("getSystemSoftwareVersion");
    SWVersionOut.setTo("tvsim-1.0");
}

bool TvManagerConnection::setEnvironment(const String8& name, const String8& value) {
    mCtx.trace("setEnvironment", name, value);
    // The prefix keeps client-chosen names apart from the service's own keys: a variable called
    // DebugMode is stored as Environment/DebugMode and leaves the setting DebugMode alone.
    // getEnvironment must build the key in the same way.
    mCtx.settings.setText(std::string("Environment/") + name.string(), value.string());
    return true;
}

String8 TvManagerConnection::getEnvironment(const String8& name) {
    mCtx.trace("getEnvironment", name);
    return String8(mCtx.settings.text(std::string("Environment/") + name.string()).c_str());
}

bool TvManagerConnection::setGpioDeviceStatus(int32_t pinId, bool enable) {
    mCtx.trace("setGpioDeviceStatus", pinId, enable);
    // Each pin has its own key, so pin 12 is kept as Gpio/12. The value goes in as a bool, while
    // getGpioDeviceStatus asks for it as an int32_t.
    mCtx.settings.set("Gpio/" + std::to_string(pinId), enable);
    return true;
}

int32_t TvManagerConnection::getGpioDeviceStatus(int32_t pinId) {
    mCtx.trace("getGpioDeviceStatus", pinId);
    // The 0 is the fallback for a pin that was never set, so such a pin reads like a disabled one.
    return mCtx.settings.get<int32_t>("Gpio/" + std::to_string(pinId), 0);
}

bool TvManagerConnection::getZenoInterfaceCommand(String8& cmd) {
    mCtx.trace("getZenoInterfaceCommand");
    // Gives back the text last stored by setZenoInterfaceCommand. The two share one key, so a new
    // command replaces the previous one.
    cmd.setTo(mCtx.settings.text("ZenoInterfaceCommand").c_str());
    return true;
}

bool TvManagerConnection::setZenoInterfaceCommand(const String8& cmd) {
    mCtx.trace("setZenoInterfaceCommand", cmd);
    mCtx.settings.setText("ZenoInterfaceCommand", cmd.string());
    return true;
}

// No block of values to give back: the caller reads a length of 0.
int16_t* TvManagerConnection::setZenoCommonCommand(const String8& interfaceCommand, int32_t& datalength) {
    // Traced before datalength is overwritten, so the line shows the length the caller passed in.
    mCtx.trace("setZenoCommonCommand", interfaceCommand, datalength);
    datalength = 0;
    return nullptr;
}

// The command is data: traced, never run.
int32_t TvManagerConnection::executeShellCmd(const String8& cmd) {
    mCtx.trace("executeShellCmd", cmd);
    // The reply is 0 whatever the command says, so a client cannot tell one command from another
    // by the result.
    return 0;
}

bool TvManagerConnection::readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) {
    // The buffer is left out of the trace arguments: the tracer takes only numbers, bools and
    // strings, and a pointer would stop the build.
    mCtx.trace("readFromSpiFlashByBank", u8Bank, u32Size);
    // The buffer must have room for u32Size bytes, as only that count limits the copy.
    mCtx.spiFlash.read(bankAddress(u8Bank), pu8Buffer, u32Size);
    return true;
}

bool TvManagerConnection::readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) {
    mCtx.trace("readFromSpiFlashByAddr", u32FlashAddr, u32ReadSize);
    // Uses the same store as the bank requests: address 0x20010 is byte 0x10 of bank 2, so data
    // written one way can be read the other way.
    mCtx.spiFlash.read(u32FlashAddr, pu8Readbuffer, u32ReadSize);
    return true;
}

bool TvManagerConnection::writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) {
    mCtx.trace("writeToSpiFlashByBank", u8Bank, u32Size);
    // The bank number is turned into a byte address just as in the read, which is what makes a
    // bank read back what was written to it.
    mCtx.spiFlash.write(bankAddress(u8Bank), pu8Buffer, u32Size);
    return true;
}

bool TvManagerConnection::writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                                const uint8_t* pu8Writebuffer) {
    mCtx.trace("writeToSpiFlashByAddr", u32FlashAddr, u32WriteSize);
    mCtx.spiFlash.write(u32FlashAddr, pu8Writebuffer, u32WriteSize);
    return true;
}

bool TvManagerConnection::readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) {
    mCtx.trace("readFromFlashByBank", u8Bank, u32Size);
    // This is a different store from the SPI flash. The same bank number in the two families names
    // different bytes, and a write to one never shows in the other.
    mCtx.flash.read(bankAddress(u8Bank), pu8Buffer, u32Size);
    return true;
}

bool TvManagerConnection::writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) {
    mCtx.trace("writeToFlashByBank", u8Bank, u32Size);
    mCtx.flash.write(bankAddress(u8Bank), pu8Buffer, u32Size);
    return true;
}

bool TvManagerConnection::readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) {
    mCtx.trace("readFromFlashByAddr", u32FlashAddr, u32ReadSize);
    mCtx.flash.read(u32FlashAddr, pu8Readbuffer, u32ReadSize);
    return true;
}

bool TvManagerConnection::writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                             const uint8_t* pu8Writebuffer) {
    mCtx.trace("writeToFlashByAddr", u32FlashAddr, u32WriteSize);
    mCtx.flash.write(u32FlashAddr, pu8Writebuffer, u32WriteSize);
    return true;
}

bool TvManagerConnection::readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) {
    mCtx.trace("readFromEeprom", u16Index, u16Size);
    // The index is passed on unscaled as the start position. Index and size are each 16 bits wide,
    // so a range can begin near 65535 and reach beyond it.
    mCtx.eeprom.read(u16Index, pu8Buffer, u16Size);
    return true;
}

bool TvManagerConnection::writeToEeprom(uint16_t u16Index, const uint8_t* pu8Buffer, uint16_t u16Size) {
    mCtx.trace("writeToEeprom", u16Index, u16Size);
    mCtx.eeprom.write(u16Index, pu8Buffer, u16Size);
    return true;
}

bool TvManagerConnection::disablePowerOnLogo() {
    mCtx.trace("disablePowerOnLogo");
    // The power-on logo and music switches are traced and acknowledged without being stored.
    // Enabling and disabling therefore give the same reply, and the modes kept by
    // setEnvironmentPowerOnLogoMode and setEnvironmentPowerOnMusicMode do not change.
    return true;
}

bool TvManagerConnection::disablePowerOnMusic() {
    mCtx.trace("disablePowerOnMusic");
    return true;
}

void TvManagerConnection::disableScartOutRgb() {
    mCtx.trace("disableScartOutRgb");
}

bool TvManagerConnection::enablePowerOnLogo(int32_t powerOnLogoMode) {
    mCtx.trace("enablePowerOnLogo", powerOnLogoMode);
    return true;
}

bool TvManagerConnection::enablePowerOnMusic() {
    mCtx.trace("enablePowerOnMusic");
    return true;
}

void TvManagerConnection::enableScartOutRgb() {
    mCtx.trace("enableScartOutRgb");
}

void TvManagerConnection::enterSleepMode(bool bMode, bool bNoSignalPwDn) {
    mCtx.trace("enterSleepMode", bMode, bNoSignalPwDn);
}

int32_t TvManagerConnection::getSystemCurrentGammaTableNo() {
    mCtx.trace("getSystemCurrentGammaTableNo");
    // The current number and the total are both 0, which together describe a set without gamma
    // tables.
    return 0;
}

int32_t TvManagerConnection::getSystemTotalGammaTableNo() {
    mCtx.trace("getSystemTotalGammaTableNo");
    return 0;
}

bool TvManagerConnection::isUsbUpgradeFileValid() {
    mCtx.trace("isUsbUpgradeFileValid");
    // Both overloads say no for any file, so a client that checks first stops before it asks for
    // the USB upgrade.
    return false;
}

bool TvManagerConnection::isUsbUpgradeFileValid(const String8& Filename) {
    mCtx.trace("isUsbUpgradeFileValid", Filename);
    return false;
}

void TvManagerConnection::playPowerOffMusic(const String8& path, int32_t timer_us) {
    mCtx.trace("playPowerOffMusic", path, timer_us);
}

void TvManagerConnection::rebootSystem() {
    // The call returns to the client and the context lives on, so settings and flash contents
    // written earlier can still be read afterwards.
    mCtx.trace("rebootSystem");
}

void TvManagerConnection::prepareReboot() {
    mCtx.trace("prepareReboot");
}

bool TvManagerConnection::resetForOspreyUpgrade(const String8& Filename) {
    mCtx.trace("resetForOspreyUpgrade", Filename);
    return true;
}

bool TvManagerConnection::resetForNandUpgrade() {
    mCtx.trace("resetForNandUpgrade");
    return true;
}

bool TvManagerConnection::resetForNetworkUpgrade() {
    mCtx.trace("resetForNetworkUpgrade");
    return true;
}

bool TvManagerConnection::resetToFactoryDefault() {
    mCtx.trace("resetToFactoryDefault");
    // Success is reported without touching the settings or the byte stores, so values set earlier
    // are still returned after this request.
    return true;
}

void TvManagerConnection::resetPostEvent() {
    mCtx.trace("resetPostEvent");
}

void TvManagerConnection::enterStrMode() {
    mCtx.trace("enterStrMode");
}

bool TvManagerConnection::sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) {
    mCtx.trace("sendStrCommand", eCmd, wParam, lParam);
    return true;
}

bool TvManagerConnection::setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) {
    // The mute state is not kept anywhere, so the trace is the only place where the sequence of
    // mutes and unmutes can be seen.
    mCtx.trace("setVideoMute", bScreenMute, enColor, screenUnMuteTime, eSrcType);
    return true;
}

void TvManagerConnection::setLanguage(int32_t enLanguage) {
    mCtx.trace("setLanguage", enLanguage);
    // Kept under its own key. getCurrentLanguageIndex does not consult it and answers 0 for each
    // language code.
    mCtx.settings.set("Language", enLanguage);
}

bool TvManagerConnection::updateCustomerIniFile(const String8& Keycode, const String8& KeyValue) {
    mCtx.trace("updateCustomerIniFile", Keycode, KeyValue);
    // The key and value go to the trace only; no file is written and the pair is not kept in the
    // settings.
    return true;
}

bool TvManagerConnection::updatePanelIniFile(const String8& Keycode, const String8& KeyValue) {
    mCtx.trace("updatePanelIniFile", Keycode, KeyValue);
    return true;
}

int16_t TvManagerConnection::getDefaultDisplay() {
    mCtx.trace("getDefaultDisplay");
    // The type given to get matches the int16_t that setDefaultDisplay stores; change both
    // together. 0 is the answer before the first set.
    return mCtx.settings.get<int16_t>("DefaultDisplay", 0);
}

bool TvManagerConnection::setDefaultDisplay(int16_t defaultDisplay) {
    mCtx.trace("setDefaultDisplay", defaultDisplay);
    mCtx.settings.set("DefaultDisplay", defaultDisplay);
    return true;
}

bool TvManagerConnection::resetForUsbUpgrade(TvUsbUpgradeCfg /*upgradeCfg*/) {
    // The configuration is a structure, which the tracer cannot print, so the line carries the
    // operation name alone.
    mCtx.trace("resetForUsbUpgrade");
    return true;
}

int32_t TvManagerConnection::getCurrentLanguageIndex(const String8& languageCode) {
    mCtx.trace("getCurrentLanguageIndex", languageCode);
    return 0;
}

void TvManagerConnection::setDebugMode(bool mode) {
    mCtx.trace("setDebugMode", mode);
    mCtx.settings.set("DebugMode", mode);
}

int32_t TvManagerConnection::getFrcVersion() {
    mCtx.trace("getFrcVersion");
    return 0;
}

int32_t TvManagerConnection::startLynxFirmwareUpgrade(const String8& fileName) {
    mCtx.trace("startLynxFirmwareUpgrade", fileName);
    return 0;
}

uint8_t TvManagerConnection::getSarAdcLevel(uint8_t channelid) {
    mCtx.trace("getSarAdcLevel", channelid);
    return 0;
}

void TvManagerConnection::enableI2c(int32_t gId) {
    mCtx.trace("enableI2c", gId);
}

void TvManagerConnection::disableI2c(int32_t gId) {
    mCtx.trace("disableI2c", gId);
}

bool TvManagerConnection::setEnvironmentPowerOnLogoMode(int32_t eLogoMode) {
    mCtx.trace("setEnvironmentPowerOnLogoMode", eLogoMode);
    // This key has no slash after Environment, so it cannot collide with a variable stored by
    // setEnvironment, whose keys begin with "Environment/".
    mCtx.settings.set("EnvironmentPowerOnLogoMode", eLogoMode);
    return true;
}

int32_t TvManagerConnection::getEnvironmentPowerOnLogoMode() {
    mCtx.trace("getEnvironmentPowerOnLogoMode");
    return mCtx.settings.get<int32_t>("EnvironmentPowerOnLogoMode", 0);
}

bool TvManagerConnection::setEnvironmentPowerOnMusicMode(int32_t eMusicMode) {
    mCtx.trace("setEnvironmentPowerOnMusicMode", eMusicMode);
    // Logo and music modes have separate keys, so setting one leaves the other as it was.
    mCtx.settings.set("EnvironmentPowerOnMusicMode", eMusicMode);
    return true;
}

int32_t TvManagerConnection::getEnvironmentPowerOnMusicMode() {
    mCtx.trace("getEnvironmentPowerOnMusicMode");
    return mCtx.settings.get<int32_t>("EnvironmentPowerOnMusicMode", 0);
}

void TvManagerConnection::disableZenoIr() {
    mCtx.trace("disableZenoIr");
}

uint8_t TvManagerConnection::setChannel(uint16_t u16channelnum, bool bcheckblock) {
    mCtx.trace("setChannel", u16channelnum, bcheckblock);
    // The channel number is not applied to the model: the current source and route stay as they
    // are, and the reply is 0 for any channel.
    return 0;
}

bool TvManagerConnection::isSupportModule(int32_t module) {
    mCtx.trace("isSupportModule", module);
    // No optional module is claimed, so a client that asks first takes its path for a set without
    // it.
    return false;
}

bool TvManagerConnection::setVideoExMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                                         int32_t eSrcType) {
    mCtx.trace("setVideoExMute", bScreenMute, enColor, screenUnMuteTime, eSrcType);
    return true;
}

bool TvManagerConnection::setOfflineDetEnable(bool bEnable) {
    mCtx.trace("setOfflineDetEnable", bEnable);
    // Stored as a bool under a key that no request in this class reads back.
    mCtx.settings.set("OfflineDetEnable", bEnable);
    return true;
}

void TvManagerConnection::setNoSignalPWDFlag(bool bEnable) {
    mCtx.trace("setNoSignalPWDFlag", bEnable);
    mCtx.settings.set("NoSignalPWDFlag", bEnable);
}

void TvManagerConnection::setLedBreathOption(uint8_t opt) {
    mCtx.trace("setLedBreathOption", opt);
    mCtx.settings.set("LedBreathOption", opt);
}

void TvManagerConnection::setLedFlashOption(uint8_t opt, uint16_t parm1, uint16_t parm2) {
    // Unlike the breath option, the flash option and its two parameters are not stored.
    mCtx.trace("setLedFlashOption", opt, parm1, parm2);
}

void TvManagerConnection::SetPMLedStatus(uint8_t opt, uint16_t parm1, uint16_t parm2, bool bEnable) {
    mCtx.trace("SetPMLedStatus", opt, parm1, parm2, bEnable);
}

void TvManagerConnection::uart_SetIOMapBase() {
    mCtx.trace("uart_SetIOMapBase");
}

void TvManagerConnection::uart_Connect(int8_t port, int8_t dev) {
    // The tracer widens integers before formatting them, so these 8-bit values show as numbers and
    // not as characters: port 3 prints as 3.
    mCtx.trace("uart_Connect", port, dev);
}

void TvManagerConnection::ResetTimingFlow(uint8_t win) {
    mCtx.trace("ResetTimingFlow", win);
}

void TvManagerConnection::start3DDetect() {
    mCtx.trace("start3DDetect");
}

bool TvManagerConnection::setAVoutEnable(uint8_t u8TveId, uint8_t u8DAC, uint8_t u8Enable) {
    // All three arguments are bytes, including the enable flag, so it is traced as a number such
    // as 1 and not as true.
    mCtx.trace("setAVoutEnable", u8TveId, u8DAC, u8Enable);
    return true;
}
}  // namespace tvsim
