# The link check of the configuration (cmake/linkcheck.cmake), on a world of stand-ins for Qt's
# libraries: every way a library can be reached is found, and the check stops a configuration.
set(linkcheck_args -S ${dir}/linkcheck -DZK3_SOURCE_DIR=${PROJECT_SOURCE_DIR})
add_test(NAME cmake.linkcheck.FindsEveryWayALibraryIsReached
  COMMAND ${CMAKE_COMMAND} ${linkcheck_args} -B ${CMAKE_CURRENT_BINARY_DIR}/linkcheck/ways)
add_test(NAME cmake.linkcheck.StopsAConfigurationThatReachesIt
  COMMAND ${CMAKE_COMMAND} ${linkcheck_args} -B ${CMAKE_CURRENT_BINARY_DIR}/linkcheck/stop
    -DSTOP=ON)
set_tests_properties(cmake.linkcheck.StopsAConfigurationThatReachesIt PROPERTIES
  PASS_REGULAR_EXPRESSION "program must not link Qt6::Widgets, but it does"
  FAIL_REGULAR_EXPRESSION "tidy must not link")
