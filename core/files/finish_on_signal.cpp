#include "files/finish_on_signal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <thread>
#include <unistd.h>
#include <vector>

namespace talmo {
namespace {

const int kSignals[] = {SIGTERM, SIGHUP};

struct Registry {
    std::map<long, std::function<void()>> finishers;
    long next = 1;
    bool installed = false;
    struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];
    bool taken[sizeof kSignals / sizeof kSignals[0]] = {};
};

Registry &TheRegistry() {
    static Registry *r = new Registry;   // never destroyed: the watcher may run during exit
    return *r;
}

int g_wake[2] = {-1, -1};

extern "C" void WakeFinisher(int signo) {
    const unsigned char s = static_cast<unsigned char>(signo);
    const int saved = errno;
    if (write(g_wake[1], &s, 1) < 0) {
        // nothing to do inside a handler: the signal is lost and the default never comes
    }
    errno = saved;
}

void Watch() {
    unsigned char s = 0;
    for (;;) {
        const ssize_t n = read(g_wake[0], &s, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
    Registry &r = TheRegistry();
    FinishingLock().lock();   // kept: no write after the finish
    std::vector<std::function<void()>> finishers;   // a finisher's writer unregisters as it closes
    for (auto &f : r.finishers) finishers.push_back(f.second);
    for (auto &f : finishers) {
        try {
            f();
        } catch (...) {
            // a file that can not be finished stays as it is; the others still are
        }
    }
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        if (r.taken[i]) sigaction(kSignals[i], &r.previous[i], nullptr);
    raise(s);
}

// Under FinishingLock.  Without a thread for the finish (a process limit) the
// signals keep their disposition: a killed writer then loses its buffered
// frames, as before.
void Install(Registry &r) {
    if (r.installed) return;
    r.installed = true;
    if (pipe2(g_wake, O_CLOEXEC) != 0) return;
    try {
        std::thread(Watch).detach();
    } catch (...) {
        close(g_wake[0]);
        close(g_wake[1]);
        g_wake[0] = g_wake[1] = -1;
        return;
    }
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        struct sigaction now;
        if (sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction ours = {};
        ours.sa_handler = WakeFinisher;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART;
        if (sigaction(kSignals[i], &ours, &r.previous[i]) == 0) r.taken[i] = true;
    }
}

}  // namespace

std::recursive_mutex &FinishingLock() {
    static std::recursive_mutex *m = new std::recursive_mutex;   // never destroyed, as the registry
    return *m;
}

FinishOnSignal::FinishOnSignal(std::function<void()> finish) {
    std::lock_guard<std::recursive_mutex> hold(FinishingLock());
    Registry &r = TheRegistry();
    Install(r);
    id_ = r.next++;
    r.finishers.emplace(id_, std::move(finish));
}

FinishOnSignal::~FinishOnSignal() {
    std::lock_guard<std::recursive_mutex> hold(FinishingLock());
    TheRegistry().finishers.erase(id_);
}

}  // namespace talmo
