// Files still being written are finished when the process is told to end.
// SIGTERM (a kill, a shutdown, a batch system's time limit) and SIGHUP (the
// terminal gone) end a Scilab session at once: without this, a video writer's
// frames still in the muxer's buffers and its index are lost, and the file
// does not play.  A writer registers a finisher while its file is open; the
// first registration installs handlers for those signals (where they are not
// ignored), which wake a thread of ours: it takes the finishing lock, runs
// every finisher, then gives the signal back to the disposition it found
// (the default ends the process).
//
//   FinishOnSignal finish([this] { close(); });   // while the file is open
//   std::lock_guard<std::recursive_mutex> hold(FinishingLock());   // around each write
//
// Writers hold FinishingLock() around every write and close, so a finisher
// never runs beside one; once the signal came, the lock stays taken until the
// process ends, and a write after it waits for the end.
#ifndef TALMO_FILES_FINISH_ON_SIGNAL_H
#define TALMO_FILES_FINISH_ON_SIGNAL_H

#include <functional>
#include <mutex>

namespace talmo {

std::recursive_mutex &FinishingLock();

class FinishOnSignal {
public:
    explicit FinishOnSignal(std::function<void()> finish);
    ~FinishOnSignal();
    FinishOnSignal(const FinishOnSignal &) = delete;
    FinishOnSignal &operator=(const FinishOnSignal &) = delete;

private:
    long id_;
};

}  // namespace talmo

#endif
