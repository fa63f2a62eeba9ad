#!/usr/bin/env bash
# The user-level video functions against Python's OpenCV binding
# (/usr/bin/python3), in one run, on the same files:
#
#   vtest:  every frame of vtest.avi (768x576, 795 frames) read, made grey,
#           Canny edges (50, 150, aperture 3), written as a grey XVID AVI:
#           VideoReader/readFrame, rgb2gray, int_canny, VideoWriter/writeVideo
#           against cv2.VideoCapture.read, cvtColor, Canny, VideoWriter.write;
#   read:   every frame of a 1080p XVID AVI with hasFrame/readFrame against
#           cv2's read() loop;
#   open:   VideoReader on that file (NumFrames known) against a full decode.
#
# Each side times its jobs inside its own process (interpreter start and
# library load excluded), after a warm-up run; the sides take turns for
# several rounds so that a change of load on the machine falls on both; the
# figures are medians.  Checks that both sides read and wrote the same number
# of frames.  Targets: vtest ratio <= 1.5, read ratio <= 1.25, open < 0.1 of
# a full decode.
#
#   bench/video_user.sh    TALMO_BUILD_DIR (default build/), TALMO_VIDEO_ROUNDS (5),
#                          TALMO_VIDEO_DIR (files; default <build>/video_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALMO_BUILD_DIR:-$root/build}
rounds=${TALMO_VIDEO_ROUNDS:-5}
work=${TALMO_VIDEO_DIR:-$build/video_bench}
python=/usr/bin/python3
vtest=/usr/share/doc/opencv-doc/examples/data/vtest.avi
mkdir -p "$work"

for f in "$build/scilab/libtalmo.so" "$build/scilab/libtalmo_user.so" "$vtest"; do
  [ -f "$f" ] || { echo "video_user: $f missing (build the toolbox; scripts/install-deps installs opencv-doc)" >&2; exit 2; }
done
export TALMO_BUILD_DIR=$build

hd=$work/video_1080p.avi
if [ ! -f "$hd" ]; then
  ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -frames:v 300 \
    -c:v mpeg4 -vtag XVID -q:v 4 -pix_fmt yuv420p "$hd"
fi

py_script=$work/video_user.py
cat >"$py_script" <<'EOF'
import sys, time, cv2
vtest, hd, out = sys.argv[1], sys.argv[2], sys.argv[3]

def job():
    t = time.perf_counter()
    cap = cv2.VideoCapture(vtest, cv2.CAP_FFMPEG)
    w = None
    n = 0
    while True:
        ok, f = cap.read()
        if not ok:
            break
        e = cv2.Canny(cv2.cvtColor(f, cv2.COLOR_BGR2GRAY), 50, 150, apertureSize=3)
        if w is None:
            w = cv2.VideoWriter(out, cv2.CAP_FFMPEG, cv2.VideoWriter_fourcc(*"XVID"), 10, (e.shape[1], e.shape[0]), False)
        w.write(e)
        n += 1
    w.release()
    cap.release()
    return time.perf_counter() - t, n

def read():
    t = time.perf_counter()
    cap = cv2.VideoCapture(hd, cv2.CAP_FFMPEG)
    n = 0
    while True:
        ok, f = cap.read()
        if not ok:
            break
        n += 1
    cap.release()
    return time.perf_counter() - t, n

job(); read()
t, n = job(); print("vtest %.6f %d" % (t, n))
t, n = read(); print("read %.6f %d" % (t, n))
EOF

sci_script=$work/video_user.sce
cat >"$sci_script" <<'EOF'
function [t, n] = vjob(vtest, out)
    tic();
    v = VideoReader(vtest);
    w = VideoWriter(out, "FrameRate", 10, "Codec", "XVID");
    n = 0;
    while hasFrame(v)
        writeVideo(w, int_canny(rgb2gray(readFrame(v)), 50, 150, 3));
        n = n + 1;
    end
    closeVideo(w);
    closeVideo(v);
    t = toc();
endfunction
function [t, n] = vread(hd)
    tic();
    v = VideoReader(hd);
    n = 0;
    while hasFrame(v)
        im = readFrame(v);
        n = n + 1;
    end
    closeVideo(v);
    t = toc();
endfunction
function [t, n] = vopen(hd)
    tic();
    v = VideoReader(hd);
    n = v.NumFrames;
    t = toc();
    closeVideo(v);
endfunction
vjob(VTEST, OUT); vread(HD);
[t, n] = vjob(VTEST, OUT); mprintf("vtest %.6f %d\n", t, n);
[t, n] = vread(HD); mprintf("read %.6f %d\n", t, n);
[t, n] = vopen(HD); mprintf("open %.6f %d\n", t, n);
EOF

py_log=$work/python.log
sci_log=$work/scilab.log
: >"$py_log"
: >"$sci_log"
for ((r = 1; r <= rounds; r++)); do
  "$python" "$py_script" "$vtest" "$hd" "$work/edges_python.avi" >>"$py_log"
  scilab-cli -nb -quit -e "
try
  exec(\"$root/toolbox/loader.sce\", -1);
  VTEST = \"$vtest\"; HD = \"$hd\"; OUT = \"$work/edges_scilab.avi\";
  exec(\"$sci_script\", -1);
catch
  mprintf(\"video_user: %s\n\", lasterror());
  exit(1);
end
exit(0);" </dev/null | grep -E '^(vtest|read|open) ' >>"$sci_log"
done

"$python" - "$py_log" "$sci_log" <<'EOF'
import sys, statistics
def load(path):
    d = {}
    for line in open(path):
        k, t, n = line.split()
        d.setdefault(k, []).append((float(t), int(n)))
    return d
py, sci = load(sys.argv[1]), load(sys.argv[2])
med = lambda d, k: statistics.median(t for t, _ in d[k])
ok = True
for k in ("vtest", "read"):
    if {n for _, n in py[k]} != {n for _, n in sci[k]}:
        print("MISMATCH %s: python frames %s, scilab frames %s" % (k, py[k], sci[k])); ok = False
print("%-44s %10s %10s %7s %7s" % ("job (median of %d rounds)" % len(sci["read"]), "cv2 s", "Scilab s", "ratio", "target"))
rows = [("vtest.avi: read, grey, Canny, write (%d fr)" % py["vtest"][0][1], "vtest", 1.5),
        ("1080p XVID: read every frame (%d fr)" % py["read"][0][1], "read", 1.25)]
for label, k, target in rows:
    p, s = med(py, k), med(sci, k)
    print("%-44s %10.3f %10.3f %7.2f %7.2f" % (label, p, s, s / p, target))
o, full = med(sci, "open"), med(sci, "read")
print("%-44s %10s %10.4f %7.3f %7.2f" % ("VideoReader open / Scilab full read", "", o, o / full, 0.1))
print("%-44s %10s %10.4f %7.3f %7.2f" % ("VideoReader open / cv2 full decode", "", o, o / med(py, "read"), 0.1))
print("NumFrames at open: %s" % sorted({n for _, n in sci["open"]}))
sys.exit(0 if ok else 1)
EOF
