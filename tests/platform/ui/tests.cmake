# End to end: the real programs in a Wayland session (weston's headless backend with XWayland)
# and with no display at all. Qt's own Wayland platform is installed, as on a Wayland desktop:
# left to itself Qt would take it there.
find_program(WESTON weston REQUIRED)
find_program(XWAYLAND Xwayland REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
add_test(NAME platform.ui.e2e.WaylandSessionUsesXWayland
  COMMAND ${dir}/wayland.sh ${ZK3_PROGRAM_DIR})
set_tests_properties(platform.ui.e2e.WaylandSessionUsesXWayland PROPERTIES
  ENVIRONMENT "${ZK3_SANITIZER_ENV}" TIMEOUT 120)
