// =============================================================================
// foregroundDetector, detectForeground: the primitive's models (same masks),
// several detectors at once each as when alone, the options, the first frame,
// an LI model too large for memory, errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Two clips of 120 x 160 on textured backgrounds (blocks of 8 x 8), each with
// a square that moves its own way, and a little noise so that the models
// have something to learn.
function clip = make_clip(seed, colour, step)
    grand("setsd", seed);
    blocks = grand(15, 20, 3, "uin", 60, 190);
    bg = zeros(120, 160, 3);
    for p = 1:3
        bg(:, :, p) = kron(blocks(:, :, p), ones(8, 8));
    end
    clip = list();
    for k = 1:25
        im = bg + grand(120, 160, 3, "uin", -3, 3);
        x = 10 + step(1) * k; y = 10 + step(2) * k;
        for p = 1:3
            im(y:y + 19, x:x + 19, p) = colour(p);
        end
        clip(k) = uint8(im);
    end
endfunction
A = make_clip(3, [240 235 20], [4 2]);
B = make_clip(7, [20 30 230], [2 3]);

function masks = run_alone(d, clip)
    masks = list();
    for k = 1:size(clip)
        masks(k) = detectForeground(d, clip(k));
    end
endfunction

for method = ["GMM", "LI"]
    // ---- the primitive's model: the same masks (its uint8 255 is our %t)
    d = foregroundDetector(method);
    assert_checkequal(typeof(d), "ForegroundDetector");
    assert_checkequal(d.Method, method);
    alone = run_alone(d, A);
    assert_checkequal(d.NumFrames, 25);
    assert_checkequal(d.FrameSize, [160 120]);
    assert_checkequal(detectforeground(A(1), method), []);
    for k = 2:size(A)
        assert_checkequal(alone(k), detectforeground(A(k)) == uint8(255));
    end
    // The first frame: all false, a boolean of the frame's size.
    assert_checkequal(alone(1), zeros(120, 160) == 1);
    assert_checkequal(typeof(alone(5)), "boolean");
    // The square is found.  The LI model marks less of it: the inside of the square
    // has not moved since the last frame, and at pixels whose colour table is still
    // untrained (22 updates are needed) such a pixel is background.
    if method == "GMM" then
        assert_checktrue(sum(alone(25)(62:81, 110:129)) > 300);
    else
        assert_checktrue(sum(alone(25)(62:81, 110:129)) > 100);
    end

    // ---- two detectors on two clips, interleaved, give each the masks it gives alone
    aloneB = run_alone(foregroundDetector(method), B);
    da = foregroundDetector(method);
    db = foregroundDetector(method);
    for k = 1:size(A)
        assert_checkequal(detectForeground(da, A(k)), alone(k));
        assert_checkequal(detectForeground(db, B(k)), aloneB(k));
    end
    // A frame of another size is refused; the detector goes on.
    small = A(3)(1:60, :, :);
    assert_checkerror("detectForeground(da, small)", "detectForeground: The frame is 160x60 pixels; this detector''s frames are 160x120.");
    assert_checkequal(da.NumFrames, 25);
end

// ---- options reach the model: a GMM that forgets at once sees nothing still,
// an LI with a larger smallest blob drops the square
d1 = foregroundDetector("GMM", "LearningRate", 1);
m = run_alone(d1, A);
assert_checkequal(or(m(10)), %f);
d2 = foregroundDetector("GMM", "NumGaussians", 3, "History", 50, "MinimumBackgroundRatio", 0.5, "NoiseSigma", 10);
m = run_alone(d2, A);
assert_checktrue(or(m(10)));
d3 = foregroundDetector("LI", "MinArea", 1000);
m = run_alone(d3, A);
assert_checkequal(or(m(25)), %f);
d4 = foregroundDetector("LI", "alpha2", 0.01, "T", 0.8);
assert_checkequal(d4.Method, "LI");
assert_checkequal(foregroundDetector().Method, "GMM");   // MATLAB's default

// ---- an LI model that does not fit in memory: a clear error, nothing broken
huge = foregroundDetector("LI", "N2c", 1000, "N1c", 500, "N2cc", 1000, "N1cc", 500);
frame4k = uint8(zeros(2160, 3840));
assert_checkequal(execstr("detectForeground(huge, frame4k)", "errcatch"), 999);
msg = lasterror();
head = "detectForeground: Not enough memory for an ""LI"" model of 3840x2160 frames (about ";
tail = " MB); use ""GMM"" or smaller frames.";
assert_checkequal(part(msg, 1:length(head)), head);
assert_checkequal(part(msg, length(msg) - length(tail) + 1:length(msg)), tail);
assert_checkequal(huge.NumFrames, 0);
clear frame4k;

// ---- errors
assert_checkerror("foregroundDetector(""li"")", "foregroundDetector: Wrong value for input argument #1: ""GMM"" or ""LI"" expected.");
assert_checkerror("foregroundDetector(""GMM"", ""Alpha1"", 0.2)", ..
    "foregroundDetector: Wrong value for input argument #2: ""History"", ""NumGaussians"", ""MinimumBackgroundRatio"", ""NoiseSigma"" or ""LearningRate"" expected for a ""GMM"" detector.");
