// The proxy and stub bases over a small interface, in one process: the
// proxy talks to a local stub, or to a recorder that keeps what was sent.
#include <serviceclient/Proxy.h>
#include <serviceclient/Stub.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace android {

// The two check overloads need separate codes, because a transaction carries a number and not a
// signature. The codes count up from FIRST_CALL_TRANSACTION in the order listed, so both sides
// must share this enum.
class IProbe : public IInterface {
public:
    DECLARE_META_INTERFACE(Probe)
    enum { ADD = IBinder::FIRST_CALL_TRANSACTION, NOTE, ECHO, CHECK, CHECK_VALUE, FIRE };

    virtual int32_t add(int8_t a, uint16_t b) = 0;
    virtual void note(const String8& text, bool flag) = 0;
    virtual String8 echo(const String8& text) = 0;
    virtual bool check() = 0;
    virtual bool check(int32_t value) = 0;
    virtual void fire() = 0;
};

class BpProbe : public serviceclient::Proxy<IProbe> {
public:
    explicit BpProbe(const sp<IBinder>& impl) : Proxy(impl) {}
    // The argument types decide how the values are written, and the template argument decides how
    // the reply is read. They must agree with the signature that the stub unpacks for the same
    // code.
    int32_t add(int8_t a, uint16_t b) override { return call<int32_t>(ADD, a, b); }
    void note(const String8& text, bool flag) override { callTraced("NOTE", NOTE, text, flag); }
    String8 echo(const String8& text) override { return call<String8>(ECHO, text); }
    bool check() override { return call<bool>(CHECK); }
    bool check(int32_t value) override { return call<bool>(CHECK_VALUE, value); }
    void fire() override { callOneway(FIRE); }
};

IMPLEMENT_META_INTERFACE(Probe, "koral.IProbe")

class BnProbe : public serviceclient::Stub<IProbe> {
public:
    // Maps each code to the member that serves it; serve takes the argument and result types from
    // the member pointer. Other codes go to the base class, which knows the general binder
    // transactions.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        switch (code) {
            case ADD: return serve(data, reply, &IProbe::add);
            case NOTE: return serveTraced("NOTE", data, reply, &IProbe::note);
            case ECHO: return serve(data, reply, &IProbe::echo);
            // The address of an overloaded member is ambiguous, so the signature is spelled out to
            // select the check without arguments; the next case selects the one with an int32_t.
            case CHECK: return serve<bool()>(data, reply, &IProbe::check);
            case CHECK_VALUE: return serve<bool(int32_t)>(data, reply, &IProbe::check);
            case FIRE: return serve(data, reply, &IProbe::fire);
            default: return BBinder::onTransact(code, data, reply, flags);
        }
    }
};

}  // namespace android

namespace {

using namespace android;

// Records what each operation was handed.
class Probe : public BnProbe {
public:
    int32_t add(int8_t a, uint16_t b) override {
        calls.push_back("add " + std::to_string(a) + " " + std::to_string(b));
        // Both operands are promoted to int before the sum, so -1 and 65535 give 65534 without
        // wrapping.
        return a + b;
    }
    void note(const String8& text, bool flag) override {
        calls.push_back(std::string("note ") + text.c_str() + (flag ? " true" : " false"));
    }
    String8 echo(const String8& text) override {
        calls.push_back("echo");
        return String8(text) + String8("!");
    }
    bool check() override {
        calls.push_back("check");
        return true;
    }
    bool check(int32_t value) override {
        calls.push_back("check " + std::to_string(value));
        return value > 0;
    }
    void fire() override { calls.push_back("fire"); }

    std::vector<std::string> calls;
};

// Keeps the request's bytes after the token and answers with a fixed status.
class Recorder : public BBinder {
public:
    explicit Recorder(status_t answer = NO_ERROR) : mAnswer(answer) {}
    // Notes the code, the flags and whether the interface token matched. The arguments are not
    // read and the reply stays empty, so a caller sees just the status.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel*, uint32_t flags) override {
        lastCode = code;
        lastFlags = flags;
        tokenMatched = data.enforceInterface(IProbe::descriptor);
        return mAnswer;
    }
    uint32_t lastCode = 0;
    // Starts at a value that neither flag check expects, so a match proves that a transaction
    // stored it.
    uint32_t lastFlags = 0xFFFF;
    bool tokenMatched = false;

private:
    const status_t mAnswer;
};

