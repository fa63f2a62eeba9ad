#!/usr/bin/python3
"""Writes the synthetic scene whose reference masks are in scene/ beside this script:
200 colour frames of 160x120 as OUTDIR/scene/f_NNNN.png (NNNN from 0001).  A smooth
random background with a little noise, a region that switches between two colours every
3 frames, and a square that moves diagonally from frame 40 on.

The frames are the same on every run: the only randomness is numpy's PCG64 seeded with
11, and scene_pixels.sha256 holds each frame's pixel digest so that the FGD test can tell.

    /usr/bin/python3 tests/data/fgd/make_scene.py OUTDIR
"""
import os
import sys

import cv2
import numpy as np

FRAMES = 200
SEED = 11


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    out = os.path.join(argv[1], "scene")
    os.makedirs(out, exist_ok=True)
    rng = np.random.default_rng(SEED)
    # The draws come in this order (background, then each frame's noise): the digests
    # depend on it.
    bg = cv2.GaussianBlur(rng.integers(0, 256, (120, 160, 3), dtype=np.uint8), (7, 7), 0)
    for i in range(1, FRAMES + 1):
        f = bg.copy()
        if (i // 3) % 2:
            f[70:100, 100:140] = (40, 200, 220)
        if i >= 40:
            x = 10 + (i - 40) // 2
            y = 10 + (i - 40) // 3
            f[y:y + 18, x:x + 18] = (230, 60, 30)
        f = np.clip(f.astype(np.int16) + rng.integers(-3, 4, f.shape), 0, 255).astype(np.uint8)
        cv2.imwrite(os.path.join(out, "f_%04d.png" % i), f)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
