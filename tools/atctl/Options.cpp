/*
 * Turns the argument vector into an Options, or into one message that says what is wrong with it.
 * parseOptions walks the arguments once: takesValue decides whether the next argument belongs to
 * the option, takeValue or takeFlag stores the result, and what is left becomes the words of a
 * plan list or command. The default paths depend on --via, which may stand anywhere, so they are
 * filled in after the walk, and checkCombination judges the finished whole last. On failure the
 * Options may be partly filled.
 */
#include "Options.h"

#include <ctype.h>

#include <map>
#include <sstream>

#include "Numbers.h"

namespace atctl {

namespace {

// The defaults of --pipe and --log. A local run passes them through fixedPath first; with --via
// they are used as they stand.
const char kPipePath[] = "/Customer/testpipe";
const char kLogPath[] = "/Customer/autotest.log";
const long long kMaxRepeat = 1000000000;

// Empty items are dropped, so "a,,b" gives a and b, and "," or an empty value gives an empty list.
std::vector<std::string> splitList(const std::string& value) {
    std::vector<std::string> items;
    std::istringstream in(value);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// The minimum also picks the wording: with 1, as for --timeout, the message says "above 0"; with
// 0, as for --wait, zero is a valid answer and the words are left out.
bool takeSeconds(const std::string& option, const std::string& value, int minimum, int* seconds, std::string* error) {
    if (parseSeconds(value, minimum, seconds)) return true;
    *error = option + ": not a number of seconds" + (minimum > 0 ? " above 0" : "") + ": " + value;
    return false;
}

// Expects an option that takesValue accepts. Each branch that returns false has set the error, so
// the caller can pass the failure straight on.
bool takeValue(const std::string& option, const std::string& value, Options* o, std::string* error) {
    long long number = 0;
    if (option == "--timeout") return takeSeconds(option, value, 1, &o->timeoutSeconds, error);
    if (option == "--wait") return takeSeconds(option, value, 0, &o->reach.waitSeconds, error);
    // Zero is refused because a repeat of 0 in Options means that none was given, which is also
    // how checkCombination tells whether --repeat clashes with --forever.
    if (option == "--repeat") {
        if (!parseCount(value, 1, kMaxRepeat, &o->repeat)) {
            *error = "--repeat: not a count of at least 1: " + value;
            return false;
        }
        return true;
    }
    if (option == "--seed") {
        // Read into a long long first, so that the range check comes before the narrowing:
        // 4294967295 is taken, 4294967296 is refused instead of wrapping to 0.
        if (!parseCount(value, 0, UINT32_MAX, &number)) {
            *error = "--seed: not a number from 0 to " + std::to_string(UINT32_MAX) + ": " + value;
            return false;
        }
        o->seed = uint32_t(number);
        // Seed 0 is valid and also the field's default, so a flag of its own records that a seed
        // was given. A seed turns shuffling on by itself, without --shuffle.
        o->seedGiven = true;
        o->shuffle = true;
        return true;
    }
    // Plain text options only need a place to be stored: a new one goes in this table and in
    // takesValue.
    const std::map<std::string, std::string*> texts = {{"--junit", &o->junit},           {"--json", &o->json},
                                                       {"--pipe", &o->paths.pipe},       {"--log", &o->paths.log},
                                                       {"--console", &o->paths.console}, {"--via", &o->reach.via},
                                                       {"--results", &o->results},       {"--tv", &o->tv}};
    const auto text = texts.find(option);
    if (text != texts.end()) {
        // An empty string in these fields stands for "not given" (an empty via means this host),
        // so an explicit empty value is refused instead of passing for a missing option.
        if (value.empty()) {
            *error = option + ": an empty value";
            return false;
        }
        *text->second = value;
        return true;
    }
    // A second --only or --skip replaces the earlier list; it does not add to it.
    if (option == "--only") o->only = splitList(value);
    if (option == "--skip") o->skip = splitList(value);
    // Also reached by an option that takesValue lists but no branch above handles: its value would
    // be dropped without a message, so the two must be kept in step.
    return true;
}

// False means only that the name is not a flag; no error is set, because the caller still has to
// tell a negative number from an unknown option.
bool takeFlag(const std::string& option, Options* o) {
    const std::map<std::string, bool*> flags = {{"--stop-on-fail", &o->stopOnFail},
                                                {"--forever", &o->forever},
                                                {"--until-fail", &o->untilFail},
                                                {"--shuffle", &o->shuffle},
                                                {"--no-results", &o->noResults},
                                                {"--last-failed", &o->lastFailed},
                                                {"--dry-run", &o->dryRun},
                                                {"--list", &o->list},
                                                {"--help", &o->help},
                                                {"-h", &o->help}};
    const auto flag = flags.find(option);
    if (flag == flags.end()) return false;
    *flag->second = true;
    return true;
}

// An option missing here never reaches takeValue: it would be tried as a flag and then reported as
// unknown.
bool takesValue(const std::string& option) {
    for (const char* known : {"--timeout", "--wait", "--junit", "--json", "--pipe", "--log", "--console", "--via",
                              "--only", "--skip", "--repeat", "--seed", "--results", "--tv"}) {
        if (option == known) return true;
    }
    return false;
}

// Relies on parseOptions having cleared the error, since an empty error is the success result.
// Only the first clash found is reported. The clashes come before the --help and --list exit, so
// they are refused even then; the check for missing words comes after it, because those two need
// neither plan nor command.
bool checkCombination(const Options& o, std::string* error) {
    if (o.forever && o.repeat != 0)
        *error = "--forever and --repeat exclude each other";
    else if (o.noResults && !o.results.empty())
        *error = "--results and --no-results exclude each other";
    else if (o.noResults && o.lastFailed)
        *error = "--last-failed reads the results history, which --no-results leaves out";
    else if (o.help || o.list)
        return true;
    else if (o.words.empty())
        *error = "no plan and no command given";
    return error->empty();
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, std::string (*fixedPath)(const char*), Options* options,
                  std::string* error) {
    error->clear();
    bool pipeGiven = false;
    bool logGiven = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // A lone "-" and an empty argument count as words.
        if (arg.size() < 2 || arg[0] != '-') {
            options->words.push_back(arg);
        } else if (takesValue(arg)) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            // The next argument is taken as the value whatever it looks like, and the increment
            // keeps the loop from reading it again: "--tv -h" names the TV "-h" and asks for no
            // help.
            if (!takeValue(arg, argv[++i], options, error)) return false;
            pipeGiven = pipeGiven || arg == "--pipe";
            logGiven = logGiven || arg == "--log";
        } else if (!takeFlag(arg, options)) {
            // A negative parameter of a command ("17 1 -5") is a word, not an option.
            if (isdigit(static_cast<unsigned char>(arg[1]))) {
                // Flags were tried first, so "-h" never gets here. Only the character after the
                // dash is looked at, and the word is kept with its sign.
                options->words.push_back(arg);
                continue;
            }
            *error = "unknown option " + arg;
            return false;
        }
    }
    // Over --via the paths are the TV's own, not this host's.
    const bool remote = !options->reach.via.empty();
    // A path given by the user is left untouched, with or without --via; fixedPath is called only
    // for a local default.
    if (!pipeGiven) options->paths.pipe = remote ? kPipePath : fixedPath(kPipePath);
    if (!logGiven) options->paths.log = remote ? kLogPath : fixedPath(kLogPath);
    return checkCombination(*options, error);
}

std::string usageText() {
    // The default time-out is read from a fresh Options, so the text follows the initialiser in
    // the header, now 300.
    return "usage: atctl [OPTION...] (PLAN... | TYPE CMD [P0 ... P15])\n"
           "       atctl --list\n"
           "       atctl history [--results DB] [--tv NAME] [--last N] [--json] [GLOB]\n"
           "       atctl report [--results DB] [--tv NAME] [--last N] --html FILE\n"
           "  PLAN            a file, one test a line: [NAME] TYPE CMD [P...] [timeout=S]  # comment\n"
           "                  TYPE and CMD are numbers or names (DIRECT GET_INPUT_SOURCE)\n"
           "  --list          the commands the agent knows: type, number, name, parameters, checks\n"
           "  --timeout S     seconds to wait for each result (default " +
           std::to_string(Options().timeoutSeconds) +
           ")\n"
           "  --wait S        wait up to S seconds for an agent to read the pipe (default: fail at once)\n"
           "  --only P[,P]    run only the tests whose names match a glob pattern\n"
           "  --skip P[,P]    leave out the tests whose names match a glob pattern\n"
           "  --stop-on-fail  stop at the first test that does not pass; the rest is NOT RUN\n"
           "  --repeat N      run the plan N times\n"
           "  --forever       run the plan again and again until stopped (SIGINT, SIGTERM)\n"
           "  --until-fail    run the plan again and again until a test does not pass\n"
           "  --shuffle       a new order each round, from a printed seed\n"
           "  --seed S        shuffle from seed S, to replay an order\n"
           "  --dry-run       print the tests in order with their time-outs; send nothing\n"
           "  --junit FILE    write a JUnit XML report\n"
           "  --json FILE     write a JSON report\n"
           "  --console FILE  the agent's console output: lines attached to each test, scan progress\n"
           "  --pipe, --log   the agent's command pipe and test log (default: the fixed paths)\n"
           "  --via CMD       reach the TV through a command prefix, such as \"ssh root@tv1\"\n"
           "  --results DB    record the run in a SQLite file or postgresql://USER@HOST/DB\n"
           "                  (default $XDG_STATE_HOME/koral/results.sqlite, ~/.local/state/...)\n"
           "  --no-results    record nothing\n"
           "  --tv NAME       the TV the run is recorded under (default the --via host, else local)\n"
           "  --last-failed   run only the tests that did not pass in the last recorded run\n"
           "                  of these plans on this TV\n"
           "  -h, --help      this text\n"
           "exit status: 0 all passed, 1 a test did not pass, 2 usage or plan error, 3 no agent or link,\n"
           "             4 a report not written or no results database, 130/143 stopped by SIGINT/SIGTERM\n";
}

// A plan line's own time-out wins, whether longer or shorter: with timeout=120 and a run default
// of 300 the test gets 120 seconds, and with 0 it gets 300.
int timeoutFor(const PlanEntry& entry, const Options& options) {
    return entry.timeoutSeconds > 0 ? entry.timeoutSeconds : options.timeoutSeconds;
}

}  // namespace atctl
