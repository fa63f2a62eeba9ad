#!/bin/sh
# Runs the image-window suites under a virtual X server: the window must appear
# and show the image (the suites skip that test when there is no display).
# Usage: view_test.sh suite-executable...
set -e
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)"; exit 1; }
command -v import >/dev/null || { echo "import is missing (package imagemagick)"; exit 1; }
for suite in "$@"; do
    TALMO_REQUIRE_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$suite" --gtest_filter='ImageView.*'
done
