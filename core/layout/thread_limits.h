// OpenCV's thread pool (TBB in Debian's build) ends the process ("terminate
// called ... pthread_create has failed") when the system refuses it a worker.
// A low process limit (ulimit -u, which counts every thread of the user, and
// which the kernel does not apply to root) is where that happens: under one,
// OpenCV runs its loops on the calling thread.  The results are the same (no
// result of the toolbox depends on how its work is split), on one core.
#ifndef TALMO_LAYOUT_THREAD_LIMITS_H
#define TALMO_LAYOUT_THREAD_LIMITS_H

#include <sys/resource.h>
#include <unistd.h>

#include <opencv2/core.hpp>

namespace talmo {

// A process limit at least this high leaves room for a pool of one thread per
// core beside what the user runs.
constexpr rlim_t kRoomyProcessLimit = 4096;

// Called as each of the toolbox's libraries is loaded.
inline void FitThreadsToProcessLimit() {
    struct rlimit limit;
    if (getuid() == 0 || getrlimit(RLIMIT_NPROC, &limit) != 0) return;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kRoomyProcessLimit) return;
    cv::setNumThreads(0);
}

}  // namespace talmo

#endif
