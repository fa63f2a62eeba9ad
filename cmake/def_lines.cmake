# cmake -DDEF=<list.def> -DOUT=<file> -DKIND=names|renames -P def_lines.cmake
#
# One line per entry of an X-macro list, in the list's order:
#   names    the entry's name, the first quoted string of a NAME(...) line in
#            capitals (primitives/primitives.def, functions/functions.def):
#            what the loader registers and the Scilab tests read;
#   renames  "name talmo_standin_name" for each TALMO_HOST_NAME(name) of
#            host/include/host_names.def, as objcopy --redefine-syms reads them.
# The file is rewritten only when its lines change.
if(KIND STREQUAL "names")
  set(pattern "^[A-Z][A-Z_0-9]*\\([^\"]*\"([^\"]+)\"")
  set(line_of "@NAME@")
elseif(KIND STREQUAL "renames")
  set(pattern "^[ \t]*TALMO_HOST_NAME\\(([A-Za-z_][A-Za-z_0-9]*)\\)")
  set(line_of "@NAME@ talmo_standin_@NAME@")
else()
  message(FATAL_ERROR "def_lines.cmake: KIND must be names or renames, not '${KIND}'")
endif()

file(STRINGS ${DEF} lines)
set(out "")
foreach(line IN LISTS lines)
  if(line MATCHES "${pattern}")
    string(REPLACE "@NAME@" "${CMAKE_MATCH_1}" entry "${line_of}")
    string(APPEND out "${entry}\n")
  endif()
endforeach()
if(out STREQUAL "")
  message(FATAL_ERROR "${DEF}: no entries")
endif()
file(WRITE ${OUT}.new "${out}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
