# The toolbox tree as Scilab's own tools (ATOMS, test_run, the help browser)
# expect it, made in the build directory from the sources under toolbox/ and tests/scilab/:
#
#   DESCRIPTION  loader.sce  unloader.sce
#   etc/         talmo.start, talmo.quit, the Haar cascades, and the names the
#                gateways register (primitives.txt, user_functions.txt, made
#                from their lists by talmo_def_names)
#   lib/         the native gateways (libtalmo.so, libtalmo_user.so)
#   macros/      *.sci and their compiled library (genlib)
#   help/en_US/  the help pages; jar/ the built help (tbx_build_help)
#   tests/unit_tests/  demos/
#
# Every file of toolbox/help/en_US, toolbox/macros, toolbox/demos and tests/scilab
# is taken: a new page, macro, test or demo needs no edit here.
# Nothing is written into the source tree.

set(TALMO_TOOLBOX_DIR ${CMAKE_BINARY_DIR}/toolbox/talmo CACHE INTERNAL "the toolbox tree")
set(TBX ${TALMO_TOOLBOX_DIR})
set(TBX_SRC ${CMAKE_SOURCE_DIR}/toolbox)
set(TBX_TESTS_SRC ${CMAKE_SOURCE_DIR}/tests/scilab)
# Stamps and the help builder's work folder.
set(TBX_WORK ${CMAKE_BINARY_DIR}/toolbox-work)
file(MAKE_DIRECTORY ${TBX_WORK})

find_program(SCILAB_CLI_EXE scilab-cli)
find_program(SCILAB_FULL_EXE scilab)
find_program(XVFB_RUN_EXE xvfb-run)
find_program(XMLLINT_EXE xmllint)
set(SCILAB_HELP_SCHEMA /usr/share/scilab/modules/helptools/schema/scilab.rng)

# DESCRIPTION: Date honours SOURCE_DATE_EPOCH for a reproducible archive.
string(TIMESTAMP TALMO_DATE "%Y-%m-%d" UTC)
configure_file(${TBX_SRC}/atoms/DESCRIPTION.in ${TBX}/DESCRIPTION @ONLY)

# Plain copies: one rule per file, so that an edited source is copied again.
set(tbx_outputs "")
function(tbx_copy src dst)
  add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy ${src} ${dst}
    DEPENDS ${src} VERBATIM)
  set(tbx_outputs ${tbx_outputs} ${dst} PARENT_SCOPE)
endfunction()

tbx_copy(${TBX_SRC}/atoms/loader.sce ${TBX}/loader.sce)
tbx_copy(${TBX_SRC}/atoms/unloader.sce ${TBX}/unloader.sce)
tbx_copy(${TBX_SRC}/etc/talmo.start ${TBX}/etc/talmo.start)
tbx_copy(${TBX_SRC}/etc/talmo.quit ${TBX}/etc/talmo.quit)
# The function catalogue, for those who install the toolbox alone.
tbx_copy(${TALMO_CATALOGUE} ${TBX}/functions.md)

