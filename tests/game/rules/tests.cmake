# The scripted matches run the headless runner: build it with their test program.
add_dependencies(game_rules_test_sim zk3-sim)

# A dozen recorded matches (both arenas, every weapon, finishers, bullet time, water, turrets,
# the wheel) replay to the same trace and the same last frame, byte for byte.
add_test(NAME game.rules.traces.RecordedMatchesReplayIdentically
  COMMAND ${dir}/traces/check.sh ${ZK3_PROGRAM_DIR})
set_tests_properties(game.rules.traces.RecordedMatchesReplayIdentically PROPERTIES
  ENVIRONMENT "${ZK3_TEST_ENV}" TIMEOUT 300)
add_dependencies(game_rules_test_sim_replay zk3-sim)

# A replay exported as a video: its length is the match's and its sound is not silent.
find_program(FFMPEG ffmpeg REQUIRED)
find_program(FFPROBE ffprobe REQUIRED)
find_program(SOX sox REQUIRED)
add_test(NAME game.rules.replay.VideoLastsAsLongAsTheMatchAndIsHeard
  COMMAND ${dir}/replay_video.sh ${ZK3_PROGRAM_DIR})
set_tests_properties(game.rules.replay.VideoLastsAsLongAsTheMatchAndIsHeard PROPERTIES
  ENVIRONMENT "${ZK3_TEST_ENV}" TIMEOUT 300)
add_dependencies(game_rules_test_extremes zk3-sim)
add_dependencies(game_rules_test_computer zk3-sim)
