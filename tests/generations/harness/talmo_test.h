// What every suite shares: the driver bound to this build's libtalmo, value
// shorthands, scratch files.
#ifndef TALMO_TEST_H
#define TALMO_TEST_H

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host_driver.hpp"

extern "C" int libtalmo_(void);

namespace talmo_test {

using host::Outcome;
using host::Value;

// The driver for this process (the gateway's names are read once).
host::Driver &driver();

// Calls a primitive by its table name.
Outcome call(const std::string &name, const std::vector<Value> &args, int lhs = 1);

// A fresh directory for this process's files, removed at exit.
const std::string &scratch_dir();
std::string scratch(const std::string &file_name);

// Where the sources are (fixtures, scripts).
std::string source_path(const std::string &relative);

// The toolbox tree the build makes (the root talmo_init is given: etc/ holds the
// cascades and the generated primitives.txt), and a path inside it.
std::string toolbox_root();
std::string toolbox_path(const std::string &relative);

// The host generation this executable was built against.
int generation();

// In a death-test child: runs `checks` and exits, 0 when every assertion in it held,
// otherwise 1 after writing each failure to stderr, where the parent shows it.
inline void ExitWithResultOf(const std::function<void()> &checks) {
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        checks();
    }
    int failed = 0;
    for (int i = 0; i < failures.size(); ++i) {
        const testing::TestPartResult &r = failures.GetTestPartResult(i);
        if (!r.failed()) continue;
        ++failed;
        std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
    }
    std::fflush(stderr);
    std::_Exit(failed ? 1 : 0);
}

// Runs `checks` in a fresh process of this executable (process-wide state as at
// load: no stream, no model, no cascade), whatever the tests before it did.
inline void InFreshProcess(const std::function<void()> &checks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithResultOf(checks), testing::ExitedWithCode(0), "");
}

}  // namespace talmo_test

#endif
