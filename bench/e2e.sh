#!/usr/bin/env bash
# End to end: the same pipelines on the same files, through the toolbox in
# scilab-cli and through Python's OpenCV binding (/usr/bin/python3), in one run.
#
#   image: read a 4K JPEG, Canny edges of the colour image (grey inside, as
#          int_canny does: BGR -> grey, Canny 50 150 3), write them as PNG;
#   video: read every frame of a 1080p MPEG-4 (XVID) AVI.
#
# Each side times its pipelines inside its own process (interpreter start and
# library load excluded), after one warm-up run.  The two sides take turns for
# several rounds, so that a change of load on the machine falls on both; the
# figures are medians over all runs.  Prints each time and the ratio
# Scilab / Python, and checks that both sides wrote the same edges and read the
# same number of frames.  The stages: the image pipeline's read, Canny and write
# on both sides; the toolbox's share of them spent converting between the pixel
# orders (the library's own clock, TALMO_PROFILE), which Python does not pay;
# for the video, that share and the rest of reading a frame.
#
#   bench/e2e.sh    TALMO_BUILD_DIR (default build/), TALMO_E2E_ROUNDS (3),
#                   TALMO_E2E_RUNS (runs per round, 5), TALMO_E2E_DIR (files)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALMO_BUILD_DIR:-$root/build}
rounds=${TALMO_E2E_ROUNDS:-3}
runs=${TALMO_E2E_RUNS:-5}
work=${TALMO_E2E_DIR:-$build/e2e}
python=/usr/bin/python3
mkdir -p "$work"

if [ ! -f "$build/scilab/libtalmo.so" ]; then
  echo "e2e: $build/scilab/libtalmo.so not built" >&2
  exit 2
fi
export TALMO_BUILD_DIR=$build

jpg=$work/scene_4k.jpg
avi=$work/video_1080p.avi
# The sample scene upscaled to 3840x2160, and 100 frames of a moving test card.
if [ ! -f "$jpg" ]; then
  "$python" - "$root/toolbox/demos/data/scene.png" "$jpg" <<'EOF'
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

# Both sides print, per run: "image T", "stages READ EDGES WRITE", "video T";
# and once "frames N".
py_script=$work/e2e.py
cat >"$py_script" <<'EOF'
import sys, time, cv2
jpg, avi, png, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def image():
    im = cv2.imread(jpg, cv2.IMREAD_UNCHANGED)
    edges = cv2.Canny(cv2.cvtColor(im, cv2.COLOR_BGR2GRAY), 50, 150, apertureSize=3)
    cv2.imwrite(png, edges)

def stages():
    t = [time.perf_counter()]
    im = cv2.imread(jpg, cv2.IMREAD_UNCHANGED); t.append(time.perf_counter())
    edges = cv2.Canny(cv2.cvtColor(im, cv2.COLOR_BGR2GRAY), 50, 150, apertureSize=3); t.append(time.perf_counter())
    cv2.imwrite(png, edges); t.append(time.perf_counter())
    return [t[i + 1] - t[i] for i in range(3)]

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

def timed(f):
    t = time.perf_counter()
    f()
    return time.perf_counter() - t

image(); video()
for _ in range(runs):
    print("image %.6f" % timed(image))
    print("stages %.6f %.6f %.6f" % tuple(stages()))
    print("video %.6f" % timed(video))
print("frames %d" % video())
EOF

sci_script=$work/e2e.sce
cat >"$sci_script" <<EOF
exec("$root/toolbox/loader.sce", -1);
jpg = "$jpg"; avi = "$avi"; png = "$sci_png"; runs = $runs;
function image_pipeline(jpg, png)
    im = imread(jpg);
    e = int_canny(im, 50, 150, 3);
    if int_imwrite(e, png) <> 1 then error("int_imwrite did not write " + png); end
endfunction
function s = stage_times(jpg, png)
    tic(); im = imread(jpg); s(1) = toc();
    tic(); e = int_canny(im, 50, 150, 3); s(2) = toc();
    tic(); int_imwrite(e, png); s(3) = toc();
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
image_pipeline(jpg, png); video_pipeline(avi);
for k = 1:runs
    tic(); image_pipeline(jpg, png); mprintf("image %.6f\n", toc());
    st = stage_times(jpg, png);
    mprintf("stages %.6f %.6f %.6f\n", st(1), st(2), st(3));
    tic(); video_pipeline(avi); mprintf("video %.6f\n", toc());
end
mprintf("frames %d\n", video_pipeline(avi));
// For the check of what both sides hand over: the colour image as imread gives
// it and frames 1, 50 and 100 as avireadframe gives them, written losslessly.
int_imwrite(imread(jpg), "$work/colour_scilab.png");
s = aviopen(avi);
for k = 1:100
    f = avireadframe(s);
    if or(k == [1 50 100]) then int_imwrite(f, msprintf("$work/frame%d_scilab.png", k)); end
end
aviclose(s);
EOF

