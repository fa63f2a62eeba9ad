# cmake -DSCILAB=scilab -DXVFB_RUN=xvfb-run -DWORK=<dir> -DJAR_DIR=<dir> -DSOURCE=<help/en_US> -P build_help.cmake
# Builds the help jar from the pages (a folder a chapter) with tbx_build_help, in a work folder of
# its own (the builder writes its master document and HTML beside the pages),
# then puts the jar into JAR_DIR.  The full Scilab's Java renderer needs the
# OpenGL core profile off under Xvfb (Mesa lacks the compatibility profile).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/help)
file(COPY ${SOURCE}/ DESTINATION ${WORK}/help/en_US)
set(ENV{JAVA_TOOL_OPTIONS} "-Djogl.disable.openglcore=true")
set(ENV{SCIHOME} ${WORK}/scihome)
file(MAKE_DIRECTORY ${WORK}/scihome)
execute_process(
  COMMAND ${XVFB_RUN} -a ${SCILAB} -nw -nb -quit -e
    "try; tbx_build_help('talmo', '${WORK}/help/en_US'); catch; mprintf('%s\\n', lasterror()); exit(1); end; exit(0);"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/jar/scilab_en_US_help.jar)
  message(FATAL_ERROR "tbx_build_help failed (${rc}):\n${out}\n${err}")
endif()
file(COPY ${WORK}/jar/scilab_en_US_help.jar DESTINATION ${JAR_DIR})
