# The source lists, written once: the main build, the Scilab 6 library and the
# fuzz harness (a project of its own) all include this file.
#
#   TALMO_COMMON_SOURCES      the library's sources that do not depend on the host
#                             generation: compiled once, shared by every build
#   TALMO_GENERATION_SOURCES  the two that do (dispatch, string release): compiled
#                             once per generation with TALMO_HOST_GENERATION set
#   TALMO_INCLUDES            the library's include folders
#   HOST_INCLUDE, HOST_SRC    the stand-in's folders
#   HOST_CORE_SOURCES, HOST_OUTPUT_SOURCES, HOST_INTEGER_SOURCES,
#   HOST_INTERSCI_SOURCES, HOST_API_SOURCES, HOST_MEMORY_SOURCES
#                             the stand-in, module by module
#   HOST_GEN3_SOURCES         the whole generation-3 stand-in in one list
get_filename_component(TALMO_ROOT_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

set(TALMO_GENERATION_SOURCES
  ${TALMO_ROOT_DIR}/gateway/gateway.cpp
  ${TALMO_ROOT_DIR}/common/arguments.cpp)
file(GLOB TALMO_COMMON_SOURCES CONFIGURE_DEPENDS
  ${TALMO_ROOT_DIR}/gateway/*.cpp
  ${TALMO_ROOT_DIR}/common/*.cpp
  ${TALMO_ROOT_DIR}/primitives/*.cpp)
list(REMOVE_ITEM TALMO_COMMON_SOURCES ${TALMO_GENERATION_SOURCES})
set(TALMO_INCLUDES ${TALMO_ROOT_DIR}/gateway ${TALMO_ROOT_DIR}/common ${TALMO_ROOT_DIR}/primitives)

set(HOST_INCLUDE ${TALMO_ROOT_DIR}/host/include)
set(HOST_SRC ${TALMO_ROOT_DIR}/host/src)
set(HOST_CORE_SOURCES ${HOST_SRC}/stored_forms.cpp ${HOST_SRC}/operations.cpp ${HOST_SRC}/driver.cpp
  ${HOST_SRC}/value.cpp)
set(HOST_OUTPUT_SOURCES ${HOST_SRC}/output_stream.cpp)
set(HOST_INTEGER_SOURCES ${HOST_SRC}/integer.cpp)
set(HOST_INTERSCI_SOURCES ${HOST_SRC}/intersci.cpp)
set(HOST_API_SOURCES ${HOST_SRC}/api_scilab.cpp)
set(HOST_MEMORY_SOURCES ${HOST_SRC}/memory.cpp)
set(HOST_GEN3_SOURCES ${HOST_CORE_SOURCES} ${HOST_OUTPUT_SOURCES} ${HOST_INTEGER_SOURCES}
  ${HOST_INTERSCI_SOURCES} ${HOST_API_SOURCES})
