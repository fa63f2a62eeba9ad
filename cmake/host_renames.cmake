# cmake -DDEF=host_names.def -DOUT=<renames.txt> -P host_renames.cmake
# One "name talmo_standin_name" line per entry of the host name list, as
# objcopy --redefine-syms reads them.
file(STRINGS ${DEF} lines)
set(out "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*TALMO_HOST_NAME\\(([A-Za-z_][A-Za-z_0-9]*)\\)")
    string(APPEND out "${CMAKE_MATCH_1} talmo_standin_${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(out STREQUAL "")
  message(FATAL_ERROR "${DEF}: no entries")
endif()
file(WRITE ${OUT}.new "${out}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
