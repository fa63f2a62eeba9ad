// A writer whose process is ended by SIGTERM (a kill, a batch system's time
// limit) or SIGHUP (its terminal gone) still finishes its file: every frame
// written before the signal plays.  The session writes frames until it is
// killed, noting in "written" how many frame writes have returned; its wrapper
// sends the signal to Scilab itself (scilab-cli is a shell script that starts
// it) once a few dozen are in, and checks that the session ended by it; the
// check decodes the file.  (The session starts with both signals at their
// default: a run under nohup would have SIGHUP ignored, and the toolbox leaves
// an ignored signal alone.)

function write_until_killed(put)
  for k = 1:100000
    put(k);
    mputl(string(k), "written");
    sleep(10);
  end
endfunction

//## VideoWriter_SIGTERM
//$ wrap env --default-signal=TERM,HUP "$@" & p=$!; for i in $(seq 200); do [ "$(cat written 2>/dev/null)" -ge 30 ] 2>/dev/null && break; sleep 0.05; done; kill -TERM $(pgrep -P $p); wait $p; [ $? = 143 ]
//$ check /usr/bin/python3 "$TALMO_ROOT/tests/scilab/cases/support/frames_at_least.py" out.avi "$(cat written)"
v = VideoWriter("out.avi"); open(v);
function put(k); writeVideo(v, uint8(ones(48, 64, 3) * modulo(8 * k, 240))); endfunction
write_until_killed(put);

//## addframe_SIGHUP
//$ wrap env --default-signal=TERM,HUP "$@" & p=$!; for i in $(seq 200); do [ "$(cat written 2>/dev/null)" -ge 30 ] 2>/dev/null && break; sleep 0.05; done; kill -HUP $(pgrep -P $p); wait $p; [ $? = 129 ]
//$ check /usr/bin/python3 "$TALMO_ROOT/tests/scilab/cases/support/frames_at_least.py" out.avi "$(cat written)"
n = avifile("out.avi", [64; 48], 25);
function put(k); addframe(n, uint8(ones(48, 64, 3) * modulo(8 * k, 240))); endfunction
write_until_killed(put);
