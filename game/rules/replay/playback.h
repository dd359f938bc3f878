#pragma once

#include "game/rules/replay/replay.h"

#include <QImage>
#include <optional>

class MatchHost;
struct GameState;

// A file a replay names, as found for playing it back.
struct ReplayFileCheck
{
    enum class Status { same, missing, differs }; // missing: it cannot be read
    QString role;
    QString path; // where it was looked for
    Status status = Status::same;
};

// Where the files of a replay are: the settings' files resolved against the recorded working
// folder, or, with `filesDir`, each taken from that folder by its file name (the environment's
// bare collection names then resolve there too).
struct ReplaySources
{
    Settings settings;     // with every path made absolute
    QString workingFolder; // the folder bare names resolve against
    std::vector<ReplayFileCheck> files;

    bool allSame() const;
    const ReplayFileCheck *firstProblem() const;
};
ReplaySources locateReplayFiles(const Replay &replay, const QString &filesDir = QString());

// Plays a replay's match: sets it up as it was recorded, and checks the state after each step
// against the recorded hashes.
class ReplayMatch
{
public:
    explicit ReplayMatch(const Replay &replay) : replay_(replay) {}

    // The recorded desktop copy (desktop mode), for the host's screen grab; null otherwise.
    QImage desktopPicture() const;

    // Sets up the match on `gs` (a fresh state) as it was recorded: screen, the state it
    // inherited, the seed, the players' collections, then match setup with the settings of
    // `sources`. Returns setupMatch's answer (false: the host was told the failure); throws
    // Error when a player's collection cannot be read. The working folder is the process's
    // current folder during setup only.
    bool setUp(GameState &gs, MatchHost &host, const ReplaySources &sources);

    // After step `tick` (0: after setup): the tick whose recorded hash the state does not
    // match, if this one has a recorded hash and it differs.
    std::optional<std::uint32_t> check(const GameState &gs, std::uint32_t tick);

private:
    const Replay &replay_;
    std::size_t nextHash_ = 0;
};
