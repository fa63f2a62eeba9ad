// =============================================================================
// Figures in the full Scilab: an image read with imread, drawn with Matplot,
// comes back from xs2png with the same pixels; the check sees a wrong image.
// =============================================================================
// <-- TEST WITH GRAPHIC -->
// <-- NO CHECK REF -->
// <-- NO CHECK ERROR OUTPUT -->
// (the Java side prints its "Picked up ..." options on stderr)

exec(talmo_getpath() + "/tests/support/figures.sci", -1);

photo = imread(talmo_getpath() + "/demos/data/astronaut.jpg");
assert_checkequal(size(photo, 3), 3);
f = talmo_figure_of_image(photo);
talmo_check_shown(f, photo, 16);

// The check fails on what is not shown: the same photo one pixel to the
// right, and with its red plane cleared.
moved = photo(:, [1, 1:size(photo, 2) - 1], :);
assert_checkerror("talmo_check_shown(f, moved, 16)", [], 10000);
dark = photo;
dark(:, :, 1) = 0;
assert_checkerror("talmo_check_shown(f, dark, 16)", [], 10000);
close(f);

// A grey image is shown as grey levels, one per pixel.
grey = uint8(modulo((1:64)' * ones(1, 96) + ones(64, 1) * (1:96), 256));
g = talmo_figure_of_image(grey);
talmo_check_shown(g, grey, 20);
close(g);
