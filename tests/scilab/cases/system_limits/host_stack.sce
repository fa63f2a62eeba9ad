// The primitives' stack under a limit of address space: the toolbox loads and
// runs (the stack takes a share of what the limit leaves, instead of its
// default 1 GiB), and a call whose arguments need more than the stack holds is
// the error "stack size exceeded", after which the session goes on.
// (Scilab's OpenBLAS reserves 128 MiB for each of its threads as Scilab starts,
// and spins when a reservation is refused: one thread keeps Scilab's own start
// within the limit on a machine with many processors.)
function im = small_image()
    im = imread(talmo_getpath() + "/demos/data/astronaut.jpg");
endfunction

//## loads_and_runs_under_a_limit
//$ wrap ulimit -v 1300000; export OPENBLAS_NUM_THREADS=1; exec "$@"
im = small_image();
g = imresize(im, 0.5);
assert_checkequal(size(g), [160 176 3]);
assert_checkequal(int_imabsdiff(im, im), uint8(zeros(im)));

//## arguments_larger_than_the_stack
//$ wrap ulimit -v 1300000; export OPENBLAS_NUM_THREADS=1; exec "$@"
//$ error ^int_imabsdiff: the stack is too small for the arguments \(stack size exceeded
x = zeros(4000, 4000);
try
    int_imabsdiff(x, x);
catch
    // The session goes on: the next call runs.
    msg = lasterror();
    assert_checkequal(size(imresize(small_image(), 0.5)), [160 176 3]);
    error(msg);
end

//## a_given_size_the_limit_refuses
//$ wrap ulimit -v 1300000; export OPENBLAS_NUM_THREADS=1 TALMO_STACK_BYTES=2000000000; exec "$@"
im = small_image();
assert_checkequal(size(imresize(im, 0.5)), [160 176 3]);
