// talmotest: shows an image argument in the "Image view" window.
#include <dlfcn.h>

#include <cstdlib>

#include <opencv2/highgui.hpp>

#include "gateway.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

bool set(const char *name) {
    const char *v = std::getenv(name);
    return v && *v;
}

// Debian's HighGUI is built on Qt, which ends the whole process when it cannot
// reach a display as the first window is made.  Ask first: a Wayland socket
// name, or an X display that accepts a connection (a stale DISPLAY is common
// after a closed ssh session).
bool display_reachable() {
    static bool reached = false;
    if (reached) return true;
    if (set("WAYLAND_DISPLAY")) return reached = true;
    if (!set("DISPLAY")) return false;
    void *xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!xcb) return false;  // Qt's X platform could not start either
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto has_error = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool ok = true;
    if (connect && has_error && disconnect) {
        void *c = connect(nullptr, nullptr);
        ok = c && !has_error(c);
        if (c) disconnect(c);
    }
    dlclose(xcb);
    return reached = ok;
}

}  // namespace

// talmotest(image)
extern "C" int int_test(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 0, 1);
    return TalmoGuarded(fname, [&]() -> int {
        ImagePtr image(Mat2IplImg(1));
        if (!image) {
            sciprint("NULL image\r\n");
            return 0;
        }
        if (!display_reachable()) {
            Scierror(999, "%s: Can not open the image window: no display is reachable (DISPLAY or WAYLAND_DISPLAY).\r\n",
                     fname);
            return -1;
        }
        cv::namedWindow("Image view", cv::WINDOW_AUTOSIZE);
        cv::imshow("Image view", cv::cvarrToMat(image.get()));
        cv::waitKey(10);
        return 0;
    });
}
