# End-to-end tests of the real zk3 under Xvfb: the settings window closed with "Zavrieť", and a
# match with a window manager (maximising, closing).
find_program(XVFB_RUN xvfb-run REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
find_program(OPENBOX openbox REQUIRED)
find_program(IM_COMPARE compare REQUIRED)

add_test(NAME game.ui.e2e.SettingsCloseWritesFirstRunValues
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -dpi 96"
    ${dir}/e2e_settings.sh ${ZK3_PROGRAM_DIR})
set_tests_properties(game.ui.e2e.SettingsCloseWritesFirstRunValues PROPERTIES
  ENVIRONMENT "ALSOFT_DRIVERS=null;${ZK3_SANITIZER_ENV}" TIMEOUT 120)

add_test(NAME game.ui.e2e.MatchStartsFliesAndClosing
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -dpi 96"
    ${dir}/e2e_match.sh ${ZK3_PROGRAM_DIR} ${CMAKE_BINARY_DIR}/e2e-match)
set_tests_properties(game.ui.e2e.MatchStartsFliesAndClosing PROPERTIES
  ENVIRONMENT "ALSOFT_DRIVERS=null;${ZK3_SANITIZER_ENV}" TIMEOUT 120)

add_test(NAME game.ui.e2e.MatchLeavesAReplayThatPlaysBack
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -dpi 96"
    ${dir}/e2e_replay.sh ${ZK3_PROGRAM_DIR} ${CMAKE_BINARY_DIR}/e2e-replay)
set_tests_properties(game.ui.e2e.MatchLeavesAReplayThatPlaysBack PROPERTIES
  ENVIRONMENT "ALSOFT_DRIVERS=null;${ZK3_SANITIZER_ENV}" TIMEOUT 180)

add_test(NAME game.ui.e2e.SettingsWindowKeepsItsPlaceAcrossMatches
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -dpi 96"
    ${dir}/e2e_position.sh ${ZK3_PROGRAM_DIR})
set_tests_properties(game.ui.e2e.SettingsWindowKeepsItsPlaceAcrossMatches PROPERTIES
  ENVIRONMENT "ALSOFT_DRIVERS=null;${ZK3_SANITIZER_ENV}" TIMEOUT 180)

# The desktop entry and the replay file type that scripts/install-desktop registers.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
add_test(NAME game.ui.DesktopEntryOpensReplays
  COMMAND ${dir}/desktop_entry.sh ${ZK3_PROGRAM_DIR})