assert_checkerror("foregroundDetector(""LI"", ""History"", 5)", ..
    "foregroundDetector: Wrong value for input argument #2: ""Alpha1"", ""Alpha2"", ""Alpha3"", ""Delta"", ""T"", ""MinArea"", ""Lc"", ""N1c"", ""N2c"", ""Lcc"", ""N1cc"" or ""N2cc"" expected for a ""LI"" detector.");
assert_checkerror("foregroundDetector(""GMM"", ""NumGaussians"", 0)", "foregroundDetector: Wrong value for input argument #3: out of range.");
assert_checkerror("foregroundDetector(""GMM"", ""History"", 2.5)", "foregroundDetector: Wrong value for input argument #3: out of range.");
assert_checkerror("foregroundDetector(""GMM"", ""History"")", "foregroundDetector: Wrong number of input arguments: options come as name-value pairs.");
assert_checkerror("detectForeground(42, A(1))", "detectForeground: Wrong type for input argument #1: A ForegroundDetector expected.");
d = foregroundDetector();
assert_checkerror("detectForeground(d, int16(A(1)))", "detectForeground: Wrong type for input argument #2: A uint8, double or logical image expected.");
assert_checkequal(d.NumFrames, 0);

// ---- NumTrainingFrames and InitialVariance (GMM).  A still scene; a square
// appears at frame 41 and stays: the fewer the training frames, the sooner it
// is learnt as background (the rate stays 1 / NumTrainingFrames after them).
grand("setsd", 5);
blocks = grand(12, 16, 3, "uin", 60, 190);
still = zeros(96, 128, 3);
for p = 1:3
    still(:, :, p) = kron(blocks(:, :, p), ones(8, 8));
end
function n = square_seen(d, still)
    grand("setsd", 9);
    n = 0;
    for k = 1:70
        im = still + grand(96, 128, 3, "uin", -2, 2);
        if k >= 41 then
            im(31:60, 41:80, :) = 250;
        end
        m = detectForeground(d, uint8(im));
        n = n + bool2s(k >= 41 & sum(m(31:60, 41:80)) == 1200);
    end
endfunction
// frames the square stays foreground: the default's 200 frames learn at 1/41 by then
seen = [square_seen(foregroundDetector(), still), ..
        square_seen(foregroundDetector("NumTrainingFrames", 20), still), ..
        square_seen(foregroundDetector("GMM", "numtrainingframes", 5), still)];
assert_checkequal(seen, [20 8 2]);
assert_checkequal(square_seen(foregroundDetector("NumTrainingFrames", 200), still), seen(1));
// The training frames learn at 1 / frame number before a learning rate given
// takes over: a change of the scene at frame 2 is learnt, then the model is
// frozen; "History" alone has no training phase.
function n = change_seen(d, still)
    n = [];
    for k = 1:20
        m = detectForeground(d, uint8(still + 100 * bool2s(k >= 2)));
        n(k) = or(m);
    end
endfunction
frozen = change_seen(foregroundDetector("LearningRate", 0), still);
assert_checkequal(frozen, [%f; %t * ones(19, 1) == 1]);
assert_checkequal(change_seen(foregroundDetector("History", 10, "LearningRate", 0), still), frozen);
trained = change_seen(foregroundDetector("NumTrainingFrames", 10, "LearningRate", 0), still);
assert_checkequal(trained(1:3), [%f; %t; %t]);
assert_checkequal(or(trained(4:20)), %f);
// InitialVariance: the GMM starts every component at 30^2, MATLAB's default
// for 8-bit frames; that value is taken (same masks), any other refused.
assert_checkequal(run_alone(foregroundDetector("InitialVariance", 900), A), run_alone(foregroundDetector(), A));
assert_checkequal(run_alone(foregroundDetector("InitialVariance", 30^2, "NumTrainingFrames", 200), A), run_alone(foregroundDetector(), A));
assert_checkerror("foregroundDetector(""InitialVariance"", 400)", ..
    "foregroundDetector: Wrong value for input argument #2: The ""GMM"" model starts every component at variance 900, which can not be changed.");
for v = list(0, 2.5, -3, 1e7)
    assert_checkerror("foregroundDetector(""NumTrainingFrames"", v)", "foregroundDetector: Wrong value for input argument #2: out of range.");
end
assert_checkerror("foregroundDetector(""NumTrainingFrames"", ""5"")", "foregroundDetector: Wrong type for input argument #2: A real scalar expected.");
// The LI model has no counterpart for either.
assert_checkerror("foregroundDetector(""LI"", ""NumTrainingFrames"", 10)", ..
    "foregroundDetector: Wrong value for input argument #2: ""NumTrainingFrames"" has no counterpart in an ""LI"" detector.");
assert_checkerror("foregroundDetector(""LI"", ""Alpha1"", 0.2, ""initialvariance"", 900)", ..
    "foregroundDetector: Wrong value for input argument #4: ""InitialVariance"" has no counterpart in an ""LI"" detector.");
