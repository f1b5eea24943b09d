// The test application: accepts every session and echoes the request data of
// any other command as its result. Tests script other answers through the
// test control, which applies to every application.
#ifndef SECURESIM_TESTTA_H
#define SECURESIM_TESTTA_H

#include "TrustedApp.h"

namespace securesim {

class TestTA : public TrustedApp {
public:
    TaReply handle(const TaRequest &req, TaContext &ctx) override;
};

}  // namespace securesim

#endif
