# The installed programs: cmake --install into a temporary prefix, run from there under Xvfb.
find_program(XVFB_RUN xvfb-run REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
find_program(OPENBOX openbox REQUIRED)
find_program(GIO gio REQUIRED)
add_test(NAME packaging.e2e.InstalledProgramsUseTheUsersFolders
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24 -dpi 96"
    ${dir}/installed.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(packaging.e2e.InstalledProgramsUseTheUsersFolders PROPERTIES
  ENVIRONMENT "${ZK3_SANITIZER_ENV}" TIMEOUT 180)

# The desktop's files of an installation: entries, metainfo, icons and file types.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
add_test(NAME packaging.DesktopFilesAreValid
  COMMAND ${dir}/desktop.sh ${CMAKE_BINARY_DIR} ${ZK3_GAME_ID} ${ZK3_EDITOR_ID})
