# The save and load tests read the default arenas of the program folder.
add_dependencies(editor_ui_test_saveload default_assets)

# End to end: the real ZK3EnvE under Xvfb with a window manager, driven with the mouse and the
# keyboard; the arena it saves is played by zk3-sim and shown by zk3.
find_program(XVFB_RUN xvfb-run REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
find_program(OPENBOX openbox REQUIRED)
find_program(IM_COMPARE compare REQUIRED)

add_test(NAME editor.ui.e2e.BuildSaveAndPlayAnArena
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -dpi 96"
    ${dir}/e2e_build.sh ${ZK3_PROGRAM_DIR})
set_tests_properties(editor.ui.e2e.BuildSaveAndPlayAnArena PROPERTIES
  ENVIRONMENT "ALSOFT_DRIVERS=null;${ZK3_SANITIZER_ENV}" TIMEOUT 180)
add_dependencies(editor_ui_test_history default_assets)

add_test(NAME editor.ui.e2e.PlayTestingOpensTheGame
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -dpi 96"
    ${dir}/e2e_play.sh ${ZK3_PROGRAM_DIR})
set_tests_properties(editor.ui.e2e.PlayTestingOpensTheGame PROPERTIES
  ENVIRONMENT "ALSOFT_DRIVERS=null;${ZK3_SANITIZER_ENV}" TIMEOUT 180)
