// Foreground detection: a short synthetic scene (a yellow square crossing a
// noisy, blocky textured background) through both background models.  The masks
// of every tenth frame are written as PNG files beside the frames they came from,
// and each method's overlap with the true square is printed.

grand("setsd", 8);
h = 120;
w = 160;
side = 24;
frames = 50;
// Blocks of 8 x 8 pixels in random colours between 60 and 190
blocks = grand(h / 8, w / 8, 3, "uin", 60, 190);
background = zeros(h, w, 3);
for p = 1:3
    background(:, :, p) = kron(blocks(:, :, p), ones(8, 8));
end

function [im, truth] = fg_scene(k)
    x = 8 + 2 * k;
    y = 10 + k;
    im = background;
    colour = [240 235 20];
    for p = 1:3
        im(y:y + side - 1, x:x + side - 1, p) = colour(p);
    end
    im = uint8(max(0, min(255, round(im + grand(h, w, 3, "nor", 0, 2)))));
    truth = zeros(h, w);
    truth(y:y + side - 1, x:x + side - 1) = 1;
endfunction

for method = ["LI", "GMM"]
    // The models start from the empty scene and learn it for 20 frames (the
    // mixture is slow to settle); then the square comes in.
    start = detectforeground(uint8(background), method);
    for k = 1:20
        empty_mask = detectforeground(uint8(max(0, min(255, round(background + grand(h, w, 3, "nor", 0, 2))))));
    end
    overlap = [];
    for k = 1:frames
        [frame, truth] = fg_scene(k);
        mask = detectforeground(frame);
        marked = double(mask) > 0;
        overlap(k) = sum(marked & truth == 1) / sum(marked | truth == 1);
        if modulo(k, 10) == 0 then
            int_imwrite(frame, TALMO_DEMO_OUT + msprintf("/foreground_frame_%02d.png", k));
            int_imwrite(mask, TALMO_DEMO_OUT + msprintf("/foreground_%s_%02d.png", convstr(method), k));
        end
    end
    mprintf("%-3s: %d frames of %d x %d, mask %s %d x %d; square overlap (IoU) mean %.3f, lowest %.3f\n", ..
            method, frames, w, h, typeof(mask), size(mask, 1), size(mask, 2), mean(overlap), min(overlap));
end
mprintf("Masks of frames 10, 20, ..., %d written to %s (foreground_li_*.png, foreground_gmm_*.png)\n", ..
        frames, TALMO_DEMO_OUT);
