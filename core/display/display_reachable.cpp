// Is a display reachable (display_reachable.h): the platforms Qt will try, in
// its order, and for each window system a probe that gives up at a deadline.
#include "display/display_reachable.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// How long a window system has to answer.  A local server answers in
// microseconds; a forwarded one over a slow link in well under a second.
constexpr int kAnswerSeconds = 2;

std::string Env(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

std::string Lower(std::string s) {
    for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// What a probe found.  Absent: nothing answers there (Qt goes on to its next
// platform, or ends the process after the last); Silent: something took the
// connection and did not answer in time (Qt would wait for it forever).
enum class Probe { Answered, Absent, Silent };

// connect() that waits no longer than the deadline: 0 or the errno.
int ConnectBy(int fd, const sockaddr *addr, socklen_t len, Clock::time_point deadline) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, addr, len) == 0) return 0;
    if (errno != EINPROGRESS) return errno;  // a local listener's full backlog gives EAGAIN
    pollfd p{fd, POLLOUT, 0};
    const int r = poll(&p, 1, MsLeft(deadline));
    if (r == 0) return ETIMEDOUT;
    if (r < 0) return errno;
    int err = 0;
    socklen_t l = sizeof err;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &l);
    return err;
}

bool SendAll(int fd, const void *data, size_t n, Clock::time_point deadline) {
    const char *p = static_cast<const char *>(data);
    while (n) {
        pollfd w{fd, POLLOUT, 0};
        if (poll(&w, 1, MsLeft(deadline)) <= 0) return false;
        const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (k <= 0) return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

// Reads exactly n bytes: 1, 0 when the peer closed or failed, -1 at the deadline.
int RecvAll(int fd, void *data, size_t n, Clock::time_point deadline) {
    char *p = static_cast<char *>(data);
    while (n) {
        pollfd r{fd, POLLIN, 0};
        const int ready = poll(&r, 1, MsLeft(deadline));
        if (ready == 0) return -1;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        const ssize_t k = ::recv(fd, p, n, 0);
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (k <= 0) return 0;
        p += k;
        n -= size_t(k);
    }
    return 1;
}

int UnixSocket(const std::string &path, bool abstract, Clock::time_point deadline, int *fd_out) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const size_t skip = abstract ? 1 : 0;
    if (path.size() + skip >= sizeof a.sun_path) return ENAMETOOLONG;
    std::memcpy(a.sun_path + skip, path.data(), path.size());
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + skip + path.size() + (abstract ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    const int err = ConnectBy(fd, reinterpret_cast<sockaddr *>(&a), len, deadline);
    if (err) {
        ::close(fd);
        return err;
    }
    *fd_out = fd;
    return 0;
}

// Name resolution can wait on a name server: it runs asynchronously and is
// given up at the deadline like the rest.
int TcpSocket(const std::string &host, int port, Clock::time_point deadline, int *fd_out) {
    const std::string service = std::to_string(port);
    // The request is left to the resolver when it is given up (a resolver
    // thread may still write into it): it is not freed then.
    auto *hints = new addrinfo{};
    hints->ai_socktype = SOCK_STREAM;
    auto *req = new gaicb{};
    auto *name = new std::string(host);
    auto *serv = new std::string(service);
    req->ar_name = name->c_str();
    req->ar_service = serv->c_str();
    req->ar_request = hints;
    gaicb *list[1] = {req};
    auto release = [&] {
        delete req;
        delete hints;
        delete name;
        delete serv;
    };
    if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) {
        release();
        return EHOSTUNREACH;
    }
    for (;;) {
        const int ms = MsLeft(deadline);
        timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
        const int r = gai_suspend(list, 1, &ts);
        if (gai_error(req) != EAI_INPROGRESS) break;
        if (r == EAI_AGAIN || ms == 0) {
            if (gai_cancel(req) == EAI_CANCELED) release();
            return ETIMEDOUT;
        }
    }
    const int status = gai_error(req);
    addrinfo *found = req->ar_result;
    release();
    if (status != 0) return EHOSTUNREACH;
    int err = EHOSTUNREACH;
    for (addrinfo *ai = found; ai; ai = ai->ai_next) {
        const int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) continue;
        err = ConnectBy(fd, ai->ai_addr, ai->ai_addrlen, deadline);
        if (!err) {
            *fd_out = fd;
            break;
        }
        ::close(fd);
        if (err == ETIMEDOUT) break;
    }
    freeaddrinfo(found);
    return err;
}

std::string Quoted(const std::string &s) { return "\"" + s + "\""; }

// ------------------------------------------------------------------ X11

