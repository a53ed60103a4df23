# Configures this folder's project with the given cache values and checks the outcome.
#   cmake -DBINARY_DIR=<dir> [-DEXPECT_ERROR=<regex>] [-DEXPECT_HEADER=<regex>]
#         -P check_settings.cmake -- -DSS_...=... ...
# With EXPECT_ERROR the configuration must fail with a message matching it; without, it must
# succeed and the generated header must match EXPECT_HEADER.
set(cache_args)
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND cache_args "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()

file(REMOVE_RECURSE "${BINARY_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}" -B "${BINARY_DIR}" ${cache_args}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 60)
# CMake wraps long messages; compare against the text on one line.
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")

if(DEFINED EXPECT_ERROR)
  if(result EQUAL 0)
    message(FATAL_ERROR "configuration succeeded but should have failed:\n${output}")
  endif()
  if(NOT flat MATCHES "${EXPECT_ERROR}")
    message(FATAL_ERROR "configuration failed without the message \"${EXPECT_ERROR}\":\n${output}")
  endif()
else()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuration failed:\n${output}")
  endif()
  file(READ "${BINARY_DIR}/generated/game_settings.hpp" header)
  if(NOT header MATCHES "${EXPECT_HEADER}")
    message(FATAL_ERROR "the generated header does not match \"${EXPECT_HEADER}\":\n${header}")
  endif()
endif()
file(REMOVE_RECURSE "${BINARY_DIR}")
