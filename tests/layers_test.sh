#!/usr/bin/env bash
# Each layer includes only what it may: core nothing of ours above it; the
# primitives' library core and the host's interface (its Scilab 6 adapter
# Scilab's headers too); the MATLAB-named library core and Scilab's headers;
# neither library the other's.  A quoted include must name a file in the
# including file's folder or under one of its layer's roots.
#
#   tests/layers_test.sh SOURCE_DIR [SCILAB_INCLUDE_DIR]
set -uo pipefail
root=$1
scilab=${2:-/usr/include/scilab}
bad=0

# check <what may be included, as one line> <root...> -- <file...>
check() {
  local rule=$1; shift
  local roots=()
  while [ "$1" != -- ]; do roots+=("$1"); shift; done
  shift
  local f inc r found
  for f in "$@"; do
    while IFS= read -r inc; do
      found=0
      [ -f "$(dirname "$f")/$inc" ] && found=1
      for r in "${roots[@]}"; do [ -f "$r/$inc" ] && found=1; done
      if [ $found -eq 0 ]; then
        echo "layers: ${f#$root/} includes \"$inc\"; it may include $rule"
        bad=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
  done
}

sources() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.inc' -o -name '*.def' \) | sort; }

mapfile -t core < <(sources "$root/core")
mapfile -t prims < <(sources "$root/primitives" -not -path "$root/primitives/adapter/*")
mapfile -t adapter < <(sources "$root/primitives/adapter")
mapfile -t funcs < <(sources "$root/functions")
[ ${#core[@]} -gt 0 ] && [ ${#prims[@]} -gt 0 ] && [ ${#funcs[@]} -gt 0 ] || { echo "layers: no sources under $root"; exit 2; }

check "core's own headers only" "$root/core" -- "${core[@]}"
check "its own headers, core's and the host's interface" \
  "$root/primitives" "$root/primitives/bridge" "$root/primitives/handlers" "$root/core" "$root/host/include" -- "${prims[@]}"
check "the primitives' headers, core's, the host's and Scilab's" \
  "$root/primitives" "$root/primitives/bridge" "$root/core" "$root/host/include" "$scilab" -- "${adapter[@]}"
check "its own headers, core's and Scilab's" "$root/functions" "$root/core" "$scilab" -- "${funcs[@]}"

[ $bad -eq 0 ] && echo "layers: ${#core[@]} core, $((${#prims[@]} + ${#adapter[@]})) primitives', ${#funcs[@]} MATLAB-named sources include only what they may"
exit $bad
