// "commonTA": sessions, and the lock state of the audio/video buffers.
#ifndef SECURESIM_COMMONTA_H
#define SECURESIM_COMMONTA_H

#include "TrustedApp.h"

namespace securesim {

class CommonTA : public TrustedApp {
public:
    static constexpr std::uint8_t kCmdLockAVBuffer = 13;
    static constexpr std::uint8_t kCmdUnLockAVBuffer = 14;

    TaReply handle(const TaRequest &req, TaContext &ctx) override;
    bool avLocked() const { return mAvLocked; }

private:
    bool mAvLocked = false;
};

}  // namespace securesim

#endif
