// libFuzzer harness: decodes each input into calls of the gateway (a Fin, the
// counts, host variables of every kind the stand-in holds), makes them through
// libtalmo_ as the interpreter would, and checks what a script could observe.
//
// The harness works inside a scratch directory of its own.  Strings lose their
// '/' so that no file name leaves it; the names that reach the video primitives
// keep only letters, digits, '.', '_', '-' and bytes above 127, so that neither
// FFmpeg protocols ("pipe:0") nor GStreamer pipelines ("a ! b") are opened.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include "fuzz_format.h"
#include "host_driver.hpp"

extern "C" int libtalmo_(void);

namespace {

using host::Value;
namespace fs = std::filesystem;

namespace fin = talmo_primitives::fin;

std::string g_scratch;
unsigned long g_writes = 0;
bool g_trace = false;  // TALMO_FUZZ_TRACE=1: print every call (to read a crash's input)

[[noreturn]] void fail(const std::string &what, const host::Outcome &o) {
    std::fprintf(stderr, "talmo_fuzz: invariant broken: %s\n  handler returned %d, %zu errors, last: %s\n",
                 what.c_str(), o.ret, o.errors.size(), o.error_text().c_str());
    std::abort();
}

void sanitize(Value &v, bool video) {
    for (auto &s : v.strings)
        for (auto &c : s) {
            unsigned char u = static_cast<unsigned char>(c);
            bool plain = std::isalnum(u) || c == '.' || c == '_' || c == '-' || u >= 0x80 || u == 0;
            if (c == '/' || (video && !plain)) c = '_';
        }
    for (auto &item : v.items) sanitize(item, video);
}

// Cameras by index only, and only the plain ones: 100 and above would name a
// capture backend (FireWire, gPhoto2...) whose probing is slow and not ours.
void tame_camera(Value &v) {
    if (v.type == host::Integer && v.subtype == host::Int32)
        for (size_t i = 0; i + 4 <= v.bytes.size(); i += 4) {
            int32_t x;
            std::memcpy(&x, &v.bytes[i], 4);
            x = x % 10;
            std::memcpy(&v.bytes[i], &x, 4);
        }
    if (v.type == host::Real)
        for (auto &d : v.re)
            if (!(d > -10 && d < 10)) d = 0;
}

void make_fixtures() {
    cv::Mat colour(12, 16, CV_8UC3), grey(9, 7, CV_8UC1);
    cv::randu(colour, 0, 255);
    cv::randu(grey, 0, 255);
    cv::imwrite("a.png", colour);
    cv::imwrite("g.png", grey);
    {
        cv::VideoWriter w("v.avi", cv::VideoWriter::fourcc('X', 'V', 'I', 'D'), 25, cv::Size(32, 24), true);
        for (int i = 0; i < 6; ++i) w.write(cv::Mat(24, 32, CV_8UC3, cv::Scalar(40 * i, 20, 200 - 30 * i)));
    }
    fs::create_directories("d");
    fs::create_directories("t/etc");
    for (const char *name : {"haarcascade_frontalface_default.xml", "haarcascade_eye.xml"}) {
        std::string from = std::string("/usr/share/opencv4/haarcascades/") + name;
        std::error_code ec;
        fs::create_symlink(from, std::string("t/etc/") + name, ec);
    }
    if (FILE *f = std::fopen("notimage.png", "w")) {
        std::fputs("this is not an image\n", f);
        std::fclose(f);
    }
}

// Files the calls made pile up: start again from the fixtures now and then.
void renew_scratch() {
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(g_scratch, ec)) fs::remove_all(e.path(), ec);
    make_fixtures();
}

host::Outcome run(int fin, const std::vector<Value> &args, int lhs, int rhs) {
    host::raw::begin();
    for (const auto &a : args) host::raw::push(a);
    return host::raw::invoke(&libtalmo_, fin, lhs, rhs);
}

