/*
 * Chooses scripted answers for incoming requests, keeps a bounded log of those requests, and lets
 * JSON commands change or read both. The request side uses `take` and `record`; the control side
 * enters through `handle`, which parses the text, has `dispatch` run the command and turns
 * exceptions into error replies. Both sides share the same members without a lock, so calls must
 * not overlap.
 */
#include "TestControl.h"

#include <securesim/Hex.h>

#include <algorithm>

namespace securesim {

using nlohmann::json;

namespace {

// Exact matches win over wildcards, the application over the command.
int specificity(const ScriptedAnswer &a, const std::string &ta, std::uint8_t command)
{
    bool taOk = a.ta == "*" || a.ta == ta;
    bool cmdOk = a.command < 0 || a.command == command;
    if (!taOk || !cmdOk)
        return -1;
    // Scores run from 0 (both wildcards) to 3 (both exact). For application "x" and command 5, the
    // rule ("x", any) scores 2 and beats ("*", 5) with 1.
    return (a.ta != "*" ? 2 : 0) + (a.command >= 0 ? 1 : 0);
}

}  // namespace

std::optional<ScriptedAnswer> TestControl::take(const std::string &ta, std::uint8_t command)
{
    auto best = mAnswers.end();
    int bestScore = -1;
    for (auto it = mAnswers.begin(); it != mAnswers.end(); ++it) {
        int s = specificity(*it, ta, command);
        // Starting from -1, a rule that does not match can never win; on equal scores the earlier
        // rule stays.
        if (s > bestScore) {
            best = it;
            bestScore = s;
        }
    }
    if (best == mAnswers.end())
        return std::nullopt;
    // Copied first, because the erase below destroys the element.
    ScriptedAnswer answer = *best;
    // Zero skips the countdown and so never wraps. With `times` 2, the first use leaves 1 and the
    // second removes the rule.
    if (best->times > 0 && --best->times == 0)
        mAnswers.erase(best);
    return answer;
}

void TestControl::record(RequestRecord rec)
{
    // Counts every request, unaffected by trimming or "clearRequests": after 40 requests the stats
    // say 40 while the log holds 32.
    ++mRequestCount;
    if (rec.input.size() > kInputKept)
        rec.input.resize(kInputKept);
    mRecords.push_back(std::move(rec));
    if (mRecords.size() > kRecordsKept)
        mRecords.pop_front();
}

std::string TestControl::handle(const std::string &request, const std::function<json()> &live)
{
    json reply;
    try {
        reply = dispatch(json::parse(request), live);
        // Added after `dispatch`, so its empty object becomes {"ok": true}. Replies from
        // `dispatch` must be objects for this to work.
        reply["ok"] = true;
    } catch (const std::exception &e) {
        reply = json {{"ok", false}, {"error", e.what()}};
    }
    // Error texts quote the client's bytes and test names are the client's: neither need be UTF-8.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

json TestControl::dispatch(const json &req, const std::function<json()> &live)
{
    // A missing or non-string "op" throws, which `handle` reports as an error.
    const std::string op = req.at("op").get<std::string>();
    if (op == "answer") {
        setAnswer(req);
        return json::object();
    }
    if (op == "clearAnswers") {
        mAnswers.clear();
        return json::object();
    }
    if (op == "requests")
        return json {{"requests", requestsJson()}};
    if (op == "clearRequests") {
        mRecords.clear();
        return json::object();
    }
    if (op == "stats") {
        json s = live();
        // Written after `live` has filled the object, so these two values replace any of the same
        // name.
        s["overlaps"] = mOverlaps;
        s["requests"] = mRequestCount;
        return s;
    }
    throw std::invalid_argument("unknown op " + op);
}

void TestControl::setAnswer(const json &req)
{
    ScriptedAnswer a;
    a.ta = req.value("ta", std::string("*"));
    a.command = req.value("command", -1);
    // Absence must stay distinct from zero, since status 0 is a real answer, `kStatusFail`.
    if (req.contains("status"))
        a.status = req.at("status").get<std::uint8_t>();
    if (req.contains("data"))
        a.data = fromHex(req.at("data").get<std::string>());
    if (req.contains("resultAddr"))
        a.resultAddr = req.at("resultAddr").get<std::uint32_t>();
    if (req.contains("resultLen"))
        a.resultLen = req.at("resultLen").get<std::uint32_t>();
    a.delayMs = req.value("delayMs", 0u);
    a.noAnswer = req.value("noAnswer", false);
    a.times = req.value("times", 0u);
    // Old rules go only once the whole request has been read, so a field of the wrong type throws
    // and leaves them intact. A rule for the same pair is replaced, and its countdown starts
    // afresh.
    mAnswers.erase(std::remove_if(mAnswers.begin(), mAnswers.end(),
                                  [&](const ScriptedAnswer &o) { return o.ta == a.ta && o.command == a.command; }),
                   mAnswers.end());
    mAnswers.push_back(std::move(a));
}

json TestControl::requestsJson() const
{
    json list = json::array();
    for (const RequestRecord &r : mRecords)
        list.push_back({{"ta", r.ta},
                        {"class", r.msgClass},
                        {"command", r.command},
                        {"session", r.session},
                        {"addr", r.addr},
                        {"len", r.len},
                        {"input", toHex(r.input)},
                        {"pid", r.pid}});
    return list;
}

}  // namespace securesim
