// Feeds arbitrary bytes to the simulator's test control, as one control frame's JSON and as the
// name of a test application in the request log: every reply must be JSON, and nothing may
// escape the handler.
#include "TestControl.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

securesim::TestControl &control()
{
    static securesim::TestControl c;
    return c;
}

nlohmann::json live()
{
    return nlohmann::json {{"avLocked", false}, {"inFlight", 0}, {"connections", 1}};
}

void expectJson(const std::string &reply)
{
    if (!nlohmann::json::accept(reply))
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    expectJson(control().handle(bytes, live));
    securesim::RequestRecord rec;
    rec.ta = bytes.substr(0, 8);
    rec.input.assign(data, data + size);
    control().record(rec);
    expectJson(control().handle(R"({"op":"requests"})", live));
    // Scripted answers accumulate across runs; keep the state small.
    control().handle(R"({"op":"clearAnswers"})", live);
    return 0;
}
