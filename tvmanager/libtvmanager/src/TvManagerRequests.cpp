/*
 * Maps the facade's requests onto ITvManager calls, with request for those that return a value and
 * perform for those that don't. The connection passed first decides the behaviour: getITvManager()
 * may look up the service and connect before the call, while mTvManager.get() takes what is stored
 * at that moment. Unlike setInputSource, these methods hold no mutex of their own around the call,
 * so requests from several threads may overlap. Arguments are passed on without range checks.
 */
#include <tvmanager/TvManager.h>

#include <serviceclient/Forward.h>

// The facade's requests: each is sent on the connection, or answered with
// its default (0, false, an empty string, a null block; out-parameters
// untouched) when there is none.

namespace android {

using serviceclient::perform;
using serviceclient::request;

// Static requests connect on demand.
bool TvManager::disablePowerOnLogo() {
    // The temporary strong reference lasts until the call returns, so the connection object stays
    // alive even if binderDied clears mTvManager meanwhile. The same holds for the requests below.
    return request(getITvManager(), false, &ITvManager::disablePowerOnLogo);
}

bool TvManager::disablePowerOnMusic() {
    return request(getITvManager(), false, &ITvManager::disablePowerOnMusic);
}

void TvManager::disableScartOutRgb() {
    // perform gives nothing back, so the caller can't learn from this method whether the request
    // was sent.
    perform(getITvManager(), &ITvManager::disableScartOutRgb);
}

bool TvManager::enablePowerOnLogo(int32_t powerOnLogoMode) {
    return request(getITvManager(), false, &ITvManager::enablePowerOnLogo, powerOnLogoMode);
}

bool TvManager::enablePowerOnMusic() {
    return request(getITvManager(), false, &ITvManager::enablePowerOnMusic);
}

void TvManager::enableScartOutRgb() {
    perform(getITvManager(), &ITvManager::enableScartOutRgb);
}

void TvManager::enterSleepMode(bool bMode, bool bNoSignalPwDn) {
    perform(getITvManager(), &ITvManager::enterSleepMode, bMode, bNoSignalPwDn);
}

int32_t TvManager::getCurrentInputSource() {
    // A result of 0 can mean input source 0 or no connection; the caller can't tell them apart
    // from the value.
    return request(getITvManager(), 0, &ITvManager::getCurrentInputSource);
}

void TvManager::getSourceList(int32_t* SrctableOut) {
    // No length goes with the pointer, so the caller must supply an array big enough for the
    // entries that ITvManager::getSourceList writes. Fill it beforehand, because without a
    // connection it keeps its old contents.
    perform(getITvManager(), &ITvManager::getSourceList, SrctableOut);
}

void TvManager::getSystemBoardName(String8& BoardNameOut) {
    // With no return value, an unchanged string is the only hint that nothing was fetched. Passing
    // in an empty string makes that case visible; the panel name and software version getters work
    // alike.
    perform(getITvManager(), &ITvManager::getSystemBoardName, BoardNameOut);
}

int32_t TvManager::getSystemCurrentGammaTableNo() {
    return request(getITvManager(), 0, &ITvManager::getSystemCurrentGammaTableNo);
}

void TvManager::getSystemPanelName(String8& PanelNameOut) {
    perform(getITvManager(), &ITvManager::getSystemPanelName, PanelNameOut);
}

void TvManager::getSystemSoftwareVersion(String8& SWVersionOut) {
    perform(getITvManager(), &ITvManager::getSystemSoftwareVersion, SWVersionOut);
}

int32_t TvManager::getSystemTotalGammaTableNo() {
    return request(getITvManager(), 0, &ITvManager::getSystemTotalGammaTableNo);
}

void TvManager::getTvInfo(TvTypeInfo& TvinfoOut) {
    // Initialise the struct before the call: without a connection its fields keep what the caller
    // had in them.
    perform(getITvManager(), &ITvManager::getTvInfo, TvinfoOut);
}

bool TvManager::isTvBootFinished() {
    return request(getITvManager(), false, &ITvManager::isTvBootFinished);
}

bool TvManager::isUsbUpgradeFileValid() {
    // ITvManager overloads this name, so the signature is spelled out to choose which member the
    // pointer means; without it the address would be ambiguous.
    return request<bool()>(getITvManager(), false, &ITvManager::isUsbUpgradeFileValid);
}

bool TvManager::isUsbUpgradeFileValid(const String8& Filename) {
    // The spelled-out type must match the declared parameter exactly, reference and const
    // included, or no overload is found.
    return request<bool(const String8&)>(getITvManager(), false, &ITvManager::isUsbUpgradeFileValid, Filename);
}

void TvManager::playPowerOffMusic(const String8& path, int32_t timer_us) {
    perform(getITvManager(), &ITvManager::playPowerOffMusic, path, timer_us);
}

void TvManager::rebootSystem() {
    perform(getITvManager(), &ITvManager::rebootSystem);
}

void TvManager::prepareReboot() {
    perform(getITvManager(), &ITvManager::prepareReboot);
}

bool TvManager::resetForOspreyUpgrade(const String8& Filename) {
    // false covers both a refusal by the service and no connection, so it doesn't prove that the
    // service saw the request. The other reset requests returning bool share this.
    return request(getITvManager(), false, &ITvManager::resetForOspreyUpgrade, Filename);
}

bool TvManager::resetForNandUpgrade() {
    return request(getITvManager(), false, &ITvManager::resetForNandUpgrade);
}

bool TvManager::resetForNetworkUpgrade() {
    return request(getITvManager(), false, &ITvManager::resetForNetworkUpgrade);
}

bool TvManager::resetToFactoryDefault() {
    return request(getITvManager(), false, &ITvManager::resetToFactoryDefault);
}

void TvManager::resetPostEvent() {
    perform(getITvManager(), &ITvManager::resetPostEvent);
}

void TvManager::enterStrMode() {
    perform(getITvManager(), &ITvManager::enterStrMode);
}

bool TvManager::sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) {
    return request(getITvManager(), false, &ITvManager::sendStrCommand, eCmd, wParam, lParam);
}

