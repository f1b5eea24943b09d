// The clients connected to one service, to which its events go.
#ifndef TVSIM_CLIENTLIST_H
#define TVSIM_CLIENTLIST_H

#include <algorithm>
#include <mutex>
#include <vector>

#include <binder/IInterface.h>

namespace tvsim {

template <typename CLIENT>
class ClientList {
public:
    void add(const android::sp<CLIENT>& client) {
        if (client == nullptr) return;
        std::lock_guard<std::mutex> lock(mLock);
        mClients.push_back(client);
    }

    void remove(const android::sp<CLIENT>& client) {
        std::lock_guard<std::mutex> lock(mLock);
        mClients.erase(std::remove(mClients.begin(), mClients.end(), client), mClients.end());
    }

    // Calls `post` for every client still alive, outside the lock, so that a
    // client's call back into the service cannot deadlock. Dead ones are dropped.
    template <typename POST>
    void forEach(POST post) {
        std::vector<android::sp<CLIENT>> clients;
        {
            std::lock_guard<std::mutex> lock(mLock);
            mClients.erase(std::remove_if(mClients.begin(), mClients.end(),
                                          [](const android::sp<CLIENT>& c) {
                                              return !android::IInterface::asBinder(c)->isBinderAlive();
                                          }),
                           mClients.end());
            clients = mClients;
        }
        for (const auto& client : clients) post(client);
    }

    size_t size() {
        std::lock_guard<std::mutex> lock(mLock);
        return mClients.size();
    }

private:
    std::mutex mLock;
    std::vector<android::sp<CLIENT>> mClients;
};

}  // namespace tvsim

#endif