// The X server of DISPLAY: the socket libxcb would open, in its order (the
// abstract socket, the file, then TCP for a display without a host), asked
// for a connection setup; any setup reply (even a refusal of unauthenticated
// clients) shows that it answers.  Then libxcb itself connects, as Qt will,
// and makes one round trip.
Probe ProbeX11(std::string *reason, Clock::time_point deadline) {
    const std::string display = Env("DISPLAY");
    if (display.empty()) {
        *reason = "";
        return Probe::Absent;
    }
    const std::string name = "the X display " + Quoted(display);
    const size_t colon = display.rfind(':');
    std::string host = colon == std::string::npos ? "" : display.substr(0, colon), protocol;
    const size_t slash = host.find('/');
    if (slash != std::string::npos) protocol = host.substr(0, slash), host = host.substr(slash + 1);
    const char *digits = colon == std::string::npos ? "" : display.c_str() + colon + 1;
    char *end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    if (colon == std::string::npos || end == digits || (*end && *end != '.') || number < 0 || number > 59535) {
        *reason = name + " is not a display name (host:number expected)";
        return Probe::Absent;
    }
    Fd sock;
    int err = 0;
    if (protocol != "unix" && !host.empty() && host != "unix") {
        err = TcpSocket(host, int(6000 + number), deadline, &sock.fd);
    } else {
        const std::string file = "/tmp/.X11-unix/X" + std::to_string(number);
        err = UnixSocket(file, true, deadline, &sock.fd);
        if (err == ENOENT || err == ECONNREFUSED) err = UnixSocket(file, false, deadline, &sock.fd);
        if (err && err != ETIMEDOUT && err != EAGAIN && protocol.empty() && host.empty())
            err = TcpSocket("localhost", int(6000 + number), deadline, &sock.fd);
    }
    if (err == ETIMEDOUT || err == EAGAIN) {
        *reason = name + " did not accept a connection within " + std::to_string(kAnswerSeconds) + " s";
        return Probe::Silent;
    }
    if (err) {
        // Nobody serves it (a stale DISPLAY after a closed ssh session): the
        // message's own words say it, as they always have.
        *reason = "";
        return Probe::Absent;
    }
    // The setup request, little-endian, without authorization.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char reply[8];
    const int got = SendAll(sock.fd, setup, sizeof setup, deadline) ? RecvAll(sock.fd, reply, sizeof reply, deadline) : 0;
    if (got < 0) {
        *reason = name + " accepted a connection but did not answer within " + std::to_string(kAnswerSeconds) + " s";
        return Probe::Silent;
    }
    if (got == 0 || reply[0] > 2) {
        *reason = name + " closed the connection without an X server's answer";
        return Probe::Absent;
    }
    ::close(sock.fd);
    sock.fd = -1;

    void *xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!xcb) {
        *reason = "libxcb.so.1, which Qt's X11 platform needs, can not be loaded";
        return Probe::Absent;
    }
    struct Cookie {
        unsigned int sequence;
    };
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    using FocusRequest = Cookie (*)(void *);
    using FocusReply = void *(*)(void *, Cookie, void **);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto has_error = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    auto focus = reinterpret_cast<FocusRequest>(dlsym(xcb, "xcb_get_input_focus"));
    auto focus_reply = reinterpret_cast<FocusReply>(dlsym(xcb, "xcb_get_input_focus_reply"));
    Probe result = Probe::Answered;
    if (connect && has_error && disconnect && focus && focus_reply) {
        void *c = connect(display.c_str(), nullptr);
        void *r = c && !has_error(c) ? focus_reply(c, focus(c), nullptr) : nullptr;
        if (!r) {
            *reason = name + " refused the connection (its authorization, XAUTHORITY, or the server's access list)";
            result = Probe::Absent;
        }
        std::free(r);
        if (c) disconnect(c);
    }
    dlclose(xcb);
    return result;
}

// ------------------------------------------------------------------ Wayland

