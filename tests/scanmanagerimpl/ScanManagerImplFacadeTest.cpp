// The ScanManagerImpl facade across real processes, against the test service.
#include "ScanProcessFixture.h"

#include <binder/IServiceManager.h>

using namespace android;
using namespace koral::test;

namespace {

using ScanManagerImplFacade = ScanProcessTest;

// The token a pass-through request has to begin with. The caller writes it, because the facade
// hands the parcel on as it is; the last test shows a parcel without it being refused.
const String16 kToken("koral.IScanManagerImpl");

TEST_F(ScanManagerImplFacade, TwoConnectsGiveTwoIndependentObjectsWithTheirOwnConnections) {
    startService();
    startPool();
    const sp<ScanManagerImpl> first = ScanManagerImpl::connect();
    ASSERT_NE(first, nullptr);

    // With the registry gone, a second lookup could not succeed: the cached entry serves.
    const sp<wire::DeathWatch> registryGone = new wire::DeathWatch();
    // The binder keeps only a weak reference to a death recipient, so the strong pointer
    // registryGone has to live until the wait is over.
    IInterface::asBinder(defaultServiceManager())->linkToDeath(registryGone);
    kill(world->serviceManagerPid(), SIGKILL);
    // kill only sends the signal. Without this wait the second connect could still find a living
    // registry and would prove nothing about the cached entry.
    ASSERT_TRUE(registryGone->wait());

    const sp<ScanManagerImpl> second = ScanManagerImpl::connect();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    const sp<ScanListener> firstListener = new ScanListener(), secondListener = new ScanListener();
    EXPECT_EQ(first->setListener(firstListener), NO_ERROR);
    EXPECT_EQ(second->setListener(secondListener), NO_ERROR);

    EXPECT_TRUE(first->isScanning());
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 3\n"));
    EXPECT_TRUE(second->isScanning());
    ASSERT_TRUE(out->waitFor("svc: conn 2 code 3\n"));

    // Each object is its own connection's callback object.
    ASSERT_EQ(post(1, 1, -2, 3), NO_ERROR);
    ASSERT_TRUE(firstListener->waitFor(1));
    // Checked before anything is posted to connection 2, so an event found here could only be one
    // that went to the wrong object.
    EXPECT_TRUE(secondListener->events().empty());
    ASSERT_EQ(post(2, 4, 5, -6), NO_ERROR);
    ASSERT_TRUE(secondListener->waitFor(1));
    // The first argument of post picks the connection and is not part of the event: post(1, 1, -2,
    // 3) arrives as slot 0 with 1, -2, 3. The negative values check that the sign survives the
    // trip.
    EXPECT_EQ(firstListener->events(), (std::vector<wire::Event>{{0, {wire::W(1), wire::W(-2), wire::W(3)}}}));
    EXPECT_EQ(secondListener->events(), (std::vector<wire::Event>{{0, {wire::W(4), wire::W(5), wire::W(-6)}}}));

    const std::string text = settledText();
    EXPECT_EQ(occurrences(text, "svc: connect 1\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: connect 2\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 1 code 3\n"), 1) << text;
    // Each of the two objects made one isScanning call, so the trace lines, which carry no
    // connection number, appear twice.
    EXPECT_EQ(occurrences(text, "Send SCANMANAGER_IS_SCANNING\n"), 2) << text;
    EXPECT_EQ(occurrences(text, "Receive SCANMANAGER_IS_SCANNING\n"), 2) << text;
    EXPECT_EQ(occurrences(text, "not published"), 0) << text;
}

TEST_F(ScanManagerImplFacade, DisconnectedObjectAnswersItsDefaultsWithoutTraffic) {
    startService();
    startPool();
    const sp<ScanManagerImpl> gone = ScanManagerImpl::connect();
    // Numbers follow the order of connecting, so gone is conn 1 and fence is conn 2 in the
    // service's lines.
    const sp<ScanManagerImpl> fence = ScanManagerImpl::connect();
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(fence, nullptr);
    gone->disconnect();
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 1\n"));
    gone->disconnect();  // nothing left to end

    EXPECT_FALSE(gone->isScanning());
    EXPECT_FALSE(gone->setAutoTuningStart(500000, 45200, 876250, 0));
    EXPECT_FALSE(gone->setScanParam(6875, 2, 0, 0, 0, false));
    gone->startAutoScan();
    EXPECT_FALSE(gone->stopScan());
    gone->setDebugMode(true);
    Parcel request, reply;
    request.writeInterfaceToken(kToken);
    EXPECT_EQ(gone->_getRegionInfo(request, &reply), -1);
    // False alone does not show that nothing was sent, since a completed call gives false as well.
    // The count of Send lines below settles it.
    EXPECT_FALSE(gone->setDvbsScanParam(request, &reply));

    // Everything the service got came before the fence's request.
    EXPECT_TRUE(fence->isScanning());
    ASSERT_TRUE(out->waitFor("svc: conn 2 code 3\n"));
    const std::string text = settledText();
    // The pattern stops before the code's number, so it matches any request on connection 1. The
    // single match is the first disconnect; the second one sent nothing.
    EXPECT_EQ(occurrences(text, "svc: conn 1 code"), 1) << text;
    EXPECT_EQ(occurrences(text, "Send "), 1) << "only the fence's request was sent: " << text;
    EXPECT_EQ(occurrences(text, "DISCONNECT"), 0) << "disconnect is not traced: " << text;
}

TEST_F(ScanManagerImplFacade, DeathOfTheServiceRaisesSlotOneOnceAndLeavesTheObjectUnconnected) {
    const pid_t service = startService();
    startPool();
    const sp<ScanManagerImpl> facade = ScanManagerImpl::connect();
    ASSERT_NE(facade, nullptr);
    const sp<ScanListener> listener = new ScanListener();
    facade->setListener(listener);
    // Linked after the facade's own death notifier, so told after it.
    const sp<wire::DeathWatch> entryGone = new wire::DeathWatch();
    IInterface::asBinder(ScanManagerImpl::getScanManagerImplService())->linkToDeath(entryGone);

    kill(service, SIGKILL);
    ASSERT_TRUE(listener->waitFor(1));
    // The listener's event tells only that the facade's connection died. The connect further down
    // depends on the entry's death having been handled too, so that is awaited separately.
    ASSERT_TRUE(entryGone->wait());
    // Slot 1 is the death report, with three zero words; posted events arrive in slot 0.
    EXPECT_EQ(listener->events(), (std::vector<wire::Event>{{1, {wire::W(0), wire::W(0), wire::W(0)}}}));
    EXPECT_FALSE(facade->isScanning());
    EXPECT_EQ(occurrences(settledText(), "Send "), 0) << "a request after the death sends nothing";

    // A new object connects to the new service; the old one stays unconnected.
    startService();
    const sp<ScanManagerImpl> fresh = ScanManagerImpl::connect();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isScanning());
    EXPECT_FALSE(facade->isScanning());
    // The new service numbers its connections from 1 again, so this line belongs to fresh. The old
    // service never logged it, because the facade's only request came after the death and was not
    // sent.
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 3\n"));
    EXPECT_EQ(occurrences(out->text(), "svc: conn 1 code 3\n"), 1);
    EXPECT_EQ(listener->events().size(), 1u) << "slot 1 is raised once";
}

