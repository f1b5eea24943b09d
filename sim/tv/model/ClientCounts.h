// How many clients each service has connected, as its process last said,
// for the control verb "state".
#ifndef TVSIM_CLIENTCOUNTS_H
#define TVSIM_CLIENTCOUNTS_H

#include "TvState.h"

namespace tvsim {

class ClientCounts {
public:
    explicit ClientCounts(TvState& state) : mState(state) {}

    void set(ServiceId id, int32_t count);
    int32_t of(ServiceId id);

private:
    TvState& mState;
};

}  // namespace tvsim

#endif