# (the folders of tests/scilab; the runners beside them stay in the repository)
file(GLOB_RECURSE TBX_TESTS CONFIGURE_DEPENDS RELATIVE ${TBX_TESTS_SRC} ${TBX_TESTS_SRC}/*)
list(FILTER TBX_TESTS INCLUDE REGEX "/")
foreach(f ${TBX_TESTS})
  tbx_copy(${TBX_TESTS_SRC}/${f} ${TBX}/tests/${f})
endforeach()

file(GLOB_RECURSE TBX_DEMOS CONFIGURE_DEPENDS RELATIVE ${TBX_SRC}/demos ${TBX_SRC}/demos/*)
foreach(f ${TBX_DEMOS})
  tbx_copy(${TBX_SRC}/demos/${f} ${TBX}/demos/${f})
endforeach()

# Help pages by chapter: classic/ (the primitives), matlab/ (the MATLAB-named functions).
file(GLOB_RECURSE TBX_HELP_FILES CONFIGURE_DEPENDS RELATIVE ${TBX_SRC}/help/en_US ${TBX_SRC}/help/en_US/*)
set(TBX_HELP_PAGES "")
set(TBX_HELP_FILES_ABS "")
foreach(f ${TBX_HELP_FILES})
  tbx_copy(${TBX_SRC}/help/en_US/${f} ${TBX}/help/en_US/${f})
  list(APPEND TBX_HELP_FILES_ABS ${TBX_SRC}/help/en_US/${f})
  if(f MATCHES "[.]xml$")
    list(APPEND TBX_HELP_PAGES ${TBX_SRC}/help/en_US/${f})
  endif()
endforeach()

# The native gateways, beside the rest of the toolbox.
foreach(target talmo_scilab talmo_user)
  get_target_property(out ${target} OUTPUT_NAME)
  add_custom_command(OUTPUT ${TBX}/lib/lib${out}.so
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${TBX}/lib/lib${out}.so
    DEPENDS ${target} VERBATIM)
  list(APPEND tbx_outputs ${TBX}/lib/lib${out}.so)
endforeach()

# Macros, compiled into the library talmolib by genlib in scilab-cli.
file(GLOB TBX_MACROS CONFIGURE_DEPENDS ${TBX_SRC}/macros/*.sci)
set(macro_copies "")
foreach(f ${TBX_MACROS})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${TBX}/macros/${n} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${TBX}/macros/${n}
    DEPENDS ${f} VERBATIM)
  list(APPEND macro_copies ${TBX}/macros/${n})
endforeach()
add_custom_command(OUTPUT ${TBX}/macros/lib
  COMMAND ${CMAKE_COMMAND} -DSCILAB=${SCILAB_CLI_EXE} -DDIR=${TBX}/macros
    -P ${CMAKE_SOURCE_DIR}/cmake/genlib.cmake
  DEPENDS ${macro_copies} ${CMAKE_SOURCE_DIR}/cmake/genlib.cmake
  COMMENT "Compiling the toolbox macros (genlib)" VERBATIM)
list(APPEND tbx_outputs ${TBX}/macros/lib)

add_custom_target(talmo_toolbox ALL DEPENDS ${tbx_outputs})
add_dependencies(talmo_toolbox talmo_lists talmo_cascades)

# Help pages: valid against Scilab's schema (xmllint), then built into the
# toolbox's jar by tbx_build_help, which only the full Scilab (with its Java
# side) can run; under Xvfb, as there may be no display.
option(TALMO_HELP "Build the toolbox's help (needs the full scilab, xvfb-run, xmllint)" ON)
if(TALMO_HELP)
  if(NOT SCILAB_FULL_EXE OR NOT XVFB_RUN_EXE OR NOT XMLLINT_EXE OR NOT EXISTS ${SCILAB_HELP_SCHEMA})
    message(FATAL_ERROR "The toolbox's help needs the full Scilab (package scilab), xvfb-run (xvfb) "
      "and xmllint (libxml2-utils): run scripts/install-deps, or configure with -DTALMO_HELP=OFF")
  endif()
  add_custom_command(OUTPUT ${TBX_WORK}/help_valid.stamp
    COMMAND ${XMLLINT_EXE} --noout --relaxng ${SCILAB_HELP_SCHEMA} ${TBX_HELP_PAGES}
    COMMAND ${CMAKE_COMMAND} -E touch ${TBX_WORK}/help_valid.stamp
    DEPENDS ${TBX_HELP_PAGES}
    COMMENT "Checking the help pages against Scilab's schema" VERBATIM)
  add_custom_command(OUTPUT ${TBX}/jar/scilab_en_US_help.jar
    COMMAND ${CMAKE_COMMAND} -DSCILAB=${SCILAB_FULL_EXE} -DXVFB_RUN=${XVFB_RUN_EXE}
      -DWORK=${TBX_WORK}/help-build -DJAR_DIR=${TBX}/jar -DSOURCE=${TBX_SRC}/help/en_US
      -P ${CMAKE_SOURCE_DIR}/cmake/build_help.cmake
    DEPENDS ${TBX_WORK}/help_valid.stamp ${TBX_HELP_FILES_ABS} ${CMAKE_SOURCE_DIR}/cmake/build_help.cmake
    COMMENT "Building the toolbox's help (tbx_build_help in the full Scilab under Xvfb)" VERBATIM)
  add_custom_target(talmo_help ALL DEPENDS ${TBX}/jar/scilab_en_US_help.jar)
endif()