bool TvManager::setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) {
    // Connects on demand, whereas setVideoExMute takes the same arguments but does nothing when no
    // connection is stored.
    return request(getITvManager(), false, &ITvManager::setVideoMute, bScreenMute, enColor, screenUnMuteTime, eSrcType);
}

void TvManager::setLanguage(int32_t enLanguage) {
    perform(getITvManager(), &ITvManager::setLanguage, enLanguage);
}

int32_t TvManager::getCurrentDtvRoute() {
    return request(getITvManager(), 0, &ITvManager::getCurrentDtvRoute);
}

bool TvManager::updateCustomerIniFile(const String8& Keycode, const String8& KeyValue) {
    return request(getITvManager(), false, &ITvManager::updateCustomerIniFile, Keycode, KeyValue);
}

bool TvManager::updatePanelIniFile(const String8& Keycode, const String8& KeyValue) {
    return request(getITvManager(), false, &ITvManager::updatePanelIniFile, Keycode, KeyValue);
}

int16_t TvManager::getDefaultDisplay() {
    // The literal 0 is converted to the int16_t result, so display number 0 and a missing
    // connection look alike.
    return request(getITvManager(), 0, &ITvManager::getDefaultDisplay);
}

bool TvManager::setDefaultDisplay(int16_t defaultDisplay) {
    return request(getITvManager(), false, &ITvManager::setDefaultDisplay, defaultDisplay);
}

bool TvManager::resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) {
    // The configuration is taken by value, so later changes to the caller's struct don't affect
    // the request. Its parcel layout is set by writeRecord for TvUsbUpgradeCfg.
    return request(getITvManager(), false, &ITvManager::resetForUsbUpgrade, upgradeCfg);
}

int32_t TvManager::getCurrentLanguageIndex(const String8& languageCode) {
    return request(getITvManager(), 0, &ITvManager::getCurrentLanguageIndex, languageCode);
}

int32_t TvManager::getRoutePathDtvType(uint8_t index) {
    // The index is 8 bits wide and narrows before it gets here: a caller passing 256 asks for
    // index 0.
    return request(getITvManager(), 0, &ITvManager::getRoutePathDtvType, index);
}

void TvManager::setDebugMode(bool mode) {
    perform(getITvManager(), &ITvManager::setDebugMode, mode);
}

bool TvManager::setEnvironment(const String8& name, const String8& value) {
    return request(getITvManager(), false, &ITvManager::setEnvironment, name, value);
}

String8 TvManager::getEnvironment(const String8& name) {
    // An empty string may be the stored value or the fallback, so it isn't proof that the variable
    // is unset.
    return request(getITvManager(), String8(), &ITvManager::getEnvironment, name);
}

bool TvManager::setGpioDeviceStatus(int32_t pinId, bool enable) {
    return request(getITvManager(), false, &ITvManager::setGpioDeviceStatus, pinId, enable);
}

int32_t TvManager::getGpioDeviceStatus(int32_t pinId) {
    return request(getITvManager(), 0, &ITvManager::getGpioDeviceStatus, pinId);
}

