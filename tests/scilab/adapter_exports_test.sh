#!/usr/bin/env bash
# The Scilab 6 build exports addinter's entry and nothing else, and only the
# adapter reaches Scilab's own Scierror/sciprint: the library and the stand-in
# inside reach each other under private names, made at link time from the one
# list of host names.
#
#   adapter_exports_test.sh <libtalmo.so> <renamed inner object> <renames file> <Scilab's library folder>
set -u
lib=$1
inner=$2
renames=$3
scilab_libs=$4
fail=0

exported=$(nm -D --defined-only "$lib" | awk '{print $3}')
[ "$exported" = "libtalmo" ] || { echo "exports other than libtalmo:"; echo "$exported" | grep -vx libtalmo; fail=1; }

host_names=$(awk '{print $1}' "$renames")
[ -n "$host_names" ] || { echo "no host names in $renames"; exit 1; }
undefined=$(nm -u "$inner" | awk '{print $2}' | sort -u)
defined=$(nm --defined-only "$inner" | awk '$2 ~ /[A-Z]/ {print $3}' | sort -u)
for h in $host_names; do
  grep -qx "$h" <<<"$undefined" && { echo "the library references Scilab's $h"; fail=1; }
  grep -qx "$h" <<<"$defined" && { echo "the stand-in still defines $h under its own name"; fail=1; }
done
# A host name missing from the list would keep its plain name inside and the
# adapter would bind to the stand-in's instead of Scilab's: no C name defined
# inside may be one that Scilab's libraries export.
scilab_exports=$(for f in "$scilab_libs"/*.so; do nm -D --defined-only "$f" 2>/dev/null | awk '{print $3}'; done | sort -u)
[ -n "$scilab_exports" ] || { echo "no Scilab libraries under $scilab_libs"; fail=1; }
clashes=$(comm -12 <(grep -v '^_Z' <<<"$defined") <(grep -v '^_Z' <<<"$scilab_exports"))
[ -z "$clashes" ] || { echo "defined inside and exported by Scilab (missing from host_names.def?):"; echo "$clashes"; fail=1; }
[ $fail -eq 0 ] && echo "scilab exports: only libtalmo; $(wc -w <<<"$host_names") host names private"
exit $fail
