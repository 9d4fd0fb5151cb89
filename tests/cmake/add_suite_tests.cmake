# Run after a GoogleTest program is linked (see suite_tests.cmake): lists the program's suites
# through the emulator and writes CTEST_FILE, one ctest entry per suite.
#   EMULATOR           the emulator's command, a list
#   EXECUTABLE         the test program
#   WORKING_DIRECTORY  where its entries run
#   EXCLUDED_FILTER    suites registered elsewhere, as a GoogleTest filter ("" for none)
#   TEST_PREFIX        put before each suite's name
#   PROPERTIES         ctest properties of every entry, name value ...
#   TIMEOUT            seconds that the listing may take
#   CTEST_FILE         the file written

set(filter "")
if(EXCLUDED_FILTER)
  set(filter "--gtest_filter=-${EXCLUDED_FILTER}")
endif()
execute_process(
  COMMAND ${EMULATOR} ${EXECUTABLE} --gtest_list_tests ${filter}
  WORKING_DIRECTORY ${WORKING_DIRECTORY}
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}")
endif()

# Each argument in brackets, so that no character in it (; $ \ " spaces) means anything.
function(quoted out)
  set(text "")
  foreach(word IN LISTS ARGN)
    string(APPEND text " [==[${word}]==]")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A suite's line is its name and a dot at the start of the line, a typed suite's followed by
# "# TypeParam = ..."; its cases follow indented. Any other line (gtest_main's greeting) is not
# a suite.
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
quoted(emulator_words ${EMULATOR} ${EXECUTABLE})
quoted(property_words ${PROPERTIES})
quoted(directory ${WORKING_DIRECTORY})
set(script "")
set(suites 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    continue()
  endif()
  set(suite ${CMAKE_MATCH_1})
  quoted(name "${TEST_PREFIX}${suite}")
  quoted(suite_filter "--gtest_filter=${suite}.*")
  string(APPEND script "add_test(${name}${emulator_words}${suite_filter})\n")
  string(APPEND script
    "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY${directory}${property_words})\n")
  if(suite MATCHES "^DISABLED_")
    string(APPEND script "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
  endif()
  math(EXPR suites "${suites} + 1")
endforeach()
if(suites EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} lists no test suite:\n${listing}")
endif()
file(WRITE ${CTEST_FILE} "${script}")
