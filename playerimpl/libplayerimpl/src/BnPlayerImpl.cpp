/*
 * Serves the player interface on the service side by turning each incoming transaction into calls
 * on the IPlayerImpl methods of this object. A switch on the transaction code picks the path:
 * operations whose arguments and result map directly onto a parcel go to the common serve, and
 * those that fill records, take arrays or raw blocks, or need a particular reply order have a
 * handler here. Each handler asks admits first, then reads its arguments, makes the call and
 * writes the reply. The order of reads and writes is the wire format, so the client's proxy has to
 * change in step with it.
 */
#include <playerimpl/IPlayerImpl.h>

#include <string.h>

#include <vector>

#include <serviceclient/RawBlocks.h>

namespace android {

using serviceclient::read;
using serviceclient::readRaw;
using serviceclient::write;
using serviceclient::writeAll;
using serviceclient::writeRaw;

// Binder may run this on several threads at once. The handlers keep their values in locals and so
// share nothing with each other; any locking of player state is up to the methods they call.
status_t BnPlayerImpl::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        // A pointer to a virtual member still dispatches virtually, so naming the method through
        // IPlayerImpl reaches the override in this object's class.
        case DISCONNECT: return serve(data, reply, &IPlayerImpl::disconnect);
        case TVPLAYER_AUTO_TUNE: return serve(data, reply, &IPlayerImpl::startPcModeAtuoTune);
        case TVPLAYER_CLOSE_TTX: return serve(data, reply, &IPlayerImpl::closeTeletext);
        case TVPLAYER_FINISH_CC: return serve(data, reply, &IPlayerImpl::stopCc);
        // The method returns void and fills a reference, so the reply holds the filled value and
        // no separate result. The same handler serves both the record getters and the String8
        // getters.
        case TVPLAYER_GET_ASPECT_RATIO: return onOutRecord(data, reply, &IPlayerImpl::getAspectRatio);
        case TVPLAYER_GET_PHASE_RANGE: return serve(data, reply, &IPlayerImpl::getPhaseRange);
        case TVPLAYER_GET_VIDEO_INFO: return onOutRecord(data, reply, &IPlayerImpl::getVideoInfo);
        case TVPLAYER_GET_VIDEO_STANDARD: return serve(data, reply, &IPlayerImpl::getVideoStandard);
        case TVPLAYER_GET_VIDEO_STANDARD_DETECTSTATE:
            return serve(data, reply, &IPlayerImpl::getVideoStandardDetectionState);
        case TVPLAYER_IS_CC_EXIST: return serve(data, reply, &IPlayerImpl::doesCcExist);
        case TVPLAYER_IS_HDMI_MODE: return serve(data, reply, &IPlayerImpl::isHdmiMode);
        case TVPLAYER_IS_SIGNAL_STABLE: return serve(data, reply, &IPlayerImpl::isSignalStable);
        case TVPLAYER_IS_TTX_CHANNEL: return serve(data, reply, &IPlayerImpl::hasTeletextSignal);
        case TVPLAYER_IS_TTX_CLOCK_ENABLE: return serve(data, reply, &IPlayerImpl::hasTeletextClockSignal);
        case TVPLAYER_IS_TTX_DISPLAYED: return serve(data, reply, &IPlayerImpl::isTeletextDisplayed);
        case TVPLAYER_IS_TTX_SUBTITLE_CHANNEL: return serve(data, reply, &IPlayerImpl::isTeletextSubtitleChannel);
        case TVPLAYER_OPEN_TTX: return serve(data, reply, &IPlayerImpl::openTeletext);
        case TVPLAYER_SEND_TTX_COMMAND: return serve(data, reply, &IPlayerImpl::sendTeletextCommand);
        case TVPLAYER_SET_H_POSITION: return serve(data, reply, &IPlayerImpl::setHPosition);
        case TVPLAYER_SET_PHASE: return serve(data, reply, &IPlayerImpl::setPhase);
        case TVPLAYER_SET_SIZE: return serve(data, reply, &IPlayerImpl::setSize);
        case TVPLAYER_SET_V_POSITION: return serve(data, reply, &IPlayerImpl::setVPosition);
        case TVPLAYER_START_NORMAL_CC: return serve(data, reply, &IPlayerImpl::startCc);
        case TVPLAYER_SETMIRROR: return serve(data, reply, &IPlayerImpl::setMirror);
        case TVPLAYER_DISABLEAUTOSCARTOUT: return serve(data, reply, &IPlayerImpl::disableAutoScartOut);
        case TVPLAYER_ENABLEAUTOSCARTOUT: return serve(data, reply, &IPlayerImpl::enableAutoScartOut);
        case TVPLAYER_SEND_MHEG5_CMD: return serve(data, reply, &IPlayerImpl::sendMheg5Command);
        case TVPLAYER_SEND_MHEG5_ICS_CMD: return serve(data, reply, &IPlayerImpl::sendMheg5IcsCommand);
        case TVPLAYER_INITOFFINEDRIVER: return serve(data, reply, &IPlayerImpl::initOfflineDetection);
        case TVPLAYER_DETECTINPUTSOURCE: return serve(data, reply, &IPlayerImpl::detectInputSource);
        case TVPLAYER_SETHDMIGPIO: return onHdmiGpio(data, reply);
        case ATV_DISABLE_AFT: return serve(data, reply, &IPlayerImpl::disableAft);
        case ATV_ENABLE_AFT: return serve(data, reply, &IPlayerImpl::enableAft);
        case ATV_INIT_ATV_VIF: return serve(data, reply, &IPlayerImpl::initAtvVif);
        case ATV_IS_AFT_ENABLE: return serve(data, reply, &IPlayerImpl::isAftEnabled);
        case ATV_SAVE_PROG: return serve(data, reply, &IPlayerImpl::saveAtvProgram);
        case ATV_SET_CHANNEL_CHANGE_FREEZE_IMAGE: return serve(data, reply, &IPlayerImpl::setChannelChangeFreezeMode);
        case ATV_START_AUTO_STANDARD_DETECTION: return serve(data, reply, &IPlayerImpl::StartAutoStandardDetection);
        case ATV_FORCE_VIDEO_STANDARD: return serve(data, reply, &IPlayerImpl::ForceVideoStandard);
        case DTV_GET_AUDIO_INFO: return onAudioInfo(data, reply);
        case DTV_GET_RF_INFO: return onRfInfo(data, reply);
        case DTV_PLAY_CURRENT_PROGRAM: return serve(data, reply, &IPlayerImpl::playCurrentProgram);
        case DTV_SET_MANUALTUNE_BY_FREQ: return serve(data, reply, &IPlayerImpl::setManualTuneByFreq);
        case DTV_SET_MANUALTUNE_BY_RF: return serve(data, reply, &IPlayerImpl::setManualTuneByRf);
        case DTV_SWITCH_AUDIO_TRACK: return serve(data, reply, &IPlayerImpl::switchAudioTrack);
        case DTV_SET_AUDIO_MODE: return serve(data, reply, &IPlayerImpl::setAudioMode);
        case DVB_GET_CURRENT_MUXINFO: return onOutRecord(data, reply, &IPlayerImpl::getCurrentMuxInfo);
        case DVB_GET_DTV_ROUNTCOUNT: return serve(data, reply, &IPlayerImpl::getDtvRouteCount);
        case DVB_MUXINFO_BY_PROGRAMNUMBER: return onMuxInfoByProgramNumber(data, reply);
        // The last argument selects the call within the shared handler: false here for
        // setDtvRoute, true for switchDtvRoute below.
        case DVB_SET_DTV_ROUNTE: return onDtvRoute(data, reply, false);
        case DVB_SET_FAVORITE_REGION: return serve(data, reply, &IPlayerImpl::setFavoriteRegion);
        case DVB_SWITCH_DTV_ROUNTE: return onDtvRoute(data, reply, true);
        case DVB_UNLOCK_CHANNEL: return serve(data, reply, &IPlayerImpl::unlockChannel);
        case DVB_GET_COUNTRYCODE: return onOutRecord(data, reply, &IPlayerImpl::getCountryCode);
        case DVB_SET_COUNTRY: return serve(data, reply, &IPlayerImpl::setCountry);
        case DVB_SET_PARENTAL: return serve(data, reply, &IPlayerImpl::setParental);
        case DVB_GET_LANGUAGECODE: return onOutRecord(data, reply, &IPlayerImpl::getLanguageCode);
        case DVB_ENABLE_AUTOCLOCK: return serve(data, reply, &IPlayerImpl::enableAutoClock);
        case DVB_DISABLE_AUTOCLOCK: return serve(data, reply, &IPlayerImpl::disableAutoClock);
        case DVB_SET_TIMEZONE: return serve(data, reply, &IPlayerImpl::setTimeZone);
        case TVPLAYER_GETMHEG5PFGCONTENT: return onOutRecord(data, reply, &IPlayerImpl::getMheg5PfgContent);
        case PLATER_SET_DEBUGMODE: return serve(data, reply, &IPlayerImpl::setDebugMode);
        case DVB_GET_CURRENT_SIGNAL_INFORMATION:
            return onOutRecord(data, reply, &IPlayerImpl::getCurrentSignalInformation);
        case DVB_GET_NIT_FREQ_BY_DTV_REGION: return onNitFrequency(data, reply);
        case DVB_GET_CHINA_DVBC_REGION: return serve(data, reply, &IPlayerImpl::getChinaDvbcRegion);
        case DVB_SET_CHINA_DVBC_REGION: return serve(data, reply, &IPlayerImpl::setChinaDvbcRegion);
        case ISDB_AUTO_START_APPLICATION: return serve(data, reply, &IPlayerImpl::autostartApplication);
        case ISDB_START_APPLICATION: return serve(data, reply, &IPlayerImpl::startApplication);
        case ISDB_STOP_APPLICATION: return serve(data, reply, &IPlayerImpl::stopApplication);
        case ISDB_ENABLE_GINGA: return serve(data, reply, &IPlayerImpl::enableGinga);
        case ISDB_DISABLE_GINGA: return serve(data, reply, &IPlayerImpl::disableGigna);
        case ISDB_IS_GINGA_ENABLED: return serve(data, reply, &IPlayerImpl::isGingaEnabled);
        case ISDB_IS_GINGA_RUNNING: return serve(data, reply, &IPlayerImpl::isGingaRunning);
        // The code is passed along because three transactions share this handler and it has to
        // know which one it is serving.
        case ISDB_PROCESS_KEY: return onWideKey(code, data, reply);
        case ATSC_SET_VCHIP_GUIDELINE: return serve(data, reply, &IPlayerImpl::setVChipGuideline);
        case ATSC_GET_VCHIP_BLOCK_STATUS: return onVChipBlockStatus(data, reply);
        case ATSC_ENTER_PASS_TO_UNLOCK_UNRATED_BY_USER:
            return serve(data, reply, &IPlayerImpl::enterPassToUnlockUnratedByUser);
        case ATSC_GET_CURRNET_RATING_INFORMATION: return serve(data, reply, &IPlayerImpl::getCurrentRatingInformation);
        case ATSC_SET_AUDIO_MUTE: return onWideKey(code, data, reply);
        case ATSC_ENTER_PASS_TO_UNLOCK_BY_USER: return serve(data, reply, &IPlayerImpl::enterPassToUnlockByUser);
        // The operation receives the two parcels themselves, so the layout of request and reply is
        // decided in the implementation and not here.
        case ATSC_GET_RRT_INFORMATION: return servePassThrough(data, reply, &IPlayerImpl::getRrtInformation);
        case ATSC_SET_ANTENNATYPE: return serve(data, reply, &IPlayerImpl::setAntennaType);
        case DTV_GET_DEMOD_VERSION: return onDemodVersion(data, reply);
        case ISDB_GET_ANTENNA_TYPE: return serve(data, reply, &IPlayerImpl::getAntennaType);
        case TVPLAYER_SET_CC_MODE: return serve(data, reply, &IPlayerImpl::setCcMode);
        case TVPLAYER_GET_CC_MODE: return serve(data, reply, &IPlayerImpl::getCcMode);
        case TVPLAYER_OPEN_PAT: return serve(data, reply, &IPlayerImpl::openPAT);
        case TVPLAYER_GET_STATUS: return serve(data, reply, &IPlayerImpl::getStatus);
        case TVPLAYER_EXIT_PREVIEW_CC: return serve(data, reply, &IPlayerImpl::exitPreviewCC);
        case TVPLAYER_CREAT_PREVIEW_CC_WINDOW: return serve(data, reply, &IPlayerImpl::createPreviewCCWindow);
        case TVPLAYER_DRAW_PREVIEW_CC: return onDrawPreviewCc(data, reply);
        case TVPLAYER_SET_AUTO_SYNC: return serve(data, reply, &IPlayerImpl::setAutoSync);
        case ISDB_GET_APPLICATION_LIST: return servePassThrough(data, reply, &IPlayerImpl::getGingaApps);
        case ISDB_GET_DTV_LOGO_DATA: return onLogoData(data, reply);
        case ATSC_GET_VCHIP_RATING: return servePassThrough(data, reply, &IPlayerImpl::getVChipRatingInfo);
        case ATSC_SET_EAS_PROGRESS_DONE: return serve(data, reply, &IPlayerImpl::setEasProgressDone);
        case ATSC_GET_EAS_PROGRESS_SATUS: return serve(data, reply, &IPlayerImpl::getEasProgressSatus);
        case ATSC_SET_EAS_AUDIOO_DESIRED: return serve(data, reply, &IPlayerImpl::setEasAudioDesired);
        case ATSC_GET_EAS_IN_PROGRESS: return onEasInProgress(data, reply);
        case DTV_CHANGE_MANUALSCAN_RF: return serve(data, reply, &IPlayerImpl::changeManualScanRF);
        case TVPLAYER_SEND_MHEG5_IS_MHEG5_RUNNING: return serve(data, reply, &IPlayerImpl::isMheg5Running);
        case DVBS_GET_CURRENT_SATELLITE_COUNT: return serve(data, reply, &IPlayerImpl::getCurrentSatelliteCount);
        case DVBS_GET_SATELLITE_INFO: return onIndexedRecord(data, reply, &IPlayerImpl::getSatelliteInfo);
        case DVBS_GET_CURRENT_SATELLITE_NUMBER: return serve(data, reply, &IPlayerImpl::getCurrentSatelliteNumber);
        case DVBS_SET_CURRENT_SATELLITE_NUMBER: return serve(data, reply, &IPlayerImpl::setCurrentSatelliteNumber);
        case DVBS_GET_TRANSPONDER_COUNT: return serve(data, reply, &IPlayerImpl::getTransponderCount);
        case DVBS_GET_CURRENT_TRANSPONDER_NUMBER:
            return serve(data, reply, &IPlayerImpl::getCurrentTransponderNumber);
        case DVBS_SET_CURRENT_TRANSPONDER_NUMBER:
            return serve(data, reply, &IPlayerImpl::setCurrentTransponderNumber);
        case DVBS_GET_TRANSPONDER_INFO: return onTransponderInfo(data, reply);
        // The record arrives with the request here, so the common path can read it like any other
        // argument. The satellite and transponder lookups differ in having to send back a filled
        // record, hence their own handlers.
        case DVBS_UPDATE_SATELLITE_INFO: return serve(data, reply, &IPlayerImpl::updateSatelliteInfo);
        case DVBS_UPDATE_TRANSPONDER_INFO: return serve(data, reply, &IPlayerImpl::updateTransponderInfo);
        case DVBS_ADD_SATELLITE_INFO: return serve(data, reply, &IPlayerImpl::addSatelliteInfo);
        case DVBS_ADD_TRANSPONDER_INFO: return serve(data, reply, &IPlayerImpl::addTransponderInfo);
        case DVBS_DELETE_SATELLITE_INFO: return serve(data, reply, &IPlayerImpl::deleteSatelliteInfo);
        case DVBS_DELETE_TRANSPONDER_INFO: return serve(data, reply, &IPlayerImpl::deleteTransponderInfo);
        case DVBS_VERIFY_SLOT_FREQUENCY: return serve(data, reply, &IPlayerImpl::verifySlotFrequency);
        case DVBS_SET_DISH_LNB_POWER_MODE: return serve(data, reply, &IPlayerImpl::setDishLNBPowerMode);
        case DVBS_SET_DISH_22K_MODE: return serve(data, reply, &IPlayerImpl::setDish22KMode);
        case DVBS_SET_DISH_TONEBURST_MODE: return serve(data, reply, &IPlayerImpl::setDishToneburstMode);
        case DVBS_SET_DISEQC_SWITCHPORT: return serve(data, reply, &IPlayerImpl::setDiSEqCSwitchPort);
        case DVBS_SEND_DISEQC_MOTOR_CMD: return serve(data, reply, &IPlayerImpl::sendDiSEqCMotorCommand);
        case DVBS_GET_USER_LOCATION_COUNT: return serve(data, reply, &IPlayerImpl::getUserLocationCount);
        case DVBS_GET_USER_LOCATION_INFO: return onIndexedRecord(data, reply, &IPlayerImpl::getUserLocationInfo);
        case DVB_IS_HBBTV_ENABLED: return serve(data, reply, &IPlayerImpl::isHbbTVEnabled);
        case DVB_IS_ANY_HBBTV_APP_RUNNING: return serve(data, reply, &IPlayerImpl::isAnyHbbTVApplicationRunning);
        case DVB_HBBTV_KEY_HANDLER: return onWideKey(code, data, reply);
        case DVB_SET_COOKIES_ENABLED_ATTRIBUTE: return serve(data, reply, &IPlayerImpl::setCookiesEnabledAttribute);
        case TVPLAYER_GET_HDMI_COLOR_SPACE: return serve(data, reply, &IPlayerImpl::getHdmiColorSpace);
        case TVPLAYER_SET_USER_MODE_INTERCHANGE: return serve(data, reply, &IPlayerImpl::SetUserModeInterchange);
        case GET_SIGNAL_STATUS: return onSignalStatus(data, reply);
        case GET_SAVED_3D_FORMAT: return serve(data, reply, &IPlayerImpl::getSaved3DFormat);
        case CH_THIRDAPI_PREPARE: return serve(data, reply, &IPlayerImpl::CH_ThirdApi_prepare);
        case CH_THIRDAPI_RELEASE: return serve(data, reply, &IPlayerImpl::CH_ThirdApi_release);
        case CH_THIRDAPI_STOP: return serve(data, reply, &IPlayerImpl::CH_ThirdApi_stop);
        case CH_THIRDAPI_ISPLAYERING: return serve(data, reply, &IPlayerImpl::CH_ThirdApi_isPlaying);
        case CH_THIRDAPI_PLAY: return serve(data, reply, &IPlayerImpl::CH_ThirdApi_play);
        case CH_THIRDAPI_GET_PLAYER_STATUS: return serve(data, reply, &IPlayerImpl::CH_ThirdApi_getPlayerStatus);
        case CH_THIRDAPI_GET_TUNER_STATUS: return onTunerStatus(data, reply);
        case DTV_SAMECHANEL_SAVE_FLG: return serve(data, reply, &IPlayerImpl::SetSameChannelSaveFlag);
        // The base class answers binder's standard codes, such as the interface query and dump,
        // and returns UNKNOWN_TRANSACTION for the rest. Dropping this call would break those
        // standard requests.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

// An operation that fills one out-value (a record or a String8) and returns nothing.
template <typename OUT>
status_t BnPlayerImpl::onOutRecord(const Parcel& data, Parcel* reply, void (IPlayerImpl::*operation)(OUT&)) {
    // A request that admits turns down ends here, with no argument read and no operation called.
    // The other handlers open with the same check, and a new one has to do so too.
    if (!admits(data)) return PERMISSION_DENIED;
    // The empty braces matter: fields that the operation does not set go out as zeros, or as an
    // empty String8, instead of as leftover stack contents.
    OUT out{};
    (this->*operation)(out);
    write(*reply, out);
    return NO_ERROR;
}

status_t BnPlayerImpl::onHdmiGpio(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // The array travels without a length, so both sides rely on the same kHdmiGpioCount. Changing
    // it on one side alone would leave the request and this loop out of step.
    int32_t gpio[kHdmiGpioCount];
    // Values missing from a short request read as 0, so the array is filled completely before the
    // service sees it.
    for (int32_t& value : gpio) value = read<int32_t>(data);
    // The method gets a pointer it may write through, but only its bool goes back; changes to the
    // array end with this call.
    write(*reply, setHDMIGPIO(gpio));
    // NO_ERROR tells the client that the transaction was served, not that the operation succeeded.
    // A false from setHDMIGPIO travels in the reply while the status stays NO_ERROR.
    return NO_ERROR;
}

// Entries the service leaves alone travel as zeros.
status_t BnPlayerImpl::onAudioInfo(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    DtvAudioInfo info;
    // Clearing by memset is allowed because this record holds nothing but scalars and arrays of
    // them. A record with a String8, such as RfInfo, must be initialised with braces instead,
    // since memset would overwrite the string's internal pointer.
    memset(&info, 0, sizeof(info));
    getAudioInfo(info);
    // The count is limited to kMaxTracks while writing: if the service reports 20 tracks, the
    // reply says 16 and carries 16, which keeps the write within audInfo.
    writeRecord(*reply, info);
    return NO_ERROR;
}

status_t BnPlayerImpl::onRfInfo(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // The two reads are separate statements on purpose. C++ does not fix the order in which call
    // arguments are evaluated, so reading both inside the getRfInfo call could swap the type and
    // the channel number.
    const int rfSignalInfoType = read<int>(data);
    const int rfChNo = read<int>(data);
    // Braces and not memset, because rfName is a String8 and has to be properly constructed.
    RfInfo info{};
    getRfInfo(rfSignalInfoType, rfChNo, info);
    write(*reply, info);
    return NO_ERROR;
}

status_t BnPlayerImpl::onMuxInfoByProgramNumber(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    const int no = read<int>(data);
    const short serviceType = read<short>(data);
    // The operation returns nothing, so if it finds no match and leaves the record alone, the
    // client receives zeros and has to judge by them.
    DvbMuxInfo info{};
    getMuxInfoByProgramNumber(no, serviceType, info);
    write(*reply, info);
    return NO_ERROR;
}

// Both route changes answer with unlockChannel's result; switchDtvRoute's own is dropped.
status_t BnPlayerImpl::onDtvRoute(const Parcel& data, Parcel* reply, bool switching) {
    if (!admits(data)) return PERMISSION_DENIED;
    const short dtvRoute = read<short>(data);
    // The flag comes from the case in onTransact and not from the parcel, so the request holds
    // nothing but the route in both variants.
    if (switching) {
        switchDtvRoute(dtvRoute);
    } else {
        setDtvRoute(dtvRoute);
    }
    // Runs after either branch, so the unlock is requested even when switchDtvRoute has returned
    // false. Moving it ahead of the route call would unlock before the route had changed.
    write(*reply, unlockChannel());
    return NO_ERROR;
}

status_t BnPlayerImpl::onNitFrequency(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    const int32_t eRegion = read<int32_t>(data);
    // Both start at 0 because they are sent even when the lookup returns false; without that the
    // reply would carry undefined values.
    uint32_t u32NITFreq = 0;
    uint32_t u32NITFreq2 = 0;
    const bool result = getNitFrequencyByDtvRegion(eRegion, u32NITFreq, u32NITFreq2);
    // The frequencies come first and the result last. That is the reverse of onSignalStatus, so
    // the proxy's reading order cannot be copied from one to the other.
    writeAll(*reply, u32NITFreq, u32NITFreq2, result);
    return NO_ERROR;
}

// Codes 81, 86 and 138 carry a 32-bit value as Int64; its low word is passed on.
status_t BnPlayerImpl::onWideKey(uint32_t code, const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    bool result = false;
    if (code == ISDB_PROCESS_KEY) {
        // The cast keeps the low 32 bits: 0x80000001 arrives as a positive Int64 and becomes the
        // same unsigned key, while 0x100000005 becomes 5. The key is read in its own statement so
        // that it is taken from the parcel before the pressed flag.
        const uint32_t keycode = static_cast<uint32_t>(read<int64_t>(data));
        result = processKey(keycode, read<bool>(data));
    } else if (code == ATSC_SET_AUDIO_MUTE) {
        // The mute type comes first on the wire and is an ordinary small scalar; only the source
        // type after it travels as Int64. Reading them the other way round would misplace both.
        const uint8_t eAudioMuteType = read<uint8_t>(data);
        result = setAudioMute(eAudioMuteType, static_cast<uint32_t>(read<int64_t>(data)));
    } else {
        // This branch takes whatever code the tests above did not, which from onTransact is just
        // DVB_HBBTV_KEY_HANDLER. Another wide-value code routed here needs a branch of its own, or
        // it would be handled as an HbbTV key.
        result = hbbtvKeyHandler(static_cast<uint32_t>(read<int64_t>(data)));
    }
    write(*reply, result);
    return NO_ERROR;
}

status_t BnPlayerImpl::onVChipBlockStatus(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    bool isLock = false;
    const bool result = getCurrentVChipBlockStatus(&isLock);
    // Two booleans in a row look alike on the wire, so swapping them here without the proxy would
    // go unnoticed by the compiler and exchange the lock state with the result.
    writeAll(*reply, isLock, result);
    return NO_ERROR;
}

status_t BnPlayerImpl::onDemodVersion(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    const Dtv_Demod_Type eDemodType = read<Dtv_Demod_Type>(data);
    Dtv_Demod_Version version;
    // The struct is sent as a raw block, so its padding bytes travel too. The memset clears those
    // along with the fields, and a version the service does not fill goes out as zeros.
    memset(&version, 0, sizeof(version));
    const bool result = getDTVDemodVersion(eDemodType, &version);
    // A raw block has no field structure on the wire, so the client must be built with the same
    // layout of this struct to find the result that follows it.
    writeRaw(*reply, version);
    write(*reply, result);
    return NO_ERROR;
}

status_t BnPlayerImpl::onDrawPreviewCc(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    DTV_CaptionSettingOption_Type options;
    // Cleared before the read so that the options have defined contents even if the request does
    // not supply the block.
    memset(&options, 0, sizeof(options));
    readRaw(data, options);
    // The pointer refers to a local that is gone once this handler returns, so an implementation
    // that needs the options later has to copy them.
    write(*reply, drawPreviewCC(&options));
    return NO_ERROR;
}

// The request carries no size words from this library's proxy; they read as 0.
status_t BnPlayerImpl::onLogoData(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // Zero-filled because the whole buffer is sent whatever the service writes: the part behind a
    // small logo goes out as zeros. Being a vector, it takes its memory from the heap, not from
    // the binder thread's stack, and is freed on return.
    std::vector<uint8_t> logo(kLogoDataSize, 0);
    // Width and height are passed by reference, so they serve as input first and output
    // afterwards. With no size words in the request, the service starts from 0 for both.
    uint32_t width = read<uint32_t>(data);
    uint32_t height = read<uint32_t>(data);
    const bool result = getLogoData(logo.data(), width, height);
    // No length is written, so the reader has to take exactly kLogoDataSize bytes. Parcel pads
    // such a block to a multiple of four, for instance 10 bytes to 12, and width follows after the
    // padding.
    reply->write(logo.data(), logo.size());
    writeAll(*reply, width, height, result);
    return NO_ERROR;
}

status_t BnPlayerImpl::onEasInProgress(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    MwAtscEasInfo info;
    memset(&info, 0, sizeof(info));
    const bool result = getEASInProgress(&info);
    // Written whatever the result is. A client can thus read the record and then the bool in every
    // case, and finds a record of zeros if the service filled in nothing.
    writeRecord(*reply, info);
    write(*reply, result);
    return NO_ERROR;
}

// A record picked by one number, then the result.
template <typename RECORD>
status_t BnPlayerImpl::onIndexedRecord(const Parcel& data, Parcel* reply,
                                       bool (IPlayerImpl::*operation)(const int, RECORD&)) {
    if (!admits(data)) return PERMISSION_DENIED;
    // The number is handed on as it was sent, negative or beyond the count included, so the
    // operation has to check its range itself.
    const int index = read<int>(data);
    RECORD info{};
    const bool result = (this->*operation)(index, info);
    // Record first, result last, and both are sent even when the result is false, so the reply has
    // the same shape for a number that matches nothing. The client should look at the bool before
    // using the record.
    writeAll(*reply, info, result);
    return NO_ERROR;
}

status_t BnPlayerImpl::onTransponderInfo(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // A transponder is picked by two numbers, which is why onIndexedRecord cannot serve it. The
    // satellite comes first on the wire, and separate statements keep that order.
    const int satelliteNumber = read<int>(data);
    const int transponderNumber = read<int>(data);
    Dtv_DVBS_Transponder_Info info{};
    const bool result = getTransponderInfo(satelliteNumber, transponderNumber, info);
    writeAll(*reply, info, result);
    return NO_ERROR;
}

// In/out values: the service gets cells holding what the caller sent, and
// the reply carries what it left there, the result first.
status_t BnPlayerImpl::onSignalStatus(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // The one pure input: win is passed by value and does not appear in the reply.
    const uint8_t win = read<uint8_t>(data);
    // Each local starts with the caller's value. If the request holds 1920 for hres and the
    // service leaves that cell alone, the reply gives 1920 back, not 0.
    uint8_t status = read<uint8_t>(data);
    uint16_t hres = read<uint16_t>(data);
    uint16_t vres = read<uint16_t>(data);
    uint16_t framerate = read<uint16_t>(data);
    uint8_t mode = read<uint8_t>(data);
    uint8_t interlace = read<uint8_t>(data);
    const bool result = getSignalStatus(win, &status, &hres, &vres, &framerate, &mode, &interlace);
    // The cells follow the result in the order they were read, so request and reply differ only in
    // the leading value: win on the way in, the result on the way out.
    writeAll(*reply, result, status, hres, vres, framerate, mode, interlace);
    return NO_ERROR;
}

status_t BnPlayerImpl::onTunerStatus(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // The three cells are read in the order in which they are passed and written back. Like those
    // in onSignalStatus they begin with what the client sent.
    uint32_t level = read<uint32_t>(data);
    uint32_t quality = read<uint32_t>(data);
    uint8_t lock = read<uint8_t>(data);
    CH_ThirdApi_getTunerStatus(&level, &quality, &lock);
    // The operation is void, so the reply holds the three values and no result; a proxy that read
    // a bool first would take part of the reply for something it is not.
    writeAll(*reply, level, quality, lock);
    return NO_ERROR;
}

}  // namespace android
