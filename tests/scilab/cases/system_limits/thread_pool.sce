// Under a low process limit (ulimit -u, as a user id of its own so that the
// limit counts this Scilab's threads alone), OpenCV's thread pool could not
// start its workers and ended the process ("terminate called ...
// pthread_create has failed"), from a detection or a frame's colour
// conversion.  Under such a limit the toolbox runs OpenCV's loops on the
// calling thread: the same results.

//## detection_and_writing_under_a_process_limit
//$ setup chmod o+x "$(dirname "$CASE_DIR")" && chmod 777 "$CASE_DIR"
//$ wrap ulimit -u 14; OPENBLAS_NUM_THREADS=1 HOME="$CASE_DIR" exec setpriv --reuid=61991 --regid=61991 --clear-groups "$@"
//$ check /usr/bin/python3 "$TALMO_ROOT/tests/scilab/cases/support/frames_at_least.py" out.avi 3
[x, y] = meshgrid(1:640, 1:480);
im = uint8(modulo(x .* y, 256));
b = detectObjects(im, "frontalface_alt", "MinNeighbors", 0);
assert_checktrue(size(b, "*") == 0 | size(b, 2) == 4);
v = VideoWriter("out.avi"); open(v);
for k = 1:3
  writeVideo(v, uint8(ones(480, 640, 3) * modulo(8 * k, 240)));
end
close(v);
n = avifile("slot.avi", [640; 480], 10);
addframe(n, uint8(ones(480, 640, 3) * 8));
aviclose(n);
