#!/usr/bin/env bash
# The user-level edge, arithmetic, histogram and drawing functions on a
# 1920x1080 image, beside the equivalent calls of Python's OpenCV binding
# (/usr/bin/python3), in one run:
#
#   edge(grey) (Sobel)      cv2.Sobel x and y (32F), cv2.magnitude, > threshold
#   edge(grey, "canny")     cv2.GaussianBlur (sigma sqrt(2)) + cv2.Canny
#   imadd(rgb, 40)          cv2.add(rgb, (40, 40, 40))
#   imadd / imsubtract / immultiply / imdivide / imabsdiff of two RGB images
#                           cv2.add / subtract / multiply / divide / absdiff
#   immultiply(rgb, 0.5)    cv2.multiply(rgb, (0.5, 0.5, 0.5))
#   imhist(grey)            cv2.calcHist 256 bins
#   insertShape(rgb, "Rectangle", 5 boxes, "LineWidth", 2)
#                           rgb.copy() + 5 x cv2.rectangle (insertShape returns a new image)
#   insertText(rgb, [10 10], "talmo")
#                           rgb.copy() + cv2.putText
#
# Each side times its calls in its own process (interpreter start excluded),
# after one warm-up call, Scilab's call overhead and result creation included.
# The sides take turns for several rounds; the figures are medians of all runs.
#
#   bench/edges_drawing.sh    TALMO_BUILD_DIR (default build/), TALMO_BENCH_ROUNDS (3),
#                             TALMO_BENCH_RUNS (runs per round, 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALMO_BUILD_DIR:-$root/build}
rounds=${TALMO_BENCH_ROUNDS:-3}
runs=${TALMO_BENCH_RUNS:-15}
python=/usr/bin/python3
work=$build/bench-edges-drawing
mkdir -p "$work"
[ -f "$build/scilab/libtalmo_user.so" ] || { echo "edges_drawing: $build/scilab/libtalmo_user.so not built" >&2; exit 2; }
export TALMO_BUILD_DIR=$build

png=$work/scene_1080p.png
png2=$work/scene_1080p_flipped.png
"$python" - "$root/toolbox/demos/data/scene.png" "$png" "$png2" <<'EOF'
import sys, cv2
im = cv2.resize(cv2.imread(sys.argv[1], cv2.IMREAD_COLOR), (1920, 1080), interpolation=cv2.INTER_CUBIC)
assert cv2.imwrite(sys.argv[2], im) and cv2.imwrite(sys.argv[3], cv2.flip(im, 1))
EOF

names=${TALMO_BENCH_NAMES:-"edge_sobel edge_canny imadd_scalar imadd imsubtract immultiply_scalar immultiply imdivide imabsdiff imhist insertShape insertText"}

cat >"$work/bench.py" <<'EOF'
import sys, time, statistics, math, cv2, numpy as np
png, png2, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
rgb = cv2.imread(png, cv2.IMREAD_COLOR)
rgb2 = cv2.imread(png2, cv2.IMREAD_COLOR)
grey = cv2.cvtColor(rgb, cv2.COLOR_BGR2GRAY)
boxes = [(100 + 300 * i, 200 + 100 * i, 200, 160) for i in range(5)]
def sobel():
    gx = cv2.Sobel(grey, cv2.CV_32F, 1, 0)
    gy = cv2.Sobel(grey, cv2.CV_32F, 0, 1)
    return cv2.magnitude(gx, gy) > 100.0
def canny():
    return cv2.Canny(cv2.GaussianBlur(grey, (0, 0), math.sqrt(2)), 50, 150)
def shapes():
    out = rgb.copy()
    for (x, y, w, h) in boxes:
        cv2.rectangle(out, (x, y), (x + w - 1, y + h - 1), (0, 255, 255), 2)
    return out
def text():
    out = rgb.copy()
    cv2.putText(out, "talmo", (10, 30), cv2.FONT_HERSHEY_SIMPLEX, 0.5, (0, 0, 0), 1, cv2.LINE_AA)
    return out
