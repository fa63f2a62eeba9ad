// =============================================================================
// talmotest in Scilab 6: refusals print and return; with no display the call
// raises an error and Scilab carries on.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Not an image: the bridge's line and "NULL image", no error.
assert_checkequal(execstr("talmotest(""text"")", "errcatch"), 0);

if getenv("DISPLAY", "") == "" & getenv("WAYLAND_DISPLAY", "") == "" then
    im = uint8(zeros(4, 4, 3));
    assert_checkerror("talmotest(im)", ..
        "talmotest: Can not open the image window: no display is reachable (DISPLAY or WAYLAND_DISPLAY).");
    // Still here, and the next call runs.
    assert_checkequal(execstr("talmotest(""text"")", "errcatch"), 0);
end
