#pragma once

struct Arguments;

// zk3-sim --replay: reads the replay, finds and checks its files, plays the match as it was
// recorded with the trace and pictures a script run writes, checks every recorded hash, and
// with --video exports the match as a video with its sound. Returns the exit code.
int runReplay(const Arguments &arguments);
