# The time that every release package's entries get: SOURCE_DATE_EPOCH when it is set, else the
# time of the sources' last commit, which it then becomes. cpack includes this file before it
# installs anything (CPACK_PROJECT_CONFIG_FILE), so that the tools it starts take the time as
# well: the Windows strip writes it into the program's header instead of the time of the strip.
# The packing again (reproducible_packages.cmake) includes it too.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_BRINDLEX_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE git_error ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "No time for the packages' entries: git found no last commit in "
                        "${CPACK_BRINDLEX_SOURCE_DIR} (${status}: ${git_error}). "
                        "Set SOURCE_DATE_EPOCH to the sources' time in seconds.")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR
          "SOURCE_DATE_EPOCH must be a number of seconds, not \"$ENV{SOURCE_DATE_EPOCH}\"")
endif()
