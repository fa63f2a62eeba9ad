#!/usr/bin/env bash
# imshow on a virtual display: in scilab-cli (OpenCV window: pixel for pixel,
# and "wait" returning only after a key), and in the full Scilab (the figure
# exported with xs2png, pixel for pixel).  The full-Scilab part runs when the
# scilab package is installed.
#   imshow_display.sh <source root> <build dir>
set -euo pipefail
root=$1
export TALMO_BUILD_DIR=$2
export TALMO_LOADER=$root/toolbox/loader.sce
for tool in xvfb-run import xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps)"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/talmo-imshow.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
screen="-screen 0 1280x1024x24"
run_cli() {  # a Scilab script in scilab-cli; fails on any error
  scilab-cli -nb -quit -e "try; exec('$1', -1); catch; mprintf('ERROR %s\n', lasterror()); exit(1); end; exit(0);"
}
export TALMO_SHOT=$work/shot.png
xvfb-run -a -s "$screen" bash -c "$(declare -f run_cli); run_cli '$root/tests/scilab/onscreen/imshow_window.sce'"

# "wait": imshow returns only once a key is pressed in its window.
cat > wait.sce <<'SCE'
exec(getenv("TALMO_LOADER"), -1);
imshow(uint8(grand(200, 300, 3, "uin", 0, 255)), "talmo wait", "wait");
mprintf("returned\n");
SCE
xvfb-run -a -s "$screen" bash -c '
  scilab-cli -nb -quit -f wait.sce > wait.log 2>&1 &
  pid=$!
  for i in $(seq 50); do xdotool search --name "talmo wait" >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 1
  if grep -q returned wait.log; then echo "imshow returned before a key was pressed"; exit 1; fi
  xdotool search --name "talmo wait" windowactivate --sync key --clearmodifiers a 2>/dev/null ||
    xdotool search --name "talmo wait" key a
  for i in $(seq 50); do grep -q returned wait.log && break; sleep 0.2; done
  kill $pid 2>/dev/null || true
  grep -q returned wait.log || { echo "imshow did not return after a key"; cat wait.log; exit 1; }
  echo "imshow wait: returned after the key"'

if command -v scilab >/dev/null; then
  JAVA_TOOL_OPTIONS=-Djogl.disable.openglcore=true xvfb-run -a -s "$screen" \
    scilab -nw -nb -quit -e "try; exec('$root/tests/scilab/onscreen/imshow_figure.sce', -1); catch; mprintf('ERROR %s\n', lasterror()); exit(1); end; exit(0);" 2>&1 |
    grep -v '^Picked up ' | tee figure.log
  grep -q "pixel for pixel" figure.log
else
  echo "imshow figure: skipped (the full Scilab is not installed)"
fi
