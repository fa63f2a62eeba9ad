// What every suite shares: the driver bound to this build's libtalmo, value
// shorthands, scratch files.
#ifndef TALMO_TEST_H
#define TALMO_TEST_H

#include <gtest/gtest.h>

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

}  // namespace talmo_test

#endif
