// What binderd says about the requests it refuses: a process that repeats
// one refusal on and on must not fill the log. Each refusal of a pid is said
// once, then counted: again at the 10th, the 100th, the 1000th time, and so
// on, and the count not yet said when the pid's last process has gone.
#ifndef BINDERD_REFUSALLOG_H
#define BINDERD_REFUSALLOG_H

#include <stddef.h>
#include <stdio.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <utility>

namespace binderd {

class RefusalLog {
public:
    explicit RefusalLog(FILE* out = stderr) : mOut(out) {}
    // `what` completes "binderd: pid N ...", as "may not be the context manager".
    void refused(pid_t pid, const std::string& what);
    // The pid's processes have all gone: what is left to say of it.
    void pidGone(pid_t pid);

private:
    struct Count {
        size_t times = 0;
        size_t said = 0;  // the count the log has shown
    };
    FILE* mOut;
    std::map<std::pair<pid_t, std::string>, Count> mCounts;
};

}  // namespace binderd

#endif
