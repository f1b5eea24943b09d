/*
 * Turns incoming binder transactions into calls on the TV manager service. onTransact picks the
 * route by transaction code: plain calls go through serve with a pointer to the ITvManager member,
 * while calls with out-parameters, an in-out count or a byte block have handlers of their own.
 * Those handlers share one path: they check the request with admits, read any arguments in the
 * order the proxy wrote them, call the service, and write the results in the order the proxy reads
 * them. An order or type changed here must therefore change in BpTvManager as well.
 */
#include <tvmanager/ITvManager.h>

#include <vector>

#include <serviceclient/ByteBuffers.h>

namespace android {

using serviceclient::read;
using serviceclient::write;

// A case must name the same operation that BpTvManager sends under that code, because the code is
// what selects the call. The status returned by the handlers below describes the transaction, not
// the operation: a service method that returns false still yields NO_ERROR, with the false carried
// inside the reply.
status_t BnTvManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case DISCONNECT: return serve(data, reply, &ITvManager::disconnect);
        case TVMANAGER_DISABLE_POWER_ON_LOGO: return serve(data, reply, &ITvManager::disablePowerOnLogo);
        case TVMANAGER_DISABLE_POWER_ON_MUSIC: return serve(data, reply, &ITvManager::disablePowerOnMusic);
        case TVMANAGER_DISABLE_SCART_OUT_RGB: return serve(data, reply, &ITvManager::disableScartOutRgb);
        case TVMANAGER_ENABLE_POWER_ON_LOGO: return serve(data, reply, &ITvManager::enablePowerOnLogo);
        case TVMANAGER_ENABLE_POWER_ON_MUSIC: return serve(data, reply, &ITvManager::enablePowerOnMusic);
        case TVMANAGER_ENABLE_SCART_OUT_RGB: return serve(data, reply, &ITvManager::enableScartOutRgb);
        case TVMANAGER_ENTER_SLEEP_MODE: return serve(data, reply, &ITvManager::enterSleepMode);
        case TVMANAGER_GET_CURRENT_INPUT_SOURCE: return serve(data, reply, &ITvManager::getCurrentInputSource);
        // Not routed through serve: getSourceList takes a bare int32_t pointer, and nothing in
        // that type says how many entries to send back.
        case TVMANAGER_GET_SOURCE_LIST: return onSourceList(data, reply);
        case TVMANAGER_GET_SYSTEM_BOARD_NAME: return onOutString(&ITvManager::getSystemBoardName, data, reply);
        case TVMANAGER_GET_CURRENT_GAMMATABLE_NO:
            return serve(data, reply, &ITvManager::getSystemCurrentGammaTableNo);
        case TVMANAGER_GET_SYSTEM_PANEL_NAME: return onOutString(&ITvManager::getSystemPanelName, data, reply);
        case TVMANAGER_GET_SYSTEM_SW_VERSION: return onOutString(&ITvManager::getSystemSoftwareVersion, data, reply);
        case TVMANAGER_GET_SYSTEM_TOTAL_GAMMATABLE_NO:
            return serve(data, reply, &ITvManager::getSystemTotalGammaTableNo);
        case TVMANAGER_GET_TVINFO: return onTvInfo(data, reply);
        case TVMANAGER_IS_TV_BOOT_FINISHED: return serve(data, reply, &ITvManager::isTvBootFinished);
        case TVMANAGER_IS_USBUPGRADE_FILE_VALID:
            // isUsbUpgradeFileValid is overloaded, so its address alone is ambiguous. The explicit
            // signature picks the overload, here the one without arguments; the next case picks
            // the one taking a file name.
            return serve<bool()>(data, reply, &ITvManager::isUsbUpgradeFileValid);
        case TVMANAGER_IS_USBUPGRADE_FILE_VALID_S:
            return serve<bool(const String8&)>(data, reply, &ITvManager::isUsbUpgradeFileValid);
        case TVMANAGER_POWEROFF_MUSIC: return serve(data, reply, &ITvManager::playPowerOffMusic);
        case TVMANAGER_REBOOT_SYSTEM: return serve(data, reply, &ITvManager::rebootSystem);
        case TVMANAGER_RESET_FOR_OSPREY_UPGRADE: return serve(data, reply, &ITvManager::resetForOspreyUpgrade);
        case TVMANAGER_RESET_FOR_NAND_UPGRADE: return serve(data, reply, &ITvManager::resetForNandUpgrade);
        case TVMANAGER_RESET_FOR_NETWORK_UPGRADE: return serve(data, reply, &ITvManager::resetForNetworkUpgrade);
        case TVMANAGER_RESET_FOR_FACTORY_DEFAULT: return serve(data, reply, &ITvManager::resetToFactoryDefault);
        case TVMANAGER_SET_INPUT_SOURCE: return serve<bool(int32_t)>(data, reply, &ITvManager::setInputSource);
        case TVMANAGER_SET_INPUT_SOURCE_WRITEDB:
            // The signature again selects the overload. The order int32_t, bool, bool, bool has to
            // match the proxy, which sends the source, then bWriteDB, bUpdateLock and bLock.
            return serve<bool(int32_t, bool, bool, bool)>(data, reply, &ITvManager::setInputSource);
        case TVMANAGER_SET_VIDEO_MUTE: return serve(data, reply, &ITvManager::setVideoMute);
        case TVMANAGER_SET_LANGUAGE: return serve(data, reply, &ITvManager::setLanguage);
        case TVMANAGER_GET_DTVROUTE: return serve(data, reply, &ITvManager::getCurrentDtvRoute);
        case TVMANAGER_UPDATE_CUS_INI: return serve(data, reply, &ITvManager::updateCustomerIniFile);
        case TVMANAGER_UPDATE_PNL_INI: return serve(data, reply, &ITvManager::updatePanelIniFile);
        case TVMANAGER_GET_DEFAULT_DISPLAY: return serve(data, reply, &ITvManager::getDefaultDisplay);
        case TVMANAGER_SET_DEFAULT_DISPLAY: return serve(data, reply, &ITvManager::setDefaultDisplay);
        case TVMANAGER_RESET_FOR_USB_UPDATE: return serve(data, reply, &ITvManager::resetForUsbUpgrade);
        case TVMANAGER_GET_CUR_LANG_IDX: return serve(data, reply, &ITvManager::getCurrentLanguageIndex);
        case TVMANAGER_GET_ROUTE_PATH_DTV_TYPE: return serve(data, reply, &ITvManager::getRoutePathDtvType);
        case TVMANAGER_SETDEBUGMODE: return serve(data, reply, &ITvManager::setDebugMode);
        case TVMANAGER_SETENVIRONMENT: return serve(data, reply, &ITvManager::setEnvironment);
        case TVMANAGER_GETENVIRONMENT: return serve(data, reply, &ITvManager::getEnvironment);
        case TVMANAGER_SETGPIODEVICESTATUS: return serve(data, reply, &ITvManager::setGpioDeviceStatus);
        case TVMANAGER_GETGPIODEVICESTATUS: return serve(data, reply, &ITvManager::getGpioDeviceStatus);
        case TVMANAGER_GETFRCVERSION: return serve(data, reply, &ITvManager::getFrcVersion);
        case TVMANAGER_STARTLYNXFMUPGRADE: return serve(data, reply, &ITvManager::startLynxFirmwareUpgrade);
        case TVMANAGER_READFROMSPIFLASHBYBANK:
            // The template arguments fix the types read from the request: a uint8_t bank, then a
            // uint32_t length. They have to equal the types the proxy's readBlock deduces from its
            // own parameters.
            return onReadBlock<uint8_t, uint32_t>(data, reply, [this](uint8_t bank, uint8_t* buffer, uint32_t size) {
                return readFromSpiFlashByBank(bank, buffer, size);
            });
        case TVMANAGER_READFROMSPIFLASHBYADDR:
            return onReadBlock<uint32_t, uint32_t>(data, reply, [this](uint32_t addr, uint8_t* buffer, uint32_t size) {
                // The ByAddr methods take the size before the buffer, while the ByBank and EEPROM
                // methods take the buffer first. The lambda absorbs this, so onReadBlock can pass
                // position, buffer and length in one fixed order.
                return readFromSpiFlashByAddr(addr, size, buffer);
            });
        case TVMANAGER_WRITETOSPIFLASHBYBANK:
            return onWriteBlock<uint8_t, uint32_t>(
                data, reply, [this](uint8_t bank, const uint8_t* buffer, uint32_t size) {
                    // The write handler hands over a const buffer that lives only until the
                    // handler returns, so the service has to finish with it or copy it within this
                    // call.
                    return writeToSpiFlashByBank(bank, buffer, size);
                });
        case TVMANAGER_WRITETOSPIFLASHBYADDR:
            return onWriteBlock<uint32_t, uint32_t>(
                data, reply, [this](uint32_t addr, const uint8_t* buffer, uint32_t size) {
                    return writeToSpiFlashByAddr(addr, size, buffer);
                });
        case TVMANAGER_READFROMEEPROM:
            // Both position and length are 16 bits wide here, unlike the flash calls, so one
            // request can name at most 65535 bytes even before the cap is applied.
            return onReadBlock<uint16_t, uint16_t>(data, reply, [this](uint16_t index, uint8_t* buffer, uint16_t size) {
                return readFromEeprom(index, buffer, size);
            });
        case TVMANAGER_WRITETOEEPROM:
            return onWriteBlock<uint16_t, uint16_t>(
                data, reply, [this](uint16_t index, const uint8_t* buffer, uint16_t size) {
                    return writeToEeprom(index, buffer, size);
                });
        case TVMANAGER_GETSARADCLEVEL: return serve(data, reply, &ITvManager::getSarAdcLevel);
        // Has its own handler because it returns two things, a string through the out-parameter
        // and a bool.
        case TVMANAGER_GETZENOINTERFACECOMMAND: return onZenoInterfaceCommand(data, reply);
        case TVMANAGER_SETZENOINTERFACECOMMAND: return serve(data, reply, &ITvManager::setZenoInterfaceCommand);
        case TVMANAGER_ENABLEI2C: return serve(data, reply, &ITvManager::enableI2c);
        case TVMANAGER_DISABLEI2C: return serve(data, reply, &ITvManager::disableI2c);
        case TVMANAGER_SETENVPOWERONLOGO: return serve(data, reply, &ITvManager::setEnvironmentPowerOnLogoMode);
        case TVMANAGER_GETENVPOWERONLOGO: return serve(data, reply, &ITvManager::getEnvironmentPowerOnLogoMode);
        case TVMANAGER_SETENVPOWERONMUSIC: return serve(data, reply, &ITvManager::setEnvironmentPowerOnMusicMode);
        case TVMANAGER_GETENVPOWERONMUSIC: return serve(data, reply, &ITvManager::getEnvironmentPowerOnMusicMode);
        case TVMANAGER_DISABLEZENOIR: return serve(data, reply, &ITvManager::disableZenoIr);
        case TVMANAGER_SETSOURCE: return serve(data, reply, &ITvManager::set_source);
        case TVMANAGER_GETSOURCE: return serve(data, reply, &ITvManager::get_source);
        // Has its own handler because the count travels both ways and the result is a pointer to a
        // block, which cannot cross the process boundary as it is.
        case TVMANAGER_SETZENOCOMMONCOMMAND: return onZenoCommonCommand(data, reply);
        case TVMANAGER_GETCURRENTMAININPUTSOURCE:
            return serve(data, reply, &ITvManager::getCurrentMainInputSource);
        case TVMANAGER_GETCURRENTSUBINPUTSOURCE: return serve(data, reply, &ITvManager::getCurrentSubInputSource);
        case TVMANAGER_RESET_POST_EVENT: return serve(data, reply, &ITvManager::resetPostEvent);
        case TVMANAGER_ENTER_STR_MODE: return serve(data, reply, &ITvManager::enterStrMode);
        case TVMANAGER_ISSIGNALSTABLE: return serve(data, reply, &ITvManager::isSignalStable);
        case TVMANAGER_SETCHANNEL: return serve(data, reply, &ITvManager::setChannel);
        case TVMANAGER_SEND_STR_COMMAND: return serve(data, reply, &ITvManager::sendStrCommand);
        case TVMANAGER_READFROMFLASHBYBANK:
            // Uses the same request and reply layout as the SPI flash reads; only the transaction
            // code and the service method differ.
            return onReadBlock<uint8_t, uint32_t>(data, reply, [this](uint8_t bank, uint8_t* buffer, uint32_t size) {
                return readFromFlashByBank(bank, buffer, size);
            });
        case TVMANAGER_READFROMFLASHBYADDR:
            return onReadBlock<uint32_t, uint32_t>(data, reply, [this](uint32_t addr, uint8_t* buffer, uint32_t size) {
                return readFromFlashByAddr(addr, size, buffer);
            });
        case TVMANAGER_WRITETOFLASHBYBANK:
            return onWriteBlock<uint8_t, uint32_t>(
                data, reply, [this](uint8_t bank, const uint8_t* buffer, uint32_t size) {
                    return writeToFlashByBank(bank, buffer, size);
                });
        case TVMANAGER_WRITETOFLASHBYADDR:
            return onWriteBlock<uint32_t, uint32_t>(
                data, reply, [this](uint32_t addr, const uint8_t* buffer, uint32_t size) {
                    return writeToFlashByAddr(addr, size, buffer);
                });
        case TVMANAGER_PREPARE_REBOOT: return serve(data, reply, &ITvManager::prepareReboot);
        case TVMANAGER_ISSUPPORTMODULE: return serve(data, reply, &ITvManager::isSupportModule);
        case TVMANAGER_EXECUTESHELLCMD: return serve(data, reply, &ITvManager::executeShellCmd);
        case TVMANAGER_SET_VIDEO_EX_MUTE: return serve(data, reply, &ITvManager::setVideoExMute);
        case TVMANAGER_SET_OFFLINE_DET_ENABLE: return serve(data, reply, &ITvManager::setOfflineDetEnable);
        case TVMANAGER_SET_NO_SIGNAL_PWD_FLAG: return serve(data, reply, &ITvManager::setNoSignalPWDFlag);
        case TVMANAGER_SET_LED_BREATH_OPTION: return serve(data, reply, &ITvManager::setLedBreathOption);
        case TVMANAGER_SET_LED_FLASH_OPTION: return serve(data, reply, &ITvManager::setLedFlashOption);
        case TVMANAGER_SET_PM_LED_STATUS: return serve(data, reply, &ITvManager::SetPMLedStatus);
        case UART_SET_IO_MAP_BASE: return serve(data, reply, &ITvManager::uart_SetIOMapBase);
        case UART_CONNECT: return serve(data, reply, &ITvManager::uart_Connect);
        case RESET_TIMING_FLOW: return serve(data, reply, &ITvManager::ResetTimingFlow);
        case START_3D_DETECT: return serve(data, reply, &ITvManager::start3DDetect);
        case SET_AVOUT_ENABLE: return serve(data, reply, &ITvManager::setAVoutEnable);
        // Codes not listed above go to the base class, which answers the standard binder
        // transactions and reports the rest as unknown. A new operation without a case here ends
        // up there too.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

status_t BnTvManager::onSourceList(const Parcel& data, Parcel* reply) {
    // A refused request returns before the service is called or anything is written to the reply.
    // The other handlers begin with the same check.
    if (!admits(data)) return PERMISSION_DENIED;
    // Zeroed first, so an entry the service leaves unset goes out as 0 rather than as stray stack
    // contents.
    int32_t table[kSourceListSize] = {};
    getSourceList(table);
    // No count is sent: the reply is exactly kSourceListSize integers, and the proxy reads that
    // same number. Both ends must be built with the same constant.
    for (const int32_t entry : table) reply->writeInt32(entry);
    return NO_ERROR;
}

// Serves the getters that fill a String8 and return nothing. Since no result follows the string,
// the proxy can treat the reply as a plain String8 return value.
status_t BnTvManager::onOutString(void (ITvManager::*operation)(String8&), const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    String8 out;
    (this->*operation)(out);
    reply->writeString8(out);
    return NO_ERROR;
}

status_t BnTvManager::onTvInfo(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // Zeroed so that fields the service does not fill, including the RoutePath entries, have a
    // defined value on the wire.
    TvTypeInfo info = {};
    getTvInfo(info);
    write(*reply, info);
    return NO_ERROR;
}

status_t BnTvManager::onZenoInterfaceCommand(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    String8 cmd;
    // The call has to finish before the reply is written, because the string goes first and the
    // bool second, and the call produces both. The string is sent even when the result is false.
    const bool result = getZenoInterfaceCommand(cmd);
    reply->writeString8(cmd);
    write(*reply, result);
    return NO_ERROR;
}

// The count is the service's: every value it names is sent back.
status_t BnTvManager::onZenoCommonCommand(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    const String8 interfaceCommand = data.readString8();
    // Starts as the caller's count and is passed by reference, so after the call it holds whatever
    // the service stored there. If a caller sends 2 and the service sets 5, the reply carries 5
    // and then five values.
    int32_t datalength = data.readInt32();
    // The block remains the service's: it is only read here and not freed, and it has to stay
    // valid until the loop below has copied it into the reply.
    const int16_t* values = setZenoCommonCommand(interfaceCommand, datalength);
    if (values == nullptr) datalength = 0;  // no block: nothing to read values from
    // Written ahead of the values because the proxy needs it to know how many to read. With a
    // count of 0 or less the loop sends no values.
    reply->writeInt32(datalength);
    for (int32_t i = 0; i < datalength; ++i) write(*reply, values[i]);
    return NO_ERROR;
}

// A block above the cap could not be answered in one transaction: it is
// refused before anything is allocated or the service is called.
template <typename WHERE, typename LENGTH, typename OPERATION>
status_t BnTvManager::onReadBlock(const Parcel& data, Parcel* reply, OPERATION operation) {
    if (!admits(data)) return PERMISSION_DENIED;
    // Position and length are read in separate statements on purpose: as arguments of a single
    // call their evaluation order would be unspecified, and the two values could be taken from the
    // parcel in the wrong order.
    const WHERE where = read<WHERE>(data);
    const LENGTH length = read<LENGTH>(data);
    if (!serviceclient::byteBufferFits(length)) return BAD_VALUE;
    // The vector starts out zeroed, so bytes the service does not fill are sent as 0. If a length
    // of 0 gets this far, data() may be null, and the operation is still called.
    std::vector<uint8_t> buffer(length);
    const bool result = operation(where, buffer.data(), length);
    // The whole block is sent whatever the result, so the reply has the same shape on success and
    // on failure. For a length of 3 that is three bytes and then the bool, which is how the
    // proxy's readBlock consumes it.
    for (const uint8_t byte : buffer) write(*reply, byte);
    write(*reply, result);
    return NO_ERROR;
}

// Mirror of onReadBlock: the bytes arrive in the request after the position and the length, and
// only the operation's bool goes back. OPERATION is deduced from the lambda, so callers spell out
// just the two wire types.
template <typename WHERE, typename LENGTH, typename OPERATION>
status_t BnTvManager::onWriteBlock(const Parcel& data, Parcel* reply, OPERATION operation) {
    if (!admits(data)) return PERMISSION_DENIED;
    const WHERE where = read<WHERE>(data);
    const LENGTH length = read<LENGTH>(data);
    // Checked before the vector is sized, since the length comes from the request and would
    // otherwise decide how much memory is allocated. BAD_VALUE leaves the reply empty and the
    // service uncalled.
    if (!serviceclient::byteBufferFits(length)) return BAD_VALUE;
    std::vector<uint8_t> buffer(length);
    serviceclient::readBytes(data, buffer.data(), length);
    // The service's own failure is reported here as a false in the reply, while the transaction
    // still ends in NO_ERROR.
    write(*reply, operation(where, buffer.data(), length));
    return NO_ERROR;
}

}  // namespace android