// What a script can see of one call, whatever its arguments were.
void check(int fin, int lhs, const host::Outcome &o) {
    bool in_table = fin >= 1 && fin <= TALMO_PRIMITIVE_COUNT;
    if (!in_table) {
        if (o.dispatched || o.raised() || o.entry_ret != 0) fail("a Fin outside the table did something", o);
        return;
    }
    if (!o.dispatched) fail("a Fin of the table was not dispatched", o);
    if (o.entry_ret != 0) fail("libtalmo_ returned non-zero", o);
    if (o.ret != 0 && o.ret != -1) fail("handler returned neither 0 nor -1", o);
    for (size_t i = 0; i < o.errors.size(); ++i) {
        const auto &e = o.errors[i];
        if (e.code != 17 && e.code != 77 && e.code != 78 && e.code != 998 && e.code != 999)
            fail("unexpected error code " + std::to_string(e.code), o);
        if (e.text.empty() || e.text.back() != '\n') fail("error text without a line end", o);
        // A handler may name a result whose creation the host refused (and reported):
        // builders' failures go untested by design.  Naming one out of nothing may not happen.
        if (e.text.find("host: result #") == 0 && i == 0) fail("a result names a position without a variable", o);
    }
    if (o.results.size() > size_t(std::max(lhs, 1)) + 1) fail("more results than asked for", o);
}

// The slot table as avilistopened shows it: increasing slot numbers within 1..32 (the slot count).
void check_streams() {
    host::Outcome o = run(fin::int_avilistopened, {}, 1, -1000);
    if (o.raised() || o.results.size() != 1) fail("avilistopened failed", o);
    const Value &v = o.results[0];
    if (v.type != host::Real || (v.rows * v.cols != 0 && v.cols != 1) || v.rows > 32)
        fail("avilistopened gave a malformed list: " + v.describe(), o);
    double last = 0;
    for (double d : v.re) {
        if (!(d > last && d <= 32 && d == int(d))) fail("avilistopened gave a malformed list: " + v.describe(), o);
        last = d;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // No window may be made: without a display Qt would end the process, which
    // is exactly what the library must prevent by itself.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Without a camera the gPhoto2 backend's probing leaks inside libusb and the
    // camera libraries it loads and unloads, on every camopen: not ours to chase.
    setenv("OPENCV_VIDEOIO_PRIORITY_GPHOTO2", "0", 0);
    cv::setNumThreads(1);
    g_trace = std::getenv("TALMO_FUZZ_TRACE") != nullptr;
    std::string tmpl = (fs::temp_directory_path() / "talmo-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    g_scratch = tmpl;
    if (chdir(g_scratch.c_str()) != 0) std::abort();
    make_fixtures();
    // A small stack, so that results that do not fit are tried too.
    host::set_stack_size(size_t(32) << 20);
    // The cascades live under t/etc in the scratch directory.
    run(2, {Value::string("t")}, 0, -1000);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_scratch, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzfmt::Reader reader(data, size);
    for (int k = 0; k < fuzzfmt::kMaxCalls && (k == 0 || !reader.done()); ++k) {
        fuzzfmt::Call call = fuzzfmt::read_call(reader);
        bool video = call.fin == fin::int_aviinfo || call.fin == fin::int_aviopen || call.fin == fin::int_avifile;
        for (auto &a : call.args) {
            sanitize(a, video);
            if (call.fin == fin::int_camopen) tame_camera(a);
        }
        host::Outcome o;
        try {
            o = run(call.fin, call.args, call.lhs, call.rhs);
        } catch (const host::StackFull &) {
            continue;  // the arguments themselves do not fit: nothing reached the library
        }
        if (g_trace) {
            std::fprintf(stderr, "call Fin %d lhs %d rhs %d:", call.fin, call.lhs, call.rhs);
            for (const auto &a : call.args) std::fprintf(stderr, " %s", a.describe().c_str());
            std::fprintf(stderr, "\n  -> ret %d, printed \"%s\", error \"%s\"\n", o.ret, o.printed.c_str(),
                         o.error_text().c_str());
        }
        check(call.fin, call.lhs, o);
        if ((call.fin == fin::int_imwrite || call.fin == fin::int_avifile) && ++g_writes % 256 == 0) renew_scratch();
    }
    check_streams();
    // Streams do not outlive an input, so that each input replays alone.
    host::Outcome closed = run(fin::int_avicloseall, {}, 0, -1000);
    check(fin::int_avicloseall, 0, closed);
    host::Outcome listed = run(fin::int_avilistopened, {}, 1, -1000);
    if (listed.results.size() != 1 || listed.results[0].count() != 0) fail("streams left open after avicloseall", listed);
    return 0;
}
