// =============================================================================
// detectforeground in Scilab 6: a short sequence through both background models,
// the model restarted by a method or a new frame size, and the refusals.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// A 120 x 160 textured background (blocks of 8 x 8) and a 24 x 24 square at
// column x, row y (from 1).
grand("setsd", 3);
blocks = grand(15, 20, 3, "uin", 60, 190);
talmo_bg = zeros(120, 160, 3);
for p = 1:3
    talmo_bg(:, :, p) = kron(blocks(:, :, p), ones(8, 8));
end
function im = talmo_frame(x, y)
    im = talmo_bg;
    im(y:y + 23, x:x + 23, 1) = 240;
    im(y:y + 23, x:x + 23, 2) = 235;
    im(y:y + 23, x:x + 23, 3) = 20;
    im = uint8(im);
endfunction
function t = talmo_truth(x, y)
    t = zeros(120, 160) == 1;
    t(y:y + 23, x:x + 23) = %t;
endfunction
bg = uint8(talmo_bg);

for method = ["LI", "GMM"]
    // ---- a method call starts a model and returns []
    assert_checkequal(detectforeground(bg, method), []);
    // ---- the next frame gives a uint8 mask of the frame's size: the square only
    mask = detectforeground(talmo_frame(60, 40));
    assert_checkequal(typeof(mask), "uint8");
    assert_checkequal(size(mask), [120 160]);
    assert_checkequal(mask == uint8(255), talmo_truth(60, 40));
    assert_checkequal(sum(mask <> 0), 24 * 24);
    // ---- a moving square is followed, once the empty scene has been learnt
    assert_checkequal(detectforeground(bg, method), []);
    for k = 1:30
        assert_checkequal(sum(detectforeground(bg) <> 0), 0);
    end
    for k = 1:15
        x = 10 + 3 * k;
        y = 20 + 2 * k;
        marked = detectforeground(talmo_frame(x, y)) <> 0;
        truth = talmo_truth(x, y);
        assert_checktrue(sum(marked & truth) / sum(marked | truth) >= 0.7);
        assert_checktrue(and(marked(truth)));
    end
    // ---- a grey frame is taken as three equal channels
    grey = uint8(talmo_bg(:, :, 2));
    assert_checkequal(detectforeground(grey, method), []);
    for k = 1:30
        assert_checkequal(sum(detectforeground(grey) <> 0), 0);
    end
    square = talmo_frame(60, 40);
    mask = detectforeground(square(:, :, 2));
    assert_checkequal(mask == uint8(255), talmo_truth(60, 40));
end

// ---- with no method after a "GMM" model, a frame of a new size starts an "LI" model
assert_checkequal(detectforeground(bg, "GMM"), []);
small = bg(1:60, 1:80, :);
assert_checkequal(detectforeground(small), []);
mask = detectforeground(small);
assert_checkequal(size(mask), [60 80]);
assert_checkequal(sum(mask <> 0), 0);

// ---- refusals keep the running model (here the "LI" one of 60 x 80)
method_msg = "detectforeground: The function now only supports ''LI'' and ''GMM'' background modeling. Please input the right background modeling method name.";
assert_checkerror("detectforeground(bg, ""li"")", method_msg);
assert_checkerror("detectforeground(bg, ""GMM "")", method_msg);
assert_checkerror("detectforeground(bg, ""XYZ"")", method_msg);
assert_checkerror("detectforeground(""frame"")", "detectforeground: Internal error of getting image data.");
assert_checkerror("detectforeground(""frame"", ""LI"")", "detectforeground: Internal error of getting image data.");
kinds_msg = "detectforeground: Background models take 8-bit frames of 1 or 3 channels.";
assert_checkerror("detectforeground(double(small))", kinds_msg);
assert_checkerror("detectforeground(uint16(bg), ""GMM"")", kinds_msg);
assert_checkequal(size(detectforeground(small)), [60 80]);

// ---- argument counts
assert_checkequal(execstr("detectforeground()", "errcatch"), 77);
assert_checkequal(execstr("detectforeground(bg, ""LI"", 1)", "errcatch"), 77);
