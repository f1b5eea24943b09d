#ifndef SCANMANAGERIMPL_SCANMANAGERIMPL_H
#define SCANMANAGERIMPL_SCANMANAGERIMPL_H

#include <stdint.h>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <utils/Errors.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

#include <scanmanagerimpl/IScanManagerImpl.h>
#include <scanmanagerimpl/IScanManagerImplClient.h>
#include <scanmanagerimpl/IScanManagerImplService.h>
#include <scanmanagerimpl/ScanManagerImplListener.h>
#include <scanmanagerimpl/ScanManagerImplTypes.h>
#include <serviceclient/SharedRef.h>

namespace android {

// The program's way to the scan manager service. Each object made by
// connect has its own connection and is the service's callback object for
// it; after disconnect or the connection's death it stays unconnected and
// every request returns its default without a call.
class ScanManagerImpl : public BnScanManagerImplClient, public IBinder::DeathRecipient {
public:
    // Watches the service entry object: its death makes the next lookup start
    // afresh.
    class DeathNotifier : public IBinder::DeathRecipient {
    public:
        DeathNotifier() {}
        ~DeathNotifier() override;
        void binderDied(const wp<IBinder>& who) override;
    };

    ScanManagerImpl();
    ~ScanManagerImpl() override;

    // Events from the service, forwarded to the listener.
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    virtual void PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);

    // Requests on this object's connection: 0, false, nothing (out-records
    // untouched), or -1 for _getRegionInfo when there is none.
    virtual bool getSmartScanMode();
    virtual bool isScanning();
    virtual void setSmartScanMode(bool smartScanMode);
    virtual bool UpdateSameProgram(bool bSaveFlag);
    virtual bool setAutoTuningEnd();
    virtual bool setAutoTuningPause();
    virtual bool setAutoTuningResume();
    virtual bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                                    int32_t autoScanState);
    virtual void setManualTuningEnd();
    virtual bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode);
    virtual void startNtscDirectTune(int32_t majorNo, int32_t minorNo);
    virtual int32_t getCurrentFrequency();
    virtual int32_t getAtvProgramInfo(int32_t command, int32_t programNo);
    virtual bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter);
    virtual void getAtvStationName(int32_t programNo, String8& stationName);
    virtual bool setAtvStationName(int32_t programNo, const String8& stationName);
    virtual int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3);
    virtual bool setProgramControl(int32_t command, int32_t programNo, int32_t param3);
    virtual int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3);
    virtual void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata);
    virtual bool setAtvProgramMiscInfo(int32_t programNo, const AtvProgramData& atvdata);
    virtual int32_t getNtscAntenna();
    virtual bool setNtscAntenna(int32_t antenna);
    virtual bool connectDatabase(int32_t db);
    virtual void getRegionNetworks(DtvNetworkRegionInfo& infoOut);
    virtual bool pauseScan();
    virtual bool resumeScan();
    virtual bool setBandwidth(int32_t enRfChannelBandwidth);
    virtual void startAutoScan();
    virtual void startAutoUpdateScan();
    virtual bool startFullScan();
    virtual bool startManualScan();
    virtual void startStandbyScan();
    virtual bool stopScan();
    virtual status_t _getRegionInfo(const Parcel& request, Parcel* reply);
    virtual int32_t getDefaultHomingChannelFrequency();
    virtual int32_t getDefaultNetworkId();
    virtual void setCableOperator(int32_t op);
    virtual bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency, int32_t endFrequncy,
                              int16_t networkID, bool bEnPersistNitCableInfo);
    virtual bool startQuickScan();
    virtual bool resolveConflictLcn();
    virtual bool setRegion(const String8& countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                           int16_t tertiary);
    virtual bool setDvbsScanParam(const Parcel& request, Parcel* reply);

    // Death of this object's connection.
    void binderDied(const wp<IBinder>& who) override;

    static sp<ScanManagerImpl> connect();
    static const sp<IScanManagerImplService>& getScanManagerImplService();
    void disconnect();
    status_t setListener(const sp<ScanManagerImplListener>& listener);
    void setDebugMode(bool mode);

private:
    sp<ScanManagerImplListener> mListener;
    // Replaced by connect, disconnect and binderDied (on a binder thread)
    // while any thread forwards through it: each read takes its own strong copy.
    serviceclient::SharedRef<IScanManagerImpl> mScanManagerImpl;

    static Mutex mLock;
    static sp<IScanManagerImplService> mScanManagerImplService;
    static sp<DeathNotifier> mDeathNotifier;
};

}  // namespace android

#endif
