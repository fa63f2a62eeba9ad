#!/usr/bin/env bash
# Each libtalmo build exports libtalmo_ and every handler of the gateway table,
# and references only what its host generation offers.
set -u
build=$1
names=$2   # the generated names file: one line per entry of the table
table=$3
handlers=$(sed -n 's/^TALMO_PRIMITIVE([0-9]*, "[^"]*", \([a-z_0-9]*\))$/\1/p' "$table")
[ "$(echo "$handlers" | wc -l)" -eq "$(wc -l <"$names")" ] || { echo "$table: not one handler per entry of $names"; exit 1; }
fail=0
for gen in 1 2 3; do
  lib=$build/gen$gen/libtalmo.so
  defined=$(nm -D --defined-only "$lib" | awk '{print $3}')
  undefined=$(nm -D --undefined-only "$lib" | awk '{print $2}')
  for sym in libtalmo_ $handlers Mat2IplImg IplImg2Mat; do
    grep -qx "$sym" <<<"$defined" || { echo "gen$gen: $sym not exported"; fail=1; }
  done
  if grep -qx FreeRhsSVar <<<"$undefined"; then
    [ "$gen" -ne 1 ] || { echo "gen1 references FreeRhsSVar"; fail=1; }
  fi
  if grep -qx pvApiCtx <<<"$undefined"; then
    [ "$gen" -eq 3 ] || { echo "gen$gen references pvApiCtx"; fail=1; }
  else
    [ "$gen" -ne 3 ] || { echo "gen3 does not reference pvApiCtx"; fail=1; }
  fi
  # Only this generation's host libraries are needed.
  needed=$(readelf -d "$lib" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
  case $gen in
    1) want="libLibScilab.so" ; others="libscilab_core.so libintersci.so libapi_scilab.so" ;;
    2) want="libscilab_core.so libscioutput_stream.so" ; others="libLibScilab.so liboutput_stream.so libapi_scilab.so" ;;
    3) want="libscilab_core.so liboutput_stream.so libapi_scilab.so" ; others="libLibScilab.so libscioutput_stream.so" ;;
  esac
  for w in $want; do grep -qx "$w" <<<"$needed" || { echo "gen$gen: does not link $w"; fail=1; }; done
  for o in $others; do ! grep -qx "$o" <<<"$needed" || { echo "gen$gen: links $o"; fail=1; }; done
done
[ $fail -eq 0 ] && echo "exports: all three builds as expected"
exit $fail
