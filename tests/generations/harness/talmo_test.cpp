/*
 * Gives the suites one driver bound to libtalmo_ and the paths they use; the driver and the
 * scratch directory are function-local statics, built on first use and shared by later calls.
 */
#include "talmo_test.h"

#include <cstdlib>
#include <filesystem>

namespace talmo_test {

host::Driver &driver() {
    static host::Driver d(&libtalmo_);
    return d;
}

Outcome call(const std::string &name, const std::vector<Value> &args, int lhs) {
    return driver().call(name, args, lhs);
}

namespace {
struct ScratchDir {
    std::string path;
    ScratchDir() {
        // mkdtemp overwrites the X's in place, so the template must be a writable string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "talmo-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path = tmpl;
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

const std::string &scratch_dir() {
    static ScratchDir dir;
    return dir.path;
}

std::string scratch(const std::string &file_name) { return scratch_dir() + "/" + file_name; }

std::string source_path(const std::string &relative) { return std::string(TALMO_SOURCE_DIR) + "/" + relative; }

std::string toolbox_root() { return TALMO_TOOLBOX_DIR; }

std::string toolbox_path(const std::string &relative) { return toolbox_root() + "/" + relative; }

int generation() { return TALMO_HOST_GENERATION; }

}  // namespace talmo_test
