// Opening a connection and telling which connection a death notice names.
#include <serviceclient/Connection.h>

#include <binder/Binder.h>
#include <gtest/gtest.h>
#include <utils/Errors.h>

namespace {

using namespace android;

// A connection's object as the runtime shows it: alive (a local object
// cannot be watched), or already dead when the facade tries to watch it.
class ConnectionObject : public BBinder {
public:
    // The fixed result stands in for the state of the remote side, so each case picks the outcome
    // of the watch attempt without a real process dying.
    explicit ConnectionObject(status_t linkResult) : mLinkResult(linkResult) {}
    status_t linkToDeath(const sp<DeathRecipient>&, void*, uint32_t) override { return mLinkResult; }

private:
    const status_t mLinkResult;
};

class IConn : public IInterface {
public:
    explicit IConn(status_t linkResult) : mObject(new ConnectionObject(linkResult)) {}
    void disconnect() {}

protected:
    // Hands out a raw pointer, so mObject has to keep the object alive for as long as this
    // connection exists.
    IBinder* onAsBinder() override { return mObject.get(); }

private:
    const sp<IBinder> mObject;
};

class Facade : public IBinder::DeathRecipient {
public:
    void binderDied(const wp<IBinder>&) override {}
};

class Entry : public RefBase {
public:
    explicit Entry(status_t linkResult) : mLinkResult(linkResult) {}
    // Makes a new connection on each call, and its object reports the result given to this entry.
    sp<IConn> connect(const sp<Facade>&) { return new IConn(mLinkResult); }

private:
    const status_t mLinkResult;
};

// A refused watch does not mean a dead peer: INVALID_OPERATION still opens the connection, while
// DEAD_OBJECT yields null. A null entry yields null too.
TEST(Connection, ConnectionThatDiedBeforeItWasWatchedIsNotOpened) {
    const struct {
        const char* name;
        status_t linkResult;
        bool opened;
    } cases[] = {
        {"watched", NO_ERROR, true},
        {"local, cannot be watched", INVALID_OPERATION, true},
        {"dead already", DEAD_OBJECT, false},
    };
    const sp<Facade> facade = new Facade();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sp<Entry> entry = new Entry(c.linkResult);
        EXPECT_EQ(serviceclient::openConnection(entry, facade) != nullptr, c.opened);
    }
    EXPECT_EQ(serviceclient::openConnection(sp<Entry>(), facade), nullptr);
}

TEST(Connection, DeathNoticeNamesOnlyItsOwnConnection) {
    const sp<IConn> mine = new IConn(NO_ERROR), other = new IConn(NO_ERROR);
    // A weak reference to the object of mine, the form in which binderDied receives its notice.
    const wp<IBinder> died(IInterface::asBinder(mine));
    EXPECT_TRUE(serviceclient::isConnection(died, mine));
    EXPECT_FALSE(serviceclient::isConnection(died, other));
    // An empty notice and an empty connection must each compare as no match, so neither is taken
    // for a death.
    EXPECT_FALSE(serviceclient::isConnection(wp<IBinder>(), mine));
    EXPECT_FALSE(serviceclient::isConnection(died, sp<IConn>()));
}

}  // namespace
