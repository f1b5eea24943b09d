// The TV manager: the model's input sources, route and signal; flash and
// EEPROM that read back what was written; settings for the rest.
#ifndef TVSIM_TVMANAGERSERVICE_H
#define TVSIM_TVMANAGERSERVICE_H

#include <tvmanager/ITvManagerClient.h>
#include <tvmanager/ITvManagerService.h>

#include "ByteStore.h"
#include "Service.h"

namespace tvsim {

using android::String8;
using android::TvTypeInfo;
using android::TvUsbUpgradeCfg;

// Adds the memories of the TV manager to the common service state. The trace, the settings and the
// tv model that the requests use are inherited from Service.
struct TvManagerContext : Service<android::ITvManagerClient> {
    TvManagerContext(Tv& tv, bool traced) : Service(tv, kTvManager, traced) {}

    // Shared by the SPI requests by bank and by address; a bank number n stands for position n *
    // 65536 in it.
    ByteStore spiFlash;
    // Has the same bank layout as spiFlash but separate contents, so the two families of requests
    // must not be pointed at one store.
    ByteStore flash;
    // Positions come straight from a 16-bit index, with no bank arithmetic.
    ByteStore eeprom;
};

// Has no fields of its own: the requests work on TvManagerContext and the model behind it, and new
// state belongs there and not in the connection.
class TvManagerConnection : public Connection<android::BnTvManager, TvManagerContext> {
public:
    using Connection::Connection;

    void disconnect() override;
    int32_t getCurrentInputSource() override;
    // The main and sub variants return 8 bits where getCurrentInputSource returns 32, though all
    // three report the same source.
    uint8_t getCurrentMainInputSource() override;
    uint8_t getCurrentSubInputSource() override;
    // The pointer comes without a length. The caller must supply ITvManager::kSourceListSize
    // words, since that many are always written.
    void getSourceList(int32_t* SrctableOut) override;
    bool setInputSource(int32_t eInputSrc) override;
    // Differs from the overload above only in what is traced; the extra flags do not influence the
    // switch.
    bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) override;
    // This setter and get_source work on the same current source as setInputSource and
    // getCurrentInputSource, so the two pairs can be mixed. This one gives no result.
    void set_source(int32_t intdestsource) override;
    int32_t get_source() override;
    int32_t getCurrentDtvRoute() override;
    // Meaningful for index 0 only, where it equals getCurrentDtvRoute.
    int32_t getRoutePathDtvType(uint8_t index) override;
    bool isSignalStable(int32_t inputSource) override;
    void getTvInfo(TvTypeInfo& TvinfoOut) override;
    bool isTvBootFinished() override;
    void getSystemBoardName(String8& BoardNameOut) override;
    void getSystemPanelName(String8& PanelNameOut) override;
    void getSystemSoftwareVersion(String8& SWVersionOut) override;
    bool setEnvironment(const String8& name, const String8& value) override;
    // Returns a String8 by value, built from the stored text, so the result does not depend on
    // later changes to the settings.
    String8 getEnvironment(const String8& name) override;
    bool setGpioDeviceStatus(int32_t pinId, bool enable) override;
    int32_t getGpioDeviceStatus(int32_t pinId) override;
    bool getZenoInterfaceCommand(String8& cmd) override;
    bool setZenoInterfaceCommand(const String8& cmd) override;
    // The result is a null pointer, and datalength is set to 0 to match it. If values are ever
    // returned, the length has to be set along with them, as the caller goes by it.
    int16_t* setZenoCommonCommand(const String8& interfaceCommand, int32_t& datalength) override;
    int32_t executeShellCmd(const String8& cmd) override;
    bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override;
    // The address form takes the size before the buffer, while the bank form takes the buffer
    // before the size. Keep to each order when adding a call or an override.
    bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) override;
    bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override;
    bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer) override;
    // The plain flash requests repeat the SPI set's signatures, including the differing argument
    // order, but act on the other store.
    bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override;
    bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override;
    bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) override;
    bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer) override;
    // A 16-bit size limits one request to 65535 bytes, unlike the flash requests with their 32-bit
    // sizes.
    bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) override;
    bool writeToEeprom(uint16_t u16Index, const uint8_t* pu8Buffer, uint16_t u16Size) override;

    // Requests the model does not use.
    bool disablePowerOnLogo() override;
    bool disablePowerOnMusic() override;
    void disableScartOutRgb() override;
    bool enablePowerOnLogo(int32_t powerOnLogoMode) override;
    bool enablePowerOnMusic() override;
    void enableScartOutRgb() override;
    void enterSleepMode(bool bMode, bool bNoSignalPwDn) override;
    int32_t getSystemCurrentGammaTableNo() override;
    int32_t getSystemTotalGammaTableNo() override;
    // The two overloads are separate requests, and both answer false.
    bool isUsbUpgradeFileValid() override;
    bool isUsbUpgradeFileValid(const String8& Filename) override;
    void playPowerOffMusic(const String8& path, int32_t timer_us) override;
    void rebootSystem() override;
    // Like rebootSystem, this leaves the service running and the context untouched.
    void prepareReboot() override;
    bool resetForOspreyUpgrade(const String8& Filename) override;
    bool resetForNandUpgrade() override;
    bool resetForNetworkUpgrade() override;
    bool resetToFactoryDefault() override;
    void resetPostEvent() override;
    void enterStrMode() override;
    bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) override;
    bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) override;
    // A few requests in this group do keep their value in the settings, this one among them;
    // others leave nothing but a trace line.
    void setLanguage(int32_t enLanguage) override;
    bool updateCustomerIniFile(const String8& Keycode, const String8& KeyValue) override;
    bool updatePanelIniFile(const String8& Keycode, const String8& KeyValue) override;
    int16_t getDefaultDisplay() override;
    bool setDefaultDisplay(int16_t defaultDisplay) override;
    // The configuration arrives by value and is neither stored nor traced.
    bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) override;
    int32_t getCurrentLanguageIndex(const String8& languageCode) override;
    void setDebugMode(bool mode) override;
    int32_t getFrcVersion() override;
    int32_t startLynxFirmwareUpgrade(const String8& fileName) override;
    uint8_t getSarAdcLevel(uint8_t channelid) override;
    void enableI2c(int32_t gId) override;
    void disableI2c(int32_t gId) override;
    bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode) override;
    // Reads back what the setter above stored, or 0 if it was never called; the music pair below
    // works in the same way under its own key.
    int32_t getEnvironmentPowerOnLogoMode() override;
    bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode) override;
    int32_t getEnvironmentPowerOnMusicMode() override;
    void disableZenoIr() override;
    uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock) override;
    bool isSupportModule(int32_t module) override;
    bool setVideoExMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) override;
    bool setOfflineDetEnable(bool bEnable) override;
    void setNoSignalPWDFlag(bool bEnable) override;
    void setLedBreathOption(uint8_t opt) override;
    // The LED requests that carry parameters are traced only, whereas setLedBreathOption stores
    // its option.
    void setLedFlashOption(uint8_t opt, uint16_t parm1, uint16_t parm2) override;
    void SetPMLedStatus(uint8_t opt, uint16_t parm1, uint16_t parm2, bool bEnable) override;
    void uart_SetIOMapBase() override;
    void uart_Connect(int8_t port, int8_t dev) override;
    void ResetTimingFlow(uint8_t win) override;
    void start3DDetect() override;
    bool setAVoutEnable(uint8_t u8TveId, uint8_t u8DAC, uint8_t u8Enable) override;
};

using TvManagerEntry = Entry<android::BnTvManagerService, android::ITvManager, TvManagerConnection>;

}  // namespace tvsim

#endif