calls = {
    "edge_sobel": sobel, "edge_canny": canny,
    "imadd_scalar": lambda: cv2.add(rgb, (40, 40, 40, 0)),
    "imadd": lambda: cv2.add(rgb, rgb2), "imsubtract": lambda: cv2.subtract(rgb, rgb2),
    "immultiply_scalar": lambda: cv2.multiply(rgb, (0.5, 0.5, 0.5, 0)),
    "immultiply": lambda: cv2.multiply(rgb, rgb2), "imdivide": lambda: cv2.divide(rgb, rgb2),
    "imabsdiff": lambda: cv2.absdiff(rgb, rgb2),
    "imhist": lambda: cv2.calcHist([grey], [0], None, [256], [0, 256]),
    "insertShape": shapes, "insertText": text,
}
for name in sys.argv[4].split():
    f = calls[name]
    f()
    times = []
    for _ in range(runs):
        t = time.perf_counter(); f(); times.append(time.perf_counter() - t)
    print(name, " ".join("%.6f" % x for x in times))
EOF

cat >"$work/bench.sce" <<'EOF'
rgb = imread(TALMO_BENCH_PNG);
rgb2 = imread(TALMO_BENCH_PNG2);
grey = rgb2gray(rgb);
boxes = [101 + 300 * (0:4)', 201 + 100 * (0:4)', 200 * ones(5, 1), 160 * ones(5, 1)];
calls = struct();
calls.edge_sobel = "r = edge(grey);";
calls.edge_canny = "r = edge(grey, ""canny"");";
calls.imadd_scalar = "r = imadd(rgb, 40);";
calls.imadd = "r = imadd(rgb, rgb2);";
calls.imsubtract = "r = imsubtract(rgb, rgb2);";
calls.immultiply_scalar = "r = immultiply(rgb, 0.5);";
calls.immultiply = "r = immultiply(rgb, rgb2);";
calls.imdivide = "r = imdivide(rgb, rgb2);";
calls.imabsdiff = "r = imabsdiff(rgb, rgb2);";
calls.imhist = "r = imhist(grey);";
calls.insertShape = "r = insertShape(rgb, ""Rectangle"", boxes, ""LineWidth"", 2);";
calls.insertText = "r = insertText(rgb, [10 10], ""talmo"");";
for name = tokens(TALMO_BENCH_NAMES)'
    // The call compiled once into a function, so that the timing holds the
    // call itself, not the parsing of a string.
    deff("r = bench_call(rgb, rgb2, grey, boxes)", calls(name));
    r = bench_call(rgb, rgb2, grey, boxes);
    t = zeros(1, TALMO_BENCH_RUNS);
    for k = 1:TALMO_BENCH_RUNS
        tic(); r = bench_call(rgb, rgb2, grey, boxes); t(k) = toc();
    end
    mprintf("%s %s\n", name, strcat(msprintf("%.6f\n", t'), " "));
end
EOF

py_out=$work/python.txt sci_out=$work/scilab.txt
: >"$py_out"; : >"$sci_out"
for ((r = 0; r < rounds; r++)); do
  "$python" "$work/bench.py" "$png" "$png2" "$runs" "$names" >>"$py_out"
  scilab-cli -nb -quit -e "
TALMO_BENCH_PNG = \"$png\"; TALMO_BENCH_PNG2 = \"$png2\"; TALMO_BENCH_RUNS = $runs; TALMO_BENCH_NAMES = \"$names\";
try
  exec(\"$root/toolbox/loader.sce\", -1);
  exec(\"$work/bench.sce\", -1);
catch
  mprintf(\"bench: %s\n\", lasterror()); exit(1);
end
exit(0);" </dev/null | grep -E '^[a-zA-Z_]+ [0-9]' >>"$sci_out"
done

"$python" - "$py_out" "$sci_out" "$names" <<'EOF'
import sys, statistics
def load(path):
    d = {}
    for line in open(path):
        f = line.split()
        if len(f) > 1:
            d.setdefault(f[0], []).extend(float(x) for x in f[1:])
    return d
py, sci = load(sys.argv[1]), load(sys.argv[2])
print("1920x1080, medians of %d runs per side" % len(next(iter(py.values()))))
print("%-20s %12s %12s %8s" % ("call", "Scilab ms", "cv2 ms", "ratio"))
for name in sys.argv[3].split():
    s, p = statistics.median(sci[name]) * 1e3, statistics.median(py[name]) * 1e3
    print("%-20s %12.3f %12.3f %8.2f" % (name, s, p, s / p))
EOF
