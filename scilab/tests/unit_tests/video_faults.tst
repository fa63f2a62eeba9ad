// =============================================================================
// Video streams when the files or the disk misbehave: each case gives a Scilab
// error (or the documented end of the video) and leaves the session and the
// other streams working.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

avicloseall();

function im = fault_frame(k)
    im = uint8(zeros(48, 64, 3));
    im(:, :, 1) = uint8(modulo(7 * k, 256));
    im(:, :, 2) = uint8(128);
    im(8:24, 4 + k:20 + k, 3) = uint8(250);
endfunction

// A session of its own (same library, same build), its output lines.
function [out, status] = other_session(code)
    cmd = "scilab-cli -nb -quit -e """ + strsubst(code, """", """""") + """ 2>&1";
    [out, status] = unix_g(cmd);
endfunction

// ---- a writer still open when Scilab quits: its file is finished, every frame kept
file = TMPDIR + "/talmo_unclosed.avi";
code = "exec(''" + TALMO_ROOT + "/loader.sce'', -1); n = avifile(''" + file + "'', [64; 48], 25); " + ..
       "for k = 1:12, addframe(n, uint8(128 * ones(48, 64, 3))); end; exit(0);";
[out, status] = other_session(code);
assert_checkequal(status, 0);
info = aviinfo(file);
assert_checkequal(info.NumFrames, 12);
r = aviopen(file);
count = 0;
while ~isempty(avireadframe(r))
    count = count + 1;
end
aviclose(r);
assert_checkequal(count, 12);
assert_checkequal(avilistopened(), []);