// The stub is declared first because the proxy is initialised from it. The proxy is built
// directly, since interface_cast on a local stub would return the stub itself and skip the
// marshalling.
struct ProxyStub : testing::Test {
    sp<Probe> stub = new Probe();
    sp<IProbe> proxy = new BpProbe(stub);
};

TEST_F(ProxyStub, ArgumentsArriveInOrderWithTheirTypesAndResultsComeBack) {
    EXPECT_EQ(proxy->add(-1, 0xFFFF), 65534);
    EXPECT_EQ(proxy->echo(String8("hi")), String8("hi!"));
    EXPECT_TRUE(proxy->check());
    EXPECT_FALSE(proxy->check(-4));
    EXPECT_THAT(stub->calls, testing::ElementsAre("add -1 65535", "echo", "check", "check -4"));
}

TEST_F(ProxyStub, TracedTransactionsPrintTheirNameOnBothSides) {
    testing::internal::CaptureStdout();
    proxy->note(String8("x"), true);
    // The call is synchronous and both sides share one process, so the sender's line is printed
    // before the receiver's.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Send NOTE\nReceive NOTE\n");
    EXPECT_THAT(stub->calls, testing::ElementsAre("note x true"));
}

TEST_F(ProxyStub, WrongTokenIsRefusedBeforeAnythingIsRead) {
    // One code for each way of serving: by member pointer, traced, and with a spelled-out
    // signature.
    for (const uint32_t code : {IProbe::ADD, IProbe::NOTE, IProbe::CHECK_VALUE}) {
        Parcel data, reply;
        data.writeInterfaceToken(String16("koral.IOther"));
        // An argument that could be read, so that the refusal comes from the token and not from a
        // lack of data.
        data.writeInt32(1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(stub)->transact(code, data, &reply), PERMISSION_DENIED) << code;
        // The trace line comes before the token check.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), code == IProbe::NOTE ? "Receive NOTE\n" : "");
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    EXPECT_TRUE(stub->calls.empty());
}

TEST_F(ProxyStub, UnknownCodeGoesToTheBaseBinder) {
    Parcel data, reply;
    data.writeInterfaceToken(IProbe::descriptor);
    // The interface's codes run from 1 to 6, so 99 reaches the default case and BBinder answers
    // UNKNOWN_TRANSACTION.
    EXPECT_EQ(IInterface::asBinder(stub)->transact(99, data, &reply), UNKNOWN_TRANSACTION);
    EXPECT_TRUE(stub->calls.empty());
}

TEST(Proxy, OnewayCallsSendTheFlagAndWaitForNoReply) {
    const sp<Recorder> recorder = new Recorder();
    const sp<IProbe> proxy = new BpProbe(recorder);
    proxy->fire();
    EXPECT_EQ(recorder->lastCode, uint32_t(IProbe::FIRE));
    EXPECT_EQ(recorder->lastFlags, uint32_t(IBinder::FLAG_ONEWAY));
    EXPECT_TRUE(recorder->tokenMatched);
    // An ordinary call on the same proxy must send flags of 0, which shows that the one-way flag
    // belongs to the single call.
    proxy->check();
    EXPECT_EQ(recorder->lastFlags, 0u);
}

// The typed calls have no way to return a status, so a failed transaction looks the same to the
// caller as a real result of 0, false or an empty string.
TEST(Proxy, FailedTransactionReadsAsZeroFalseAndEmpty) {
    const sp<IProbe> proxy = new BpProbe(new Recorder(FAILED_TRANSACTION));
    EXPECT_EQ(proxy->add(1, 2), 0);
    EXPECT_FALSE(proxy->check());
    EXPECT_EQ(proxy->echo(String8("lost")), String8());
}

}  // namespace
