// Allocation failures on demand: the address space is capped a known amount above
// what is mapped, so that the next large allocation fails while smaller ones still
// succeed.  The blocks that must fail are tens of megabytes, far more than any free
// space left inside the heap.
//
// Every capped call runs in a death-test child of its own, a fresh process: the
// test's own process would carry the heap and OpenCV's thread pool of the tests
// before it, and with them a mapping that moves under the cap; and
// AddressSanitizer stops a process on a failed allocation unless it was started
// told to return null, which only a fresh process can be.  So the same tests run
// in the sanitizer build too.
//
//   PrepareCappedChildren();  // first, in each test that caps
//   auto checks = [&] {       // what runs in the child: any assertions
//       Outcome o;
//       ASSERT_TRUE(CallWithSpareBytes(fin, spare, push, o));
//       EXPECT_EQ(o.ret, -1);
//   };
//   EXPECT_EXIT(ExitWithResultOf(checks), testing::ExitedWithCode(0), "");
#ifndef TALMO_ADDRESS_SPACE_CAP_H
#define TALMO_ADDRESS_SPACE_CAP_H

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <opencv2/core/utility.hpp>

#include "talmo_test.h"

namespace talmo_test {

constexpr size_t kMiB = size_t(1) << 20;

// Bytes of address space mapped now, as the kernel counts them against RLIMIT_AS.
inline size_t MappedBytes() {
    unsigned long pages = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
    return static_cast<size_t>(pages) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Room for `headroom` bytes beyond what is mapped now, for the life of the object;
// set() says whether the cap holds.  Only in a fresh process (see above): it also
// makes every block of 64 KiB or more come straight from the system, so that each
// maps its own size.
class AddressSpaceCap {
  public:
    explicit AddressSpaceCap(size_t headroom) {
        StartThreadPool();
        // The library serves large blocks from the heap; here each is mapped again.
        mallopt(M_MMAP_MAX, 65536);
        mallopt(M_MMAP_THRESHOLD, 64 * 1024);
        const size_t now = MappedBytes();
        if (now == 0 || getrlimit(RLIMIT_AS, &saved_) != 0) return;
        if (saved_.rlim_cur != RLIM_INFINITY && now + headroom > saved_.rlim_cur) return;
        rlimit lower = saved_;
        lower.rlim_cur = now + headroom;
        set_ = setrlimit(RLIMIT_AS, &lower) == 0;
    }
    ~AddressSpaceCap() {
        if (set_) setrlimit(RLIMIT_AS, &saved_);
    }
    bool set() const { return set_; }
    AddressSpaceCap(const AddressSpaceCap &) = delete;
    AddressSpaceCap &operator=(const AddressSpaceCap &) = delete;

  private:
    // OpenCV's thread pool is started before the cap, as in a session that has
    // run calls already: a pool worker that cannot be started under the cap
    // ends the whole process (the thread library throws in the worker), and
    // large conversions and OpenCV's own large operations run on the pool.
    // Each worker allocates once too, so that its heap (64 MiB of address
    // space, reserved at its first allocation) is counted before the cap.
    static void StartThreadPool() {
        const int threads = cv::getNumThreads();
        // Every stripe waits (a second at most) until all the pool's threads
        // hold one, so that none is left to start later.
        std::atomic<int> joined{0};
        cv::parallel_for_(cv::Range(0, threads), [&](const cv::Range &range) {
            std::free(std::malloc(64));
            joined += range.size();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (joined < threads && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }, threads);
    }

    rlimit saved_{};
    bool set_ = false;
};

// Call first in each test that caps: its death tests then run in a fresh process
// (not a fork), which takes AddressSanitizer's settings along: a failed allocation
// returns null, and a freed block goes back to the system at once instead of being
// held (still mapped) in quarantine, so that the sizes mapped are those of the
// plain build.  Later settings override earlier ones.
inline void PrepareCappedChildren() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#if defined(__SANITIZE_ADDRESS__)
    const std::string ours = ":allocator_may_return_null=1:quarantine_size_mb=0";
    const char *set = std::getenv("ASAN_OPTIONS");
    const std::string options = set ? set : "";
    if (options.find(ours) == std::string::npos) setenv("ASAN_OPTIONS", (options + ours).c_str(), 1);
#endif
}

// Places the arguments (push() runs after host::raw::begin()), then calls the
// primitive Fin with `headroom` bytes of address space to spare.  False when no cap
// can be set.  `decode`: whether the outcome's results are decoded (under the cap).
template <typename Push>
bool CallWithSpareBytes(int fin, size_t headroom, Push push, host::Outcome &outcome, bool decode = false) {
    host::raw::begin();
    push();
    AddressSpaceCap cap(headroom);
    if (!cap.set()) return false;
    outcome = host::raw::invoke(&libtalmo_, fin, 1, -1000, decode);
    return true;
}

// After a capped call that failed with its own error 999 and `message`: nothing was
// printed (the arguments themselves converted) and there is no result.
inline void ExpectAllocationFailure(const host::Outcome &o, const std::string &message) {
    EXPECT_EQ(o.ret, -1);
    ASSERT_EQ(o.errors.size(), 1u) << o.printed;
    EXPECT_EQ(o.errors[0].code, 999);
    EXPECT_EQ(o.errors[0].text, message);
    EXPECT_EQ(o.printed, "");
    EXPECT_EQ(host::raw::result_views().size(), 0u);
}

// In a death-test child: calls the primitive `name` as CallWithSpareBytes does and
// exits 0 when the handler returned `ret`, its last error (raised) or its printed
// text (not raised) ends in `message`, and it named no result.
inline void CallCapped(size_t headroom, const std::string &name, const std::function<void()> &push, int ret,
                       bool raised, const std::string &message) {
    const int fin = driver().fin_of(name);  // the gateway's names are read before the cap
    ExitWithResultOf([&] {
        host::Outcome o;
        ASSERT_TRUE(CallWithSpareBytes(fin, headroom, push, o, true)) << "the address space cannot be capped";
        const std::string seen = raised ? o.error_text() : o.printed;
        EXPECT_EQ(o.ret, ret);
        EXPECT_TRUE(o.results.empty()) << o.results.size() << " results";
        EXPECT_TRUE(seen.size() >= message.size() &&
                    seen.compare(seen.size() - message.size(), message.size(), message) == 0)
            << "raised \"" << o.error_text() << "\", printed \"" << o.printed << "\"";
        if (!raised) {
            EXPECT_TRUE(o.errors.empty()) << o.error_text();
        }
    });
}

}  // namespace talmo_test

#endif
