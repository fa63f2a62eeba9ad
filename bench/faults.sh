#!/usr/bin/env bash
# Page faults per call of the image and video primitives in scilab-cli, counted
# by perf stat over the whole process (OpenCV's worker threads included) while
# the script runs its loop: the script switches the counter on after its
# set-up and a few warm-up calls, and off after K calls, through perf's
# control fifo.  Start-up, library load and the first calls (each of OpenCV's
# worker threads touches its own heap once) are not counted.
#
#   bench/faults.sh    TALMO_BUILD_DIR (default build/), TALMO_E2E_DIR (the
#                      files of bench/e2e.sh, made by it), TALMO_FAULTS_CALLS (20),
#                      TALMO_FAULTS_WARM (warm-up calls, 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALMO_BUILD_DIR:-$root/build}
work=${TALMO_E2E_DIR:-$build/e2e}
calls=${TALMO_FAULTS_CALLS:-20}
warm=${TALMO_FAULTS_WARM:-20}
jpg=$work/scene_4k.jpg
avi=$work/video_1080p.avi
for f in "$jpg" "$avi"; do
  [ -f "$f" ] || { echo "faults: $f missing (bench/e2e.sh makes it)" >&2; exit 2; }
done
command -v perf >/dev/null || { echo "faults: perf (linux-perf) not installed" >&2; exit 2; }
export TALMO_BUILD_DIR=$build

fifos=$(mktemp -d)
trap 'rm -rf "$fifos"' EXIT
mkfifo "$fifos/ctl" "$fifos/ack"

# name | set-up | the call (warm-up calls, then counted)
cases=(
  "imread 4K colour JPEG|jpg = \"$jpg\";|im = imread(jpg);"
  "int_canny 4K colour|im = imread(\"$jpg\");|e = int_canny(im, 50, 150, 3);"
  "int_imwrite 4K grey PNG|e = int_canny(imread(\"$jpg\"), 50, 150, 3); png = TMPDIR + \"/faults.png\";|int_imwrite(e, png);"
  "avireadframe 1080p|s = aviopen(\"$avi\");|f = avireadframe(s);"
)

printf '%-28s %12s\n' "call ($calls calls each)" "faults/call"
for c in "${cases[@]}"; do
  IFS='|' read -r name setup call <<<"$c"
  sce=$work/faults.sce
  cat >"$sce" <<EOF
exec("$root/toolbox/loader.sce", -1);
function perf_ctl(cmd)
    fd = mopen("$fifos/ctl", "w"); mputl(cmd, fd); mclose(fd);
    fd = mopen("$fifos/ack", "r"); mgetl(fd, 1); mclose(fd);
endfunction
$setup
for k = 1:$warm
    $call
end
perf_ctl("enable");
for k = 1:$calls
    $call
end
perf_ctl("disable");
EOF
  perf stat -D -1 --control "fifo:$fifos/ctl,$fifos/ack" -x, -e page-faults -o "$work/faults.perf" \
    scilab-cli -nb -quit -e "exec(\"$sce\", -1); exit(0);" </dev/null >/dev/null 2>&1
  awk -F, -v n="$name" -v k="$calls" '/page-faults/ { printf "%-28s %12.1f\n", n, $1 / k }' "$work/faults.perf"
done
