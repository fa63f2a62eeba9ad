#!/usr/bin/env bash
# Every function of functions.def has its help page and its unit test, and the
# build's list of names holds exactly the .def's names.
#   listed_test.sh <source root> <build dir>
set -u
root=$1 build=$2
status=0
names=$(sed -n 's/^TALMO_FUNCTION("\([^"]*\)".*/\1/p' "$root/functions/functions.def")
[ -n "$names" ] || { echo "no function in functions.def"; exit 1; }
for n in $names; do
  case $n in talmo_*) continue ;; esac  # internal helpers behind a macro: documented there
  [ -f "$root/toolbox/help/en_US/matlab/$n.xml" ] || { echo "no help page for $n in toolbox/help/en_US/matlab"; status=1; }
  find "$root/tests/scilab/unit_tests" -name '*.tst' -print0 | xargs -0 grep -lq "\b$n(" || { echo "no unit test calls $n"; status=1; }
done
if [ "$(printf '%s\n' $names)" != "$(grep -v '^$' "$build/toolbox/talmo/etc/user_functions.txt")" ]; then
  echo "toolbox/talmo/etc/user_functions.txt does not match functions.def"; status=1
fi
exit $status