py_all=
sci_all=
rm -f "$work"/scilab.profile.*
for ((r = 1; r <= rounds; r++)); do
  py_all+=$("$python" "$py_script" "$jpg" "$avi" "$py_png" "$runs")$'\n'
  # avireadframe's "Warning: No frame." notice at each file's end is left out.
  out=$(cd "$work" && TALMO_PROFILE="$work/scilab.profile.$r" scilab-cli -nb -quit -e "try; exec(\"$sci_script\", -1); catch; mprintf(\"error %s\n\", lasterror()); exit(1); end; exit(0);" </dev/null 2>&1) || {
    echo "e2e: the Scilab side failed:" >&2
    echo "$out" >&2
    exit 1
  }
  sci_all+=$(grep -E '^(image|stages|video|frames) ' <<<"$out")$'\n'
done

printf '%s' "$py_all" >"$work/python.times"
printf '%s' "$sci_all" >"$work/scilab.times"
cat "$work"/scilab.profile.* >"$work/scilab.profile"
"$python" - "$work/python.times" "$work/scilab.times" "$py_png" "$sci_png" "$rounds" "$runs" "$work/scilab.profile" \
  "$jpg" "$avi" "$work" <<'EOF'
import sys, statistics, cv2, numpy as np

def load(path):
    d = {"image": [], "video": [], "stages": [], "frames": []}
    for line in open(path):
        f = line.split()
        if not f:
            continue
        if f[0] == "stages":
            d["stages"].append([float(x) for x in f[1:4]])
        elif f[0] in d:
            d[f[0]].append(float(f[1]))
    return d

py, sci = load(sys.argv[1]), load(sys.argv[2])
rounds, runs = int(sys.argv[5]), int(sys.argv[6])
med = statistics.median
# The toolbox's conversion seconds: per call of each image primitive, and per
# pass over the video (the calls between aviopen and aviclose).
convert = {"imread": [], "int_canny": [], "int_imwrite": []}
video_convert, passing = [], None
for line in open(sys.argv[7]):
    name, _, conv = line.split()
    if name in convert:
        convert[name].append(float(conv))
    elif name == "aviopen":
        passing = 0.0
    elif name == "avireadframe" and passing is not None:
        passing += float(conv)
    elif name == "aviclose" and passing is not None:
        video_convert.append(passing)
        passing = None
image_convert = sum(med(v) for v in convert.values())

rows = [("4K JPEG -> Canny -> PNG (3840x2160)", med(py["image"]), med(sci["image"]))]
for i, name in enumerate(["read JPEG", "Canny (grey inside)", "write PNG"]):
    rows.append(("  " + name, med(s[i] for s in py["stages"]), med(s[i] for s in sci["stages"])))
rows.append(("  convert pixel orders (in the three)", None, image_convert))
frames_py, frames_sci = int(py["frames"][-1]), int(sci["frames"][-1])
rows.append(("1080p AVI, every frame (%d frames)" % frames_py, med(py["video"]), med(sci["video"])))
rows.append(("  read frames (all but converting)", med(py["video"]), med(sci["video"]) - med(video_convert)))
rows.append(("  convert pixel orders", None, med(video_convert)))

print("end-to-end, median of %d runs in %d alternating rounds (seconds; ratio = Scilab / Python, target <= 1.30)"
      % (rounds * runs, rounds))
print("%-44s %10s %10s %7s" % ("pipeline", "python", "scilab", "ratio"))
for name, p, s in rows:
    if p is None:
        print("%-44s %10s %10.4f %7s" % (name, "-", s, "-"))
    else:
        print("%-44s %10.4f %10.4f %7.2f" % (name, p, s, s / p))

a = cv2.imread(sys.argv[3], cv2.IMREAD_UNCHANGED)
b = cv2.imread(sys.argv[4], cv2.IMREAD_UNCHANGED)
same = a is not None and b is not None and a.shape == b.shape and np.array_equal(a, b)
print("same edges written: %s; frames read: python %d, scilab %d" % ("yes" if same else "no", frames_py, frames_sci))

# The pixels each side hands its script: the decoded JPEG, frames 1, 50, 100.
def equal(mine, path):
    theirs = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    return theirs is not None and theirs.shape == mine.shape and np.array_equal(theirs, mine)
jpg, avi, work = sys.argv[8], sys.argv[9], sys.argv[10]
pixels = equal(cv2.imread(jpg, cv2.IMREAD_UNCHANGED), work + "/colour_scilab.png")
cap, frames_same = cv2.VideoCapture(avi), True
for k in range(1, 101):
    ok, frame = cap.read()
    if k in (1, 50, 100):
        frames_same = frames_same and ok and equal(frame, "%s/frame%d_scilab.png" % (work, k))
print("same pixels handed over: image %s, frames 1, 50, 100 %s" % ("yes" if pixels else "no", "yes" if frames_same else "no"))
sys.exit(0 if same and frames_py == frames_sci and pixels and frames_same else 1)
EOF