TEST_F(ScanManagerImplFacade, PassThroughResultsAcrossProcesses) {
    startService();
    startPool();
    const sp<ScanManagerImpl> facade = ScanManagerImpl::connect();
    ASSERT_NE(facade, nullptr);

    // Completed calls: the service's status and its true stay in its process.
    Parcel dvbs, dvbsReply;
    dvbs.writeInterfaceToken(kToken);
    // 7, 8 and 9 mark the payloads, so that the service's lines can be told apart in the text at
    // the end.
    dvbs.writeInt32(7);
    EXPECT_FALSE(facade->setDvbsScanParam(dvbs, &dvbsReply));
    // The reply parcel is the caller's way to the service's answer, as the returned bool does not
    // carry it.
    EXPECT_EQ(dvbsReply.readInt32(), kPassThroughWord);
    Parcel region, regionReply;
    region.writeInterfaceToken(kToken);
    region.writeInt32(8);
    EXPECT_EQ(facade->_getRegionInfo(region, &regionReply), NO_ERROR);
    EXPECT_EQ(regionReply.readInt32(), kPassThroughWord);

    // Without the token the stub refuses: the refusal travels back.
    Parcel bare, bareReply;
    bare.writeInt32(9);
    // True means here that the transaction failed: the same operation gave false for the completed
    // call above, and gives false on an object with no connection.
    EXPECT_TRUE(facade->setDvbsScanParam(bare, &bareReply));
    EXPECT_EQ(facade->_getRegionInfo(bare, &bareReply), PERMISSION_DENIED);
    // Both refused calls shared this parcel, and neither left anything in it.
    EXPECT_EQ(bareReply.dataSize(), 0u);

    // This last request acts as a fence: its line is awaited before the text is read, so the
    // absence of a 9 is judged after the refused calls have been dealt with.
    EXPECT_TRUE(facade->isScanning());
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 3\n"));
    const std::string text = settledText();
    EXPECT_EQ(occurrences(text, "svc: conn 1 dvbs 7\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 1 region info 8\n"), 1) << text;
    EXPECT_EQ(occurrences(text, " 9\n"), 0) << "the refused requests reached no service operation: " << text;
    // One completed call and one refused call make two: a refusal does not keep the trace lines
    // from being written.
    EXPECT_EQ(occurrences(text, "Send DVBSCANMANAGER_SET_DVBS_SCAN_PARAM\n"), 2) << text;
    EXPECT_EQ(occurrences(text, "Receive DVBSCANMANAGER_SET_DVBS_SCAN_PARAM\n"), 2) << text;
    EXPECT_EQ(occurrences(text, "Receive DTVSCANMANAGER_GET_REGION_INFO\n"), 2) << text;
}

}  // namespace
