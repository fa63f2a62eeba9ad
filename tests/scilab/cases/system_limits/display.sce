// The window system that does not answer: the image view primitive and imshow
// (scilab-cli's window) must refuse with a Scilab error, within a couple of
// seconds, before the window toolkit touches the display (Qt ends the process
// on a display it cannot reach and waits forever on one that never answers).
// The fake servers below accept connections and never write a byte.
//
// both_refuse(pattern): talmotest and imshow both raise an error matching the
// pattern; imshow's is raised again for the runner.
function both_refuse(pattern)
    im = uint8(zeros(4, 4, 3));
    for call = ["talmotest(im)", "imshow(im)"]
        if execstr(call, "errcatch") == 0 then
            error(call + " did not refuse");
        end
        msg = lasterror();
        if grep(msg, "/" + pattern + "/", "r") == [] then
            error(call + " gave: " + msg);
        end
    end
    error(msg);
endfunction

//## x_unix_socket_that_never_answers
//$ wrap n=$((7000 + $$ % 1000)); while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done; mkdir -p /tmp/.X11-unix; /usr/bin/python3 -c 'import socket,sys;s=socket.socket(socket.AF_UNIX);s.bind(sys.argv[1]);s.listen(16);c=[];[c.append(s.accept()[0]) for _ in iter(int,1)]' /tmp/.X11-unix/X$n </dev/null >/dev/null 2>&1 & l=$!; until [ -S /tmp/.X11-unix/X$n ]; do sleep 0.05; done; export DISPLAY=:$n; unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE; "$@"; r=$?; kill $l; rm -f /tmp/.X11-unix/X$n; exit $r
//$ error ^imshow: Can not open the image window: no display is reachable \(DISPLAY or WAYLAND_DISPLAY\): the X display ":[0-9]+" accepted a connection but did not answer within 2 s\.$
both_refuse("^[a-z]+: Can not open the image window: .*the X display "":[0-9]+"" accepted a connection but did not answer within 2 s\.$");

//## x_tcp_port_that_never_answers
//$ wrap /usr/bin/python3 -c 'import socket,sys;s=socket.socket();s.bind(("127.0.0.1",0));s.listen(16);open(sys.argv[1]+".tmp","w").write(str(s.getsockname()[1]-6000));__import__("os").rename(sys.argv[1]+".tmp",sys.argv[1]);c=[];[c.append(s.accept()[0]) for _ in iter(int,1)]' "$CASE_DIR/port" </dev/null >/dev/null 2>&1 & l=$!; until [ -s "$CASE_DIR/port" ]; do sleep 0.05; done; export DISPLAY=127.0.0.1:$(cat "$CASE_DIR/port"); unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE; "$@"; r=$?; kill $l; exit $r
//$ error ^imshow: Can not open the image window: .*the X display "127\.0\.0\.1:[0-9]+" accepted a connection but did not answer within 2 s\.$
both_refuse("the X display ""127\.0\.0\.1:[0-9]+"" accepted a connection but did not answer");

//## x_display_nobody_listens_on
//$ wrap n=$((8000 + $$ % 1000)); while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done; export DISPLAY=:$n; unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE; exec "$@"
//$ error ^imshow: Can not open the image window: no display is reachable \(DISPLAY or WAYLAND_DISPLAY\)\.$
both_refuse("^[a-z]+: Can not open the image window: no display is reachable \(DISPLAY or WAYLAND_DISPLAY\)\.$");

//## stale_wayland_display_qt_does_not_use
// Qt 5 takes Wayland only when asked to or in a Wayland session: without
// DISPLAY it would end the process in its X11 platform.
//$ wrap unset DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE; export XDG_RUNTIME_DIR="$CASE_DIR" WAYLAND_DISPLAY=wayland-gone; exec "$@"
//$ error ^imshow: Can not open the image window: no display is reachable \(DISPLAY or WAYLAND_DISPLAY\): WAYLAND_DISPLAY is set, but Qt uses Wayland only with QT_QPA_PLATFORM=wayland
both_refuse("WAYLAND_DISPLAY is set, but Qt uses Wayland only");

//## stale_wayland_display_in_a_wayland_session
//$ wrap unset DISPLAY QT_QPA_PLATFORM XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP; export XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$CASE_DIR" WAYLAND_DISPLAY=wayland-gone; exec "$@"
//$ error ^imshow: Can not open the image window: no display is reachable \(DISPLAY or WAYLAND_DISPLAY\): the Wayland display "wayland-gone" can not be reached \(.*/wayland-gone: No such file or directory\)\.$
both_refuse("the Wayland display ""wayland-gone"" can not be reached");

//## wayland_socket_that_never_answers
//$ wrap /usr/bin/python3 -c 'import socket,sys;s=socket.socket(socket.AF_UNIX);s.bind(sys.argv[1]);s.listen(16);c=[];[c.append(s.accept()[0]) for _ in iter(int,1)]' "$CASE_DIR/wayland-mute" </dev/null >/dev/null 2>&1 & l=$!; until [ -S "$CASE_DIR/wayland-mute" ]; do sleep 0.05; done; unset DISPLAY XDG_SESSION_TYPE; export QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$CASE_DIR" WAYLAND_DISPLAY=wayland-mute; "$@"; r=$?; kill $l; exit $r
//$ error ^imshow: Can not open the image window: no display is reachable \(DISPLAY or WAYLAND_DISPLAY\): the Wayland display "wayland-mute" accepted a connection but did not answer within 2 s\.$
both_refuse("the Wayland display ""wayland-mute"" accepted a connection but did not answer within 2 s");

//## silent_wayland_is_not_passed_over_for_x
// Qt would wait on the compositor and never reach the X server after it.
//$ wrap /usr/bin/python3 -c 'import socket,sys;s=socket.socket(socket.AF_UNIX);s.bind(sys.argv[1]);s.listen(16);c=[];[c.append(s.accept()[0]) for _ in iter(int,1)]' "$CASE_DIR/wayland-mute" </dev/null >/dev/null 2>&1 & l=$!; until [ -S "$CASE_DIR/wayland-mute" ]; do sleep 0.05; done; unset QT_QPA_PLATFORM XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP; export DISPLAY=:0 XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$CASE_DIR" WAYLAND_DISPLAY=wayland-mute; "$@"; r=$?; kill $l; exit $r
//$ error ^imshow: Can not open the image window: no display is reachable \(DISPLAY or WAYLAND_DISPLAY\): the Wayland display "wayland-mute" accepted a connection but did not answer within 2 s\.$
both_refuse("the Wayland display ""wayland-mute"" accepted a connection but did not answer");

//## stale_wayland_then_a_live_x_server
// In a Wayland session Qt tries Wayland, then X11: a live X server after a
// stale Wayland name shows the window.
//$ needs command -v xvfb-run
//$ wrap unset QT_QPA_PLATFORM XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP; export XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$CASE_DIR" WAYLAND_DISPLAY=wayland-gone; exec xvfb-run -a "$@"
//$ ok
im = uint8(zeros(4, 4, 3));
talmotest(im);
imshow(im, "shown");
