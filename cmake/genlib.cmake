# cmake -DSCILAB=scilab-cli -DDIR=<macros dir> -P genlib.cmake
# Compiles every .sci of DIR into the library talmolib (DIR/lib and *.bin).
# Compiled files of macros that are gone are removed first, so that the
# library lists exactly the .sci files there.
file(GLOB stale ${DIR}/*.bin ${DIR}/lib ${DIR}/names)
if(stale)
  file(REMOVE ${stale})
endif()
execute_process(
  COMMAND ${SCILAB} -nb -quit -e
    "try; genlib('talmolib', '${DIR}', %t, %f); catch; mprintf('%s\\n', lasterror()); exit(1); end; exit(0);"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${DIR}/lib)
  message(FATAL_ERROR "genlib failed (${rc}):\n${out}\n${err}")
endif()
