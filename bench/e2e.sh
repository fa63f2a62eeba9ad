#!/usr/bin/env bash
# End to end: the same pipelines on the same files, through the toolbox in
# scilab-cli and through Python's OpenCV binding (/usr/bin/python3), in one run.
#
#   image: read a 4K JPEG, Canny edges of the colour image (grey inside, as
#          int_canny does: BGR -> grey, Canny 50 150 3), write them as PNG;
#   video: read every frame of a 1080p MPEG-4 (XVID) AVI.
#
# Each side times its pipelines inside its own process (interpreter start and
# library load excluded), after one warm-up run, and reports the median of
# several runs.  Prints each time and the ratio Scilab / Python; checks that
# both sides wrote the same edges and read the same number of frames.
#
#   bench/e2e.sh            TALMO_BUILD_DIR (default build/), TALMO_E2E_RUNS (default 7)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALMO_BUILD_DIR:-$root/build}
runs=${TALMO_E2E_RUNS:-7}
work=${TALMO_E2E_DIR:-$build/e2e}
python=/usr/bin/python3
mkdir -p "$work"

if [ ! -f "$build/scilab/libtalmo.so" ]; then
  echo "e2e: $build/scilab/libtalmo.so not built" >&2
  exit 2
fi
export TALMO_BUILD_DIR=$build

jpg=$work/photo_4k.jpg
avi=$work/video_1080p.avi
# The sample photo upscaled to 3840x2160, and 100 frames of a moving test card.
if [ ! -f "$jpg" ]; then
  "$python" - "$root/scilab/demos/data/photo.jpg" "$jpg" <<'EOF'
import sys, cv2
im = cv2.imread(sys.argv[1], cv2.IMREAD_COLOR)
big = cv2.resize(im, (3840, 2160), interpolation=cv2.INTER_CUBIC)
assert cv2.imwrite(sys.argv[2], big, [cv2.IMWRITE_JPEG_QUALITY, 92])
EOF
fi
if [ ! -f "$avi" ]; then
  ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -frames:v 100 \
    -c:v mpeg4 -vtag XVID -q:v 4 -pix_fmt yuv420p "$avi"
fi

py_png=$work/edges_python.png
sci_png=$work/edges_scilab.png
rm -f "$py_png" "$sci_png"

py_out=$("$python" - "$jpg" "$avi" "$py_png" "$runs" <<'EOF'
import sys, time, statistics, cv2
jpg, avi, png, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def image():
    im = cv2.imread(jpg, cv2.IMREAD_UNCHANGED)
    grey = cv2.cvtColor(im, cv2.COLOR_BGR2GRAY)
    edges = cv2.Canny(grey, 50, 150, apertureSize=3)
    cv2.imwrite(png, edges)

def video():
    cap = cv2.VideoCapture(avi)
    n = 0
    while True:
        ok, frame = cap.read()
        if not ok:
            break
        n += 1
    cap.release()
    return n

def median_time(f):
    f()
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        f()
        times.append(time.perf_counter() - t)
    return statistics.median(times)

print("image %.6f" % median_time(image))
print("video %.6f" % median_time(video))
print("frames %d" % video())
EOF
)

sci_script=$work/e2e.sce
cat >"$sci_script" <<EOF
exec("$root/scilab/loader.sce", -1);
jpg = "$jpg"; avi = "$avi"; png = "$sci_png"; runs = $runs;
function image_pipeline(jpg, png)
    im = imread(jpg);
    e = int_canny(im, 50, 150, 3);
    if int_imwrite(e, png) <> 1 then error("int_imwrite did not write " + png); end
endfunction
function n = video_pipeline(avi)
    s = aviopen(avi);
    n = 0;
    while %t
        f = avireadframe(s);
        if size(f, "*") == 0 then break; end
        n = n + 1;
    end
    aviclose(s);
endfunction
function t = median_time(code, runs)
    execstr(code);
    times = zeros(1, runs);
    for k = 1:runs
        tic();
        execstr(code);
        times(k) = toc();
    end
    t = median(times);
endfunction
mprintf("image %.6f\n", median_time("image_pipeline(jpg, png)", runs));
mprintf("video %.6f\n", median_time("video_pipeline(avi);", runs));
mprintf("frames %d\n", video_pipeline(avi));
EOF
sci_raw=$(cd "$work" && scilab-cli -nb -quit -e "try; exec(\"$sci_script\", -1); catch; mprintf(\"error %s\n\", lasterror()); exit(1); end; exit(0);" </dev/null 2>&1) || {
  echo "e2e: the Scilab side failed:" >&2
  echo "$sci_raw" >&2
  exit 1
}
sci_out=$(grep -E '^(image|video|frames) ' <<<"$sci_raw")

get() { awk -v k="$2" '$1 == k { print $2 }' <<<"$1"; }
py_image=$(get "$py_out" image); py_video=$(get "$py_out" video); py_frames=$(get "$py_out" frames)
sci_image=$(get "$sci_out" image); sci_video=$(get "$sci_out" video); sci_frames=$(get "$sci_out" frames)

same_edges=no
if [ -f "$py_png" ] && [ -f "$sci_png" ] && "$python" - "$py_png" "$sci_png" <<'EOF'
import sys, cv2, numpy as np
a = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED)
b = cv2.imread(sys.argv[2], cv2.IMREAD_UNCHANGED)
sys.exit(0 if a is not None and b is not None and a.shape == b.shape and np.array_equal(a, b) else 1)
EOF
then same_edges=yes; fi

echo "end-to-end, median of $runs runs (seconds; ratio = Scilab / Python, target <= 1.30)"
printf '%-44s %10s %10s %7s\n' pipeline python scilab ratio
printf '%-44s %10.4f %10.4f %7.2f\n' "4K JPEG -> Canny -> PNG (3840x2160)" "$py_image" "$sci_image" \
  "$(awk -v a="$sci_image" -v b="$py_image" 'BEGIN { print a / b }')"
printf '%-44s %10.4f %10.4f %7.2f\n' "1080p AVI, every frame ($py_frames frames)" "$py_video" "$sci_video" \
  "$(awk -v a="$sci_video" -v b="$py_video" 'BEGIN { print a / b }')"
echo "same edges written: $same_edges; frames read: python $py_frames, scilab $sci_frames"
[ "$same_edges" = yes ] && [ "$py_frames" = "$sci_frames" ]
