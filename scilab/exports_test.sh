#!/usr/bin/env bash
# The Scilab 6 build exports addinter's entry and nothing else, and only the
# adapter reaches Scilab's own Scierror/sciprint: every other object of the
# library calls the stand-in, whose operations share their names with Scilab's.
set -u
lib=$1          # build/scilab/libtalmo.so
objects=$2      # the target's object directory
fail=0
exported=$(nm -D --defined-only "$lib" | awk '{print $3}')
[ "$exported" = "libtalmo" ] || { echo "exports other than libtalmo:"; echo "$exported" | grep -vx libtalmo; fail=1; }

host_names="stack_ com_ vstk_ intersci_ sci_gateway checkrhs_ checklhs_ getrhsvar_ getrhscvar_ vartype_
gettype_ check_dims GetData createvar_ createvarfromptr_ createlistvarfromptr_ getlistrhsvar_ tpconv_
Scierror sciprint FreeRhsSVar MyFree pvApiCtx"
count=0
while IFS= read -r -d '' o; do
  count=$((count + 1))
  case $o in "$objects"/src/*) continue ;; esac  # the adapter
  for s in $(nm -u "$o" | awk '{print $2}'); do
    for h in $host_names; do
      [ "$s" = "$h" ] && { echo "$o references Scilab's $s"; fail=1; }
    done
  done
done < <(find "$objects" -name '*.o' -print0)
[ $count -gt 0 ] || { echo "no objects under $objects"; fail=1; }
[ $fail -eq 0 ] && echo "scilab exports: only libtalmo; $count objects checked"
exit $fail
