#!/usr/bin/env bash
# Every data file the repository or the toolbox carries is accounted for in
# toolbox/demos/data/README.md:
#   - each file of `git ls-files` that is an image, a video, an OpenCV XML
#     (cascade) or binary is named there (by its path, by its name inside
#     toolbox/demos/data, or by a folder written with a trailing "/");
#   - each cascade the build copies from opencv-data is named there;
#   - the sample images are the pixels toolbox/demos/data/make-sample-data makes.
#
#   tests/data_provenance_test.sh SOURCE_DIR [CASCADE_DIR]
set -euo pipefail
root=$1
cascades=${2:-/usr/share/opencv4/haarcascades}
readme=$root/toolbox/demos/data/README.md
status=0

if [ ! -f "$readme" ]; then
  echo "data_provenance: $readme is missing"
  exit 1
fi
# The names the README gives, one a line: whatever stands between backticks.
named=$(grep -o '`[^`]*`' "$readme" | tr -d '`' | sort -u)

listed() {
  local path=$1 token
  grep -qxF -- "$path" <<<"$named" && return 0
  grep -qxF -- "${path#toolbox/demos/data/}" <<<"$named" && return 0
  while IFS= read -r token; do
    case $token in
      */) [[ $path == "$token"* ]] && return 0 ;;
    esac
  done <<<"$named"
  return 1
}

if ! files=$(git -C "$root" ls-files --eol 2>/dev/null); then
  echo "data_provenance: $root is not a git checkout"
  exit 1
fi
checked=0
while IFS= read -r line; do
  [ -n "$line" ] || continue
  # "i/lf    w/lf    attr/                 path": i/-text is git's own "binary".
  path=${line#*$'\t'}
  index_eol=${line%% *}
  data=0
  case ${path,,} in
    *.jpg|*.jpeg|*.png|*.bmp|*.gif|*.tif|*.tiff|*.ppm|*.pgm|*.pbm|*.pnm|*.webp|*.exr|*.hdr) data=1 ;;
    *.avi|*.mp4|*.mkv|*.mov|*.mpg|*.mpeg|*.webm|*.wmv|*.flv|*.ogv|*.y4m|*.yuv) data=1 ;;
    *.xml|*.yml|*.yaml) grep -q '<opencv_storage>\|%YAML' "$root/$path" 2>/dev/null && data=1 ;;
  esac
  [ "$index_eol" = "i/-text" ] && data=1
  [ $data -eq 1 ] || continue
  checked=$((checked + 1))
  if ! listed "$path"; then
    echo "data_provenance: $path is in the repository but not in toolbox/demos/data/README.md"
    status=1
  fi
done <<<"$files"

shopt -s nullglob
copied=("$cascades"/haarcascade_*.xml)
if [ ${#copied[@]} -eq 0 ]; then
  echo "data_provenance: no cascades under $cascades (opencv-data)"
  status=1
fi
for c in "${copied[@]}"; do
  if ! grep -qxF -- "$(basename "$c")" <<<"$named"; then
    echo "data_provenance: $(basename "$c") is copied into the toolbox but not in toolbox/demos/data/README.md"
    status=1
  fi
done

# The libpng notice about the portrait's colour profile is not ours to show.
if ! /usr/bin/python3 "$root/toolbox/demos/data/make-sample-data" --check 2> >(grep -v 'iCCP' >&2); then
  status=1
fi

echo "data_provenance: $checked data files in the repository, ${#copied[@]} cascades"
exit $status