int32_t TvManager::getFrcVersion() {
    return request(getITvManager(), 0, &ITvManager::getFrcVersion);
}

int32_t TvManager::startLynxFirmwareUpgrade(const String8& fileName) {
    // 0 is also what comes back with no connection, so don't take it as a sign that the upgrade
    // started.
    return request(getITvManager(), 0, &ITvManager::startLynxFirmwareUpgrade, fileName);
}

bool TvManager::readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) {
    // pu8Buffer must have room for u32Size bytes. Use its contents just after a true result, as
    // without a connection it isn't written. Note the order here: bank, buffer, size.
    return request(getITvManager(), false, &ITvManager::readFromSpiFlashByBank, u8Bank, pu8Buffer, u32Size);
}

bool TvManager::readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) {
    // The address variants put the size before the buffer, the reverse of the bank variants. Keep
    // the order when copying a call from one to the other.
    return request(getITvManager(), false, &ITvManager::readFromSpiFlashByAddr, u32FlashAddr, u32ReadSize, pu8Readbuffer);
}

bool TvManager::writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) {
    // The buffer must hold at least u32Size readable bytes; the pointer carries no length that
    // could be checked here.
    return request(getITvManager(), false, &ITvManager::writeToSpiFlashByBank, u8Bank, pu8Buffer, u32Size);
}

bool TvManager::writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer) {
    return request(getITvManager(), false, &ITvManager::writeToSpiFlashByAddr, u32FlashAddr, u32WriteSize, pu8Writebuffer);
}

bool TvManager::readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) {
    return request(getITvManager(), false, &ITvManager::readFromFlashByBank, u8Bank, pu8Buffer, u32Size);
}

bool TvManager::writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) {
    return request(getITvManager(), false, &ITvManager::writeToFlashByBank, u8Bank, pu8Buffer, u32Size);
}

bool TvManager::readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) {
    // Same argument order as the SPI address variant: address, size, buffer.
    return request(getITvManager(), false, &ITvManager::readFromFlashByAddr, u32FlashAddr, u32ReadSize, pu8Readbuffer);
}

bool TvManager::writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer) {
    return request(getITvManager(), false, &ITvManager::writeToFlashByAddr, u32FlashAddr, u32WriteSize, pu8Writebuffer);
}

bool TvManager::readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) {
    // The size is 16 bits wide, so one call covers at most 65535 bytes, and a caller passing 65536
    // would ask for 0. Larger transfers have to be split by the caller.
    return request(getITvManager(), false, &ITvManager::readFromEeprom, u16Index, pu8Buffer, u16Size);
}

bool TvManager::writeToEeprom(uint16_t u16Index, const uint8_t* pu8Buffer, uint16_t u16Size) {
    return request(getITvManager(), false, &ITvManager::writeToEeprom, u16Index, pu8Buffer, u16Size);
}

uint8_t TvManager::getSarAdcLevel(uint8_t channelid) {
    // A level of 0 is a possible reading as well as the fallback, so a single 0 says little by
    // itself.
    return request(getITvManager(), 0, &ITvManager::getSarAdcLevel, channelid);
}

bool TvManager::getZenoInterfaceCommand(String8& cmd) {
    // Check the result before using cmd: on false for lack of a connection it still holds the
    // caller's old text.
    return request(getITvManager(), false, &ITvManager::getZenoInterfaceCommand, cmd);
}

bool TvManager::setZenoInterfaceCommand(const String8& cmd) {
    return request(getITvManager(), false, &ITvManager::setZenoInterfaceCommand, cmd);
}

void TvManager::enableI2c(int32_t gId) {
    // No count of users is kept here: each call is forwarded as it comes, so nested enables aren't
    // balanced against disables by the facade.
    perform(getITvManager(), &ITvManager::enableI2c, gId);
}

void TvManager::disableI2c(int32_t gId) {
    perform(getITvManager(), &ITvManager::disableI2c, gId);
}

bool TvManager::setEnvironmentPowerOnLogoMode(int32_t eLogoMode) {
    return request(getITvManager(), false, &ITvManager::setEnvironmentPowerOnLogoMode, eLogoMode);
}

int32_t TvManager::getEnvironmentPowerOnLogoMode() {
    return request(getITvManager(), 0, &ITvManager::getEnvironmentPowerOnLogoMode);
}

bool TvManager::setEnvironmentPowerOnMusicMode(int32_t eMusicMode) {
    return request(getITvManager(), false, &ITvManager::setEnvironmentPowerOnMusicMode, eMusicMode);
}

