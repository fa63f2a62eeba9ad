# talmo_def_names(<def> <out.txt>)
#
# Writes the names of an X-macro list (primitives/primitives.def,
# functions/functions.def) one per line, in the list's order, into <out.txt>
# in the build tree, at build time: the loader registers exactly those names and
# the Scilab tests read them from there.  An entry is a line that starts with a
# macro call in capitals, NAME(...); its name is the first quoted string in it.  The file is
# rewritten only when the names change.  The target talmo_lists builds them all.
set(TALMO_DEF_LINES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/def_lines.cmake)
if(NOT TARGET talmo_lists)
  add_custom_target(talmo_lists ALL)
endif()

function(talmo_def_names def out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DDEF=${def} -DOUT=${out} -DKIND=names -P ${TALMO_DEF_LINES_SCRIPT}
    DEPENDS ${def} ${TALMO_DEF_LINES_SCRIPT}
    COMMENT "Names of ${def}"
    VERBATIM)
  get_filename_component(stem ${out} NAME_WE)
  add_custom_target(talmo_names_${stem} DEPENDS ${out})
  add_dependencies(talmo_lists talmo_names_${stem})
endfunction()
