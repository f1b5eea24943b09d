#ifndef SERVICECLIENT_CONNECTION_H
#define SERVICECLIENT_CONNECTION_H

#include <binder/IInterface.h>
#include <utils/Errors.h>

namespace serviceclient {

// Connects a new facade: the facade is the client callback object handed to
// the service entry and the death recipient of the connection it gets back.
// Returns the connection, empty when there is no service, it gave none, or
// the connection died before it could be watched (no death notice would
// ever come for it).
template <typename ISERVICE, typename FACADE>
auto openConnection(const android::sp<ISERVICE>& service, const android::sp<FACADE>& facade)
        -> decltype(service->connect(facade)) {
    if (service == nullptr || facade == nullptr) return nullptr;
    auto connection = service->connect(facade);
    if (connection != nullptr &&
        android::IInterface::asBinder(connection)->linkToDeath(facade, nullptr, 0) == android::DEAD_OBJECT) {
        return nullptr;
    }
    return connection;
}

// Whether a death notice's `who` is this connection's object.
template <typename IX>
bool isConnection(const android::wp<android::IBinder>& who, const android::sp<IX>& connection) {
    return connection != nullptr && android::IInterface::asBinder(connection).get() == who.unsafe_get();
}

// Ends a connection: code 1 of the remote interface, then the facade stops
// watching it. The caller clears its reference afterwards.
template <typename IX>
void closeConnection(const android::sp<IX>& connection,
                     const android::wp<android::IBinder::DeathRecipient>& recipient) {
    if (connection == nullptr) return;
    connection->disconnect();
    android::IInterface::asBinder(connection)->unlinkToDeath(recipient, nullptr, 0, nullptr);
}

}  // namespace serviceclient

#endif
