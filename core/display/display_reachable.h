#pragma once
// Whether a window can be made: the image view primitive and the user-level
// imshow both ask before calling HighGUI.
#include <dlfcn.h>

#include <cstdlib>

// Debian's HighGUI is built on Qt, which ends the whole process when it cannot
// reach a display as the first window is made.  Ask first: a Wayland socket
// name, or an X display that accepts a connection (a stale DISPLAY is common
// after a closed ssh session).
inline bool DisplayReachable() {
    auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v && *v;
    };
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
