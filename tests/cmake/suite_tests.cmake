# brindlex_discover_tests(<target> [DISCOVERY_TIMEOUT <seconds>] [TEST_PREFIX <prefix>]
#                         [PROPERTIES <name> <value>...])
#
# Registers a GoogleTest program's cases with ctest. Natively each case is a ctest entry of its
# own (gtest_discover_tests). Where the program runs through an emulator (qemu-user, wine,
# node), starting it costs a tenth of a second or more, more than most cases take: there each
# test suite is one entry, `<prefix><Suite>`, that runs the suite's cases in one process with
# --gtest_filter=<Suite>.*. The suites are listed by the built program itself after each link,
# so a new suite is registered without anyone naming it. A failing case is named in the entry's
# output by GoogleTest's "[  FAILED  ] Suite.Case" line.
#
# An entry that runs a whole suite is not marked skipped when some of its cases skip (a skip
# would hide a failing case beside it): the skipped cases are in its output as
# "[  SKIPPED ] Suite.Case".

# Suites whose cases each have a process of their own even under an emulator, with why. (Every
# suite of unit_tests and extended_portable_uint128_tests passes with its cases sharing one
# process, under qemu-user, wine and node.) Paths/GoldenVectors: the longest suite by far (45 s
# under qemu-arm, 22 s under qemu-s390x), which as one entry would be a cross build's last test
# to end on many processors; its eleven cases run side by side.
set(BRINDLEX_PER_CASE_SUITES "Paths/GoldenVectors")

set(brindlex_suite_tests_script ${CMAKE_CURRENT_LIST_DIR}/add_suite_tests.cmake)

function(brindlex_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DISCOVERY_TIMEOUT;TEST_PREFIX" "PROPERTIES")
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  if(NOT emulator)
    gtest_discover_tests(${target} ${ARGN})
    return()
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 5)
  endif()

  # The suites kept per case, and only those, through GoogleTest's own registration.
  set(per_case_filter "")
  foreach(suite IN LISTS BRINDLEX_PER_CASE_SUITES)
    string(APPEND per_case_filter ":${suite}.*")
  endforeach()
  string(REGEX REPLACE "^:" "" per_case_filter "${per_case_filter}")
  if(per_case_filter)
    gtest_discover_tests(${target} ${ARGN} TEST_FILTER "${per_case_filter}")
  endif()

  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
            "-DEMULATOR=${emulator}"
            "-DEXECUTABLE=$<TARGET_FILE:${target}>"
            "-DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
            "-DEXCLUDED_FILTER=${per_case_filter}"
            "-DTEST_PREFIX=${arg_TEST_PREFIX}"
            "-DPROPERTIES=${arg_PROPERTIES}"
            "-DTIMEOUT=${arg_DISCOVERY_TIMEOUT}"
            "-DCTEST_FILE=${ctest_file}"
            -P ${brindlex_suite_tests_script}
    BYPRODUCTS ${ctest_file}
    VERBATIM)

  # Before the first link there is no list yet: a test that says so stands in for the suites.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${ctest_file}\")\n"
    "  include(\"${ctest_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