// The compositor's socket, where libwayland looks for it, asked for its
// registry and a sync: the sync's "done" event is the answer.
Probe ProbeWayland(std::string *reason, Clock::time_point deadline) {
    // A descriptor handed over by the compositor is Qt's to take: a probe
    // would spend it.
    if (!Env("WAYLAND_SOCKET").empty()) return Probe::Answered;
    std::string display = Env("WAYLAND_DISPLAY");
    if (display.empty()) display = "wayland-0";  // libwayland's own default
    const std::string name = "the Wayland display " + Quoted(display);
    std::string path = display;
    if (display[0] != '/') {
        const std::string dir = Env("XDG_RUNTIME_DIR");
        if (dir.empty()) {
            *reason = name + " can not be reached (XDG_RUNTIME_DIR is not set)";
            return Probe::Absent;
        }
        path = dir + "/" + display;
    }
    Fd sock;
    const int err = UnixSocket(path, false, deadline, &sock.fd);
    if (err == ETIMEDOUT || err == EAGAIN) {
        *reason = name + " did not accept a connection within " + std::to_string(kAnswerSeconds) + " s";
        return Probe::Silent;
    }
    if (err) {
        *reason = name + " can not be reached (" + path + ": " + std::strerror(err) + ")";
        return Probe::Absent;
    }
    // wl_display (object 1): get_registry (opcode 1) as object 2, sync (opcode
    // 0) as object 3; each message is 12 bytes, in the host's byte order.
    const uint32_t request[6] = {1, (12u << 16) | 1, 2, 1, (12u << 16) | 0, 3};
    if (!SendAll(sock.fd, request, sizeof request, deadline)) {
        *reason = name + " closed the connection";
        return Probe::Absent;
    }
    for (;;) {
        uint32_t header[2];
        int got = RecvAll(sock.fd, header, sizeof header, deadline);
        const uint32_t size = got > 0 ? header[1] >> 16 : 0;
        if (got > 0 && (size < 8 || size > 4096)) got = 0;
        std::vector<char> body(size > 8 ? size - 8 : 0);
        if (got > 0 && !body.empty()) got = RecvAll(sock.fd, body.data(), body.size(), deadline);
        if (got < 0) {
            *reason = name + " accepted a connection but did not answer within " + std::to_string(kAnswerSeconds) + " s";
            return Probe::Silent;
        }
        if (got == 0) {
            *reason = name + " closed the connection without a Wayland compositor's answer";
            return Probe::Absent;
        }
        const uint32_t object = header[0], opcode = header[1] & 0xffff;
        if (object == 3 && opcode == 0) return Probe::Answered;  // wl_callback.done
        if (object == 1 && opcode == 0) {                         // wl_display.error
            *reason = name + " reported a protocol error";
            return Probe::Absent;
        }
    }
}

// ------------------------------------------------------------------ Qt's choice

// The platforms Qt 5 tries, in order (QGuiApplication's own rule): the
// QT_QPA_PLATFORM list when set; otherwise X11, with Wayland before it in a
// Wayland session (XDG_SESSION_TYPE) except on GNOME.
std::vector<std::string> QtPlatforms() {
    std::string list = Env("QT_QPA_PLATFORM");
    if (list.empty()) {
        list = "xcb";
        const std::string session = Env("XDG_SESSION_TYPE");
        const bool gnome = Lower(Env("XDG_CURRENT_DESKTOP")).find("gnome") != std::string::npos ||
                           Lower(Env("XDG_SESSION_DESKTOP")).find("gnome") != std::string::npos;
        if (session == "wayland" && !gnome) list = "wayland;xcb";
    }
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t semi = list.find(';', start);
        if (semi == std::string::npos) semi = list.size();
        std::string item = list.substr(start, semi - start);
        item = item.substr(0, item.find(':'));  // the plugin's arguments follow a colon
        if (!item.empty()) out.push_back(item);
        start = semi + 1;
    }
    return out;
}

}  // namespace

bool DisplayReachable(std::string *why) {
    static bool reached = false;
    if (reached) return true;
    // Qt's platforms that need no window system to answer.
    static const char *const kWithoutWindowSystem[] = {"offscreen", "minimal", "minimalegl", "vnc", "eglfs", "linuxfb"};
    std::vector<std::string> reasons;
    bool wayland_tried = false;
    for (const std::string &platform : QtPlatforms()) {
        std::string reason;
        Probe found;
        const auto deadline = Clock::now() + std::chrono::seconds(kAnswerSeconds);
        if (platform == "xcb") {
            found = ProbeX11(&reason, deadline);
        } else if (platform.rfind("wayland", 0) == 0) {
            wayland_tried = true;
            found = ProbeWayland(&reason, deadline);
        } else if (std::find_if(std::begin(kWithoutWindowSystem), std::end(kWithoutWindowSystem),
                                [&](const char *p) { return platform == p; }) != std::end(kWithoutWindowSystem)) {
            found = Probe::Answered;
        } else {
            found = Probe::Absent;
            reason = "Qt has no platform " + Quoted(platform) + " (QT_QPA_PLATFORM)";
        }
        if (found == Probe::Answered) return reached = true;
        if (!reason.empty()) reasons.push_back(reason);
        if (found == Probe::Silent) break;  // Qt would wait on it: nothing after it is tried
    }
    if (!wayland_tried && !Env("WAYLAND_DISPLAY").empty())
        reasons.push_back("WAYLAND_DISPLAY is set, but Qt uses Wayland only with QT_QPA_PLATFORM=wayland or in a "
                          "Wayland session (XDG_SESSION_TYPE=wayland)");
    if (why) {
        *why = "no display is reachable (DISPLAY or WAYLAND_DISPLAY)";
        for (size_t i = 0; i < reasons.size(); ++i) *why += (i ? "; " : ": ") + reasons[i];
    }
    return false;
}
