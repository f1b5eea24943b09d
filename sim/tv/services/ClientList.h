// The clients connected to one service, to which its events go. A client
// leaves on disconnect or when its process dies, whichever comes first.
#ifndef TVSIM_CLIENTLIST_H
#define TVSIM_CLIENTLIST_H

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include <binder/IBinder.h>
#include <binder/IInterface.h>

namespace tvsim {

template <typename CLIENT>
class ClientList {
public:
    // `changed` learns the number of clients after every change.
    explicit ClientList(std::function<void(size_t)> changed)
        : mChanged(std::move(changed)), mRecipient(new Recipient(*this)) {
        mChanged(0);
    }

    ~ClientList() {
        for (const auto& client : mClients) android::IInterface::asBinder(client)->unlinkToDeath(mRecipient);
    }

    ClientList(const ClientList&) = delete;
    ClientList& operator=(const ClientList&) = delete;

    // A client whose process is already gone is not added.
    void add(const android::sp<CLIENT>& client) {
        if (client == nullptr) return;
        // Linked outside the lock: the runtime may report the death on another thread at once.
        if (android::IInterface::asBinder(client)->linkToDeath(mRecipient) != android::NO_ERROR) return;
        std::lock_guard<std::mutex> lock(mLock);
        mClients.push_back(client);
        mChanged(mClients.size());
    }

    void remove(const android::sp<CLIENT>& client) {
        if (client == nullptr) return;
        android::IInterface::asBinder(client)->unlinkToDeath(mRecipient);
        removeBinder(android::IInterface::asBinder(client).get());
    }

    // Calls `post` for every client, outside the lock, so that a client's
    // call back into the service cannot deadlock. Returns how many there were.
    template <typename POST>
    size_t forEach(POST post) {
        std::vector<android::sp<CLIENT>> clients;
        {
            std::lock_guard<std::mutex> lock(mLock);
            clients = mClients;
        }
        for (const auto& client : clients) post(client);
        return clients.size();
    }

    size_t size() {
        std::lock_guard<std::mutex> lock(mLock);
        return mClients.size();
    }

private:
    struct Recipient : android::IBinder::DeathRecipient {
        explicit Recipient(ClientList& list) : mList(list) {}
        void binderDied(const android::wp<android::IBinder>& who) override { mList.removeBinder(who.unsafe_get()); }
        ClientList& mList;
    };

    void removeBinder(const android::IBinder* binder) {
        std::lock_guard<std::mutex> lock(mLock);
        mClients.erase(std::remove_if(mClients.begin(), mClients.end(),
                                      [&](const android::sp<CLIENT>& c) {
                                          return android::IInterface::asBinder(c).get() == binder;
                                      }),
                       mClients.end());
        mChanged(mClients.size());
    }

    std::mutex mLock;
    std::vector<android::sp<CLIENT>> mClients;
    const std::function<void(size_t)> mChanged;
    const android::sp<Recipient> mRecipient;
};

}  // namespace tvsim

#endif
