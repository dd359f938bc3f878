# The arena check is compared with the game's own setup, run by zk3-sim over the default
# player collections.
target_compile_definitions(editor_model_test_check PRIVATE ZK3_SIM="$<TARGET_FILE:zk3-sim>")
add_dependencies(editor_model_test_check zk3-sim default_assets)
add_dependencies(editor_model_test_commandline default_assets)

# The arena check from the command line, with no display: every shipped arena and every arena
# the tests keep.
add_test(NAME editor.cli.CheckEveryShippedAndTestArena
  COMMAND ${dir}/check_cli.sh $<TARGET_FILE:ZK3EnvE> ${ZK3_PROGRAM_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(editor.cli.CheckEveryShippedAndTestArena PROPERTIES
  ENVIRONMENT "${ZK3_SANITIZER_ENV}" TIMEOUT 120)
