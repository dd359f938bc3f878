#pragma once

#include "tools/zk3sim/simrun.h"

#include <QSize>
#include <QString>
#include <vector>

struct GameState;
struct Replay;
struct ReplaySources;

struct VideoOptions
{
    QString path; // .mp4 (H.264 and AAC) or .webm (VP9 and Opus)
    QSize size;   // of the video; empty: the recorded screen (rounded down to even sides)
    int fps = 60;
    int sampleRate = 48000;
    // The clip, in milliseconds of the match (the end beyond it is the match's end).
    qint64 fromMs = 0, toMs = -1;
};

// A sound request and the game time (milliseconds since the match began) of its tick.
struct TimedSoundCall
{
    qint64 ms = 0;
    SoundCall call;
};

// The match's sound, mixed offline through OpenAL Soft's loopback device: the requests are
// replayed on the lists of `gs` (the lists the match used) at their times. 16-bit stereo,
// interleaved, exactly `durationMs` long. Silent when the match had sound off.
std::vector<qint16> mixMatchSound(GameState &gs, const std::vector<TimedSoundCall> &calls,
                                  qint64 durationMs, int sampleRate);

// Renders every frame of the replay's clip at the recorded timing (the state after the last tick
// that happened by each frame's time; the final frame stays a second after a death) and pipes
// them with the mixed sound to ffmpeg. A progress line runs on the terminal. Throws Error when
// ffmpeg cannot be started or fails.
void exportVideo(const Replay &replay, const ReplaySources &sources,
                 const std::vector<TimedSoundCall> &calls, GameState &played,
                 const VideoOptions &options);
