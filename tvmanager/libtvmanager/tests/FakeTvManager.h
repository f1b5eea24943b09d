/*
 * Plays the service end of a transaction so that tests can check how the stub unpacks a request
 * and packs a reply. The stub calls one of these overrides, which hands its inputs to the script
 * with got and then draws its results from the script with next. A test loads the reply words
 * before the transaction, and afterwards compares the received values with the request and checks
 * that no reply word is left. The sequence inside an override is therefore part of the check:
 * inputs go in request order and results come out in reply order.
 */
#ifndef TVMANAGER_TESTS_FAKETVMANAGER_H
#define TVMANAGER_TESTS_FAKETVMANAGER_H

// A TV manager service that records what each operation is handed and
// answers from the case's script.

#include <vector>

#include <tvmanager/ITvManager.h>

#include <wire/Wire.h>

namespace android {

// Deriving from BnTvManager puts the real stub in front of the overrides, so transact on this
// object exercises the unpacking and packing code in the same process.
class FakeTvManager : public BnTvManager {
public:
    // Public because the test loads it before the transaction and reads received, unused and calls
    // from it afterwards.
    wire::Script script;

    // An operation without arguments still calls got, with nothing to record. The stub test
    // expects calls to be above zero for its cases, and this is how an empty request shows that it
    // reached the service.
    void disconnect() override { script.got(); }
    bool disablePowerOnLogo() override { script.got(); return script.next<bool>(); }
    bool disablePowerOnMusic() override { script.got(); return script.next<bool>(); }
    void disableScartOutRgb() override { script.got(); }
    bool enablePowerOnLogo(int32_t powerOnLogoMode) override { script.got(powerOnLogoMode); return script.next<bool>(); }
    bool enablePowerOnMusic() override { script.got(); return script.next<bool>(); }
    void enableScartOutRgb() override { script.got(); }
    void enterSleepMode(bool bMode, bool bNoSignalPwDn) override { script.got(bMode, bNoSignalPwDn); }
    int32_t getCurrentInputSource() override { script.got(); return script.next<int32_t>(); }
    // SrctableOut must have room for kSourceListSize entries. The array is an output, so got
    // records no values and the request stays empty.
    void getSourceList(int32_t* SrctableOut) override {
        script.got();
        for (int i = 0; i < kSourceListSize; ++i) SrctableOut[i] = script.next<int32_t>();
    }
    void getSystemBoardName(String8& BoardNameOut) override { outString(BoardNameOut); }
    int32_t getSystemCurrentGammaTableNo() override { script.got(); return script.next<int32_t>(); }
    void getSystemPanelName(String8& PanelNameOut) override { outString(PanelNameOut); }
    void getSystemSoftwareVersion(String8& SWVersionOut) override { outString(SWVersionOut); }
    int32_t getSystemTotalGammaTableNo() override { script.got(); return script.next<int32_t>(); }
    // The fields are drawn in the order in which the reply carries them. In case 16 the words 1 to
    // 6 land in eTV_type through eIPEnable_type, and the words after them fill the route array.
    void getTvInfo(TvTypeInfo& TvinfoOut) override {
        script.got();
        TvinfoOut.eTV_type = script.next<int32_t>();
        TvinfoOut.eATV_type = script.next<int32_t>();
        TvinfoOut.eDTV_type = script.next<int32_t>();
        TvinfoOut.eAUDIO_type = script.next<int32_t>();
        TvinfoOut.eSTB_type = script.next<int32_t>();
        TvinfoOut.eIPEnable_type = script.next<int32_t>();
        // Iterates by reference because the loop writes into the caller's array; a copy would lose
        // the values. The number of words drawn follows the array's own length.
        for (int16_t& route : TvinfoOut.u8RoutePath) route = script.next<int16_t>();
    }
    bool isTvBootFinished() override { script.got(); return script.next<bool>(); }
    bool isUsbUpgradeFileValid() override { script.got(); return script.next<bool>(); }
    // Shares its name with the overload above but has its own transaction code, 19 instead of 18.
    // The recorded file name tells the two apart, since the other overload records nothing.
    bool isUsbUpgradeFileValid(const String8& Filename) override { script.got(Filename); return script.next<bool>(); }
    void playPowerOffMusic(const String8& path, int32_t timer_us) override { script.got(path, timer_us); }
    void rebootSystem() override { script.got(); }
    void prepareReboot() override { script.got(); }
    bool resetForOspreyUpgrade(const String8& Filename) override { script.got(Filename); return script.next<bool>(); }
    bool resetForNandUpgrade() override { script.got(); return script.next<bool>(); }
    bool resetForNetworkUpgrade() override { script.got(); return script.next<bool>(); }
    bool resetToFactoryDefault() override { script.got(); return script.next<bool>(); }
    void resetPostEvent() override { script.got(); }
    void enterStrMode() override { script.got(); }
    bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) override { script.got(eCmd, wParam, lParam); return script.next<bool>(); }
    bool setInputSource(int32_t eInputSrc) override { script.got(eInputSrc); return script.next<bool>(); }
    // The four-argument form answers code 31 and the one-argument form code 30. The three flags
    // are recorded separately and in order, so a swapped pair shows up when the flags differ.
    bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) override { script.got(eInputSrc, bWriteDB, bUpdateLock, bLock); return script.next<bool>(); }
    bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) override { script.got(bScreenMute, enColor, screenUnMuteTime, eSrcType); return script.next<bool>(); }
    void setLanguage(int32_t enLanguage) override { script.got(enLanguage); }
    int32_t getCurrentDtvRoute() override { script.got(); return script.next<int32_t>(); }
    bool updateCustomerIniFile(const String8& Keycode, const String8& KeyValue) override { script.got(Keycode, KeyValue); return script.next<bool>(); }
    bool updatePanelIniFile(const String8& Keycode, const String8& KeyValue) override { script.got(Keycode, KeyValue); return script.next<bool>(); }
    int16_t getDefaultDisplay() override { script.got(); return script.next<int16_t>(); }
    bool setDefaultDisplay(int16_t defaultDisplay) override { script.got(defaultDisplay); return script.next<bool>(); }
    // The structure is flattened into five flags followed by the path, the same order as the
    // request words of code 40. A new field would have to be added both here and in those cases.
    bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) override {
        script.got(upgradeCfg.IsUpgradeKernel, upgradeCfg.IsUpgradeRootfs, upgradeCfg.IsUpgradeKrlib,
                   upgradeCfg.IsUpgradeApplication, upgradeCfg.IsUpgradeConfig, upgradeCfg.acPath);
        return script.next<bool>();
    }
    int32_t getCurrentLanguageIndex(const String8& languageCode) override { script.got(languageCode); return script.next<int32_t>(); }
    int32_t getRoutePathDtvType(uint8_t index) override { script.got(index); return script.next<int32_t>(); }
    void setDebugMode(bool mode) override { script.got(mode); }
    bool setEnvironment(const String8& name, const String8& value) override { script.got(name, value); return script.next<bool>(); }
    String8 getEnvironment(const String8& name) override { script.got(name); return script.next<String8>(); }
    bool setGpioDeviceStatus(int32_t pinId, bool enable) override { script.got(pinId, enable); return script.next<bool>(); }
    int32_t getGpioDeviceStatus(int32_t pinId) override { script.got(pinId); return script.next<int32_t>(); }
    int32_t getFrcVersion() override { script.got(); return script.next<int32_t>(); }
    int32_t startLynxFirmwareUpgrade(const String8& fileName) override { script.got(fileName); return script.next<int32_t>(); }
    // The buffer is an output and is not recorded, just the bank and the size. The bytes are drawn
    // before the result because the reply carries them in that order: in case 51 the script gives
    // 255, 0, 127, 128 for the buffer and then 1, which is returned as true.
    bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override {
        script.got(u8Bank, u32Size);
        for (size_t i = 0; i < u32Size; ++i) pu8Buffer[i] = script.next<uint8_t>();
        return script.next<bool>();
    }
    // The size comes before the buffer in this signature, unlike the by-bank form. The recorded
    // order is the same in both: the place to read from, then the size.
    bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) override {
        script.got(u32FlashAddr, u32ReadSize);
        for (size_t i = 0; i < u32ReadSize; ++i) pu8Readbuffer[i] = script.next<uint8_t>();
        return script.next<bool>();
    }
    // The bytes are inputs, so they are recorded one by one after the size. For case 53 the
    // received list becomes 1, 2, 255, 16: the bank, the size and the two bytes. With size 0 the
    // loop does not touch the buffer.
    bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override {
        script.got(u8Bank, u32Size);
        for (size_t i = 0; i < u32Size; ++i) script.got(pu8Buffer[i]);
        return script.next<bool>();
    }
    // The size is recorded ahead of the bytes although the buffer is the last parameter, because
    // the request carries the length before the data.
    bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer) override {
        script.got(u32FlashAddr, u32WriteSize);
        for (size_t i = 0; i < u32WriteSize; ++i) script.got(pu8Writebuffer[i]);
        return script.next<bool>();
    }
    bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override {
        script.got(u8Bank, u32Size);
        for (size_t i = 0; i < u32Size; ++i) pu8Buffer[i] = script.next<uint8_t>();
        return script.next<bool>();
    }
    bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override {
        script.got(u8Bank, u32Size);
        for (size_t i = 0; i < u32Size; ++i) script.got(pu8Buffer[i]);
        return script.next<bool>();
    }
    bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize, uint8_t* pu8Readbuffer) override {
        script.got(u32FlashAddr, u32ReadSize);
        for (size_t i = 0; i < u32ReadSize; ++i) pu8Readbuffer[i] = script.next<uint8_t>();
        return script.next<bool>();
    }
    bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize, const uint8_t* pu8Writebuffer) override {
        script.got(u32FlashAddr, u32WriteSize);
        for (size_t i = 0; i < u32WriteSize; ++i) script.got(pu8Writebuffer[i]);
        return script.next<bool>();
    }
    // Index and size are 16 bits wide here, so case 55 can use 65535 as an index and must see it
    // arrive as 65535, not as -1.
    bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) override {
        script.got(u16Index, u16Size);
        for (size_t i = 0; i < u16Size; ++i) pu8Buffer[i] = script.next<uint8_t>();
        return script.next<bool>();
    }
    // Same pattern as the flash writes: case 56 is received as 16, 3, then the bytes 255, 0, 128.
    bool writeToEeprom(uint16_t u16Index, const uint8_t* pu8Buffer, uint16_t u16Size) override {
        script.got(u16Index, u16Size);
        for (size_t i = 0; i < u16Size; ++i) script.got(pu8Buffer[i]);
        return script.next<bool>();
    }
    // The result is an unsigned byte; case 57 uses 255, which would read as -1 if the value were
    // treated as signed on its way back.
    uint8_t getSarAdcLevel(uint8_t channelid) override { script.got(channelid); return script.next<uint8_t>(); }
    // The string is drawn first and the result second, matching the reply of case 58, which holds
    // the text and then 1.
    bool getZenoInterfaceCommand(String8& cmd) override {
        outString(cmd);
        return script.next<bool>();
    }
    bool setZenoInterfaceCommand(const String8& cmd) override { script.got(cmd); return script.next<bool>(); }
    void enableI2c(int32_t gId) override { script.got(gId); }
    void disableI2c(int32_t gId) override { script.got(gId); }
    bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode) override { script.got(eLogoMode); return script.next<bool>(); }
    int32_t getEnvironmentPowerOnLogoMode() override { script.got(); return script.next<int32_t>(); }
    bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode) override { script.got(eMusicMode); return script.next<bool>(); }
    int32_t getEnvironmentPowerOnMusicMode() override { script.got(); return script.next<int32_t>(); }
    void disableZenoIr() override { script.got(); }
    void set_source(int32_t intdestsource) override { script.got(intdestsource); }
    int32_t get_source() override { script.got(); return script.next<int32_t>(); }
    // datalength is both input and output, so it has to be recorded before the reply overwrites
    // it. In the case with five values the script receives the text and 0, then supplies 5 and the
    // values 0, -1, 200, -3, 400. The returned pointer belongs to this object and stays valid
    // until the next call changes mBlock.
    int16_t* setZenoCommonCommand(const String8& interfaceCommand, int32_t& datalength) override {
        script.got(interfaceCommand, datalength);
        datalength = script.next<int32_t>();
        // Without this the values of an earlier call would stay at the front of the block and be
        // returned in place of the new ones.
        mBlock.clear();
        for (int32_t i = 0; i < datalength; ++i) mBlock.push_back(script.next<int16_t>());
        // For a count of 0 the vector is empty and its pointer must not be read through;
        // datalength is what limits the reader.
        return mBlock.data();
    }
    uint8_t getCurrentMainInputSource() override { script.got(); return script.next<uint8_t>(); }
    uint8_t getCurrentSubInputSource() override { script.got(); return script.next<uint8_t>(); }
    bool isSignalStable(int32_t inputSource) override { script.got(inputSource); return script.next<bool>(); }
    uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock) override { script.got(u16channelnum, bcheckblock); return script.next<uint8_t>(); }
    bool isSupportModule(int32_t module) override { script.got(module); return script.next<bool>(); }
    int32_t executeShellCmd(const String8& cmd) override { script.got(cmd); return script.next<int32_t>(); }
    bool setVideoExMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime, int32_t eSrcType) override { script.got(bScreenMute, enColor, screenUnMuteTime, eSrcType); return script.next<bool>(); }
    bool setOfflineDetEnable(bool bEnable) override { script.got(bEnable); return script.next<bool>(); }
    void setNoSignalPWDFlag(bool bEnable) override { script.got(bEnable); }
    void setLedBreathOption(uint8_t opt) override { script.got(opt); }
    void setLedFlashOption(uint8_t opt, uint16_t parm1, uint16_t parm2) override { script.got(opt, parm1, parm2); }
    void SetPMLedStatus(uint8_t opt, uint16_t parm1, uint16_t parm2, bool bEnable) override { script.got(opt, parm1, parm2, bEnable); }
    void uart_SetIOMapBase() override { script.got(); }
    // Both parameters are signed bytes, so the port -1 of case 91 has to be received as -1 and not
    // as 255.
    void uart_Connect(int8_t port, int8_t dev) override { script.got(port, dev); }
    void ResetTimingFlow(uint8_t win) override { script.got(win); }
    void start3DDetect() override { script.got(); }
    bool setAVoutEnable(uint8_t u8TveId, uint8_t u8DAC, uint8_t u8Enable) override { script.got(u8TveId, u8DAC, u8Enable); return script.next<bool>(); }

private:
    // Common path of the operations that return text through a reference. The call is recorded
    // without values because the caller's old text is not part of the request. The string is
    // handed to the script's check before it is filled; after the assignment the check would see
    // the new text.
    void outString(String8& out) {
        script.got();
        script.expectEmptyOut(out);
        out = script.next<String8>();
    }

    // Keeps the block alive after setZenoCommonCommand returns, since the stub still has to read
    // it to write the reply.
    std::vector<int16_t> mBlock;
};

}  // namespace android

#endif
