# The arena check is compared with the game's own setup, run by zk3-sim over the default
# player collections.
target_compile_definitions(editor_model_test_check PRIVATE ZK3_SIM="$<TARGET_FILE:zk3-sim>")
add_dependencies(editor_model_test_check zk3-sim default_assets)
