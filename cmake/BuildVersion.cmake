# Writes OUTPUT, a header defining COACH_BUILD_DESCRIPTION as what `git describe --always --dirty`
# says of SOURCE_DIR, or "unknown" when SOURCE_DIR is not the top of a git checkout (a tarball, a
# copy, a machine without git). The file is rewritten only when the text changes, so a build that
# changed nothing recompiles nothing.
set(description "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE toplevel RESULT_VARIABLE toplevel_status
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A tarball unpacked inside some other checkout must not take that checkout's description.
  if(toplevel_status EQUAL 0)
    get_filename_component(toplevel "${toplevel}" REALPATH)
    get_filename_component(source "${SOURCE_DIR}" REALPATH)
  endif()
  if(toplevel_status EQUAL 0 AND toplevel STREQUAL source)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty
                    WORKING_DIRECTORY ${SOURCE_DIR}
                    OUTPUT_VARIABLE described RESULT_VARIABLE described_status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(described_status EQUAL 0 AND NOT described STREQUAL "")
      set(description "${described}")
    endif()
  endif()
endif()
string(REPLACE "\\" "\\\\" description "${description}")
string(REPLACE "\"" "\\\"" description "${description}")
set(text "// Generated at build time by cmake/BuildVersion.cmake; do not edit.\n#pragma once\n#define COACH_BUILD_DESCRIPTION \"${description}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT "${previous}" STREQUAL "${text}")
  file(WRITE "${OUTPUT}" "${text}")
endif()