int32_t TvManager::getEnvironmentPowerOnMusicMode() {
    return request(getITvManager(), 0, &ITvManager::getEnvironmentPowerOnMusicMode);
}

void TvManager::disableZenoIr() {
    perform(getITvManager(), &ITvManager::disableZenoIr);
}

void TvManager::set_source(int32_t intdestsource) {
    perform(getITvManager(), &ITvManager::set_source, intdestsource);
}

int32_t TvManager::get_source() {
    return request(getITvManager(), 0, &ITvManager::get_source);
}

int16_t* TvManager::setZenoCommonCommand(const String8& interfaceCommand, int32_t& datalength) {
    // Test the returned pointer before reading datalength. Without a connection the pointer is
    // null and datalength keeps its earlier value, which may well be non-zero.
    return request(getITvManager(), nullptr, &ITvManager::setZenoCommonCommand, interfaceCommand, datalength);
}

uint8_t TvManager::getCurrentMainInputSource() {
    // Returns 8 bits, while getCurrentInputSource returns 32; again 0 doubles as the answer for no
    // connection.
    return request(getITvManager(), 0, &ITvManager::getCurrentMainInputSource);
}

uint8_t TvManager::getCurrentSubInputSource() {
    return request(getITvManager(), 0, &ITvManager::getCurrentSubInputSource);
}

bool TvManager::isSignalStable(int32_t inputSource) {
    return request(getITvManager(), false, &ITvManager::isSignalStable, inputSource);
}

uint8_t TvManager::setChannel(uint16_t u16channelnum, bool bcheckblock) {
    // The channel number narrows to 16 bits at the call: 65537 would arrive as channel 1.
    return request(getITvManager(), 0, &ITvManager::setChannel, u16channelnum, bcheckblock);
}

bool TvManager::isSupportModule(int32_t module) {
    return request(getITvManager(), false, &ITvManager::isSupportModule, module);
}

int32_t TvManager::executeShellCmd(const String8& cmd) {
    // By shell convention 0 means success, but it is also the fallback, so 0 alone doesn't show
    // that the command ran.
    return request(getITvManager(), 0, &ITvManager::executeShellCmd, cmd);
}

// Instance requests use the current connection only.
bool TvManager::setVideoExMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) {
    // After binderDied has cleared mTvManager, this and the requests below do nothing until
    // connect or a request using getITvManager stores a new connection. Calling them first in a
    // fresh process therefore has no effect.
    return request(mTvManager.get(), false, &ITvManager::setVideoExMute, bScreenMute, enColor, screenUnMuteTime, eSrcType);
}

bool TvManager::setOfflineDetEnable(bool bEnable) {
    return request(mTvManager.get(), false, &ITvManager::setOfflineDetEnable, bEnable);
}

void TvManager::setNoSignalPWDFlag(bool bEnable) {
    // Without a stored connection the flag is dropped, not remembered, so it must be set again
    // after connecting.
    perform(mTvManager.get(), &ITvManager::setNoSignalPWDFlag, bEnable);
}

void TvManager::setLedBreathOption(uint8_t opt) {
    perform(mTvManager.get(), &ITvManager::setLedBreathOption, opt);
}

void TvManager::setLedFlashOption(uint8_t opt, uint16_t parm1, uint16_t parm2) {
    perform(mTvManager.get(), &ITvManager::setLedFlashOption, opt, parm1, parm2);
}

void TvManager::SetPMLedStatus(uint8_t opt, uint16_t parm1, uint16_t parm2, bool bEnable) {
    perform(mTvManager.get(), &ITvManager::SetPMLedStatus, opt, parm1, parm2, bEnable);
}

void TvManager::uart_SetIOMapBase() {
    perform(mTvManager.get(), &ITvManager::uart_SetIOMapBase);
}

void TvManager::uart_Connect(int8_t port, int8_t dev) {
    // Both values are signed 8-bit: a port given as 200 would be passed on as -56.
    perform(mTvManager.get(), &ITvManager::uart_Connect, port, dev);
}

void TvManager::ResetTimingFlow(uint8_t win) {
    perform(mTvManager.get(), &ITvManager::ResetTimingFlow, win);
}

void TvManager::start3DDetect() {
    perform(mTvManager.get(), &ITvManager::start3DDetect);
}

bool TvManager::setAVoutEnable(uint8_t u8TveId, uint8_t u8DAC, uint8_t u8Enable) {
    // u8Enable is a byte, not a bool, and goes out as given: 2 stays 2 instead of becoming 1.
    return request(mTvManager.get(), false, &ITvManager::setAVoutEnable, u8TveId, u8DAC, u8Enable);
}

}  // namespace android
