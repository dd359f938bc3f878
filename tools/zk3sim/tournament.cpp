/*
 * Plays a series of matches between two controllers and sums up the results. playTournament loads
 * the players' images and sounds once. For each match it derives a seed, alternates the side
 * contender A plays, draws or keeps the weapons, and sets the match up. It then steps the match
 * with a fixed lag until the session ends or the time limit passes. Each match counts as a win for
 * A, a win for B or a draw, and printTournament writes the totals as readable lines plus one
 * key=value line.
 */
#include "tools/zk3sim/tournament.h"

#include "game/rules/ai/autopilot.h"
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/session.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/weapons.h"
#include "platform/core/error.h"
#include "tools/zk3sim/simhost.h"

#include <algorithm>
#include <random>

bool parseContender(const QString &text, Contender &contender)
{
    // 0 also means idle. Any other text, including 4, returns false and leaves contender
    // unchanged.
    static const std::pair<const char *, Contender> names[] = {
        {"idle", Contender::idle}, {"0", Contender::idle},   {"baseline", Contender::baseline},
        {"1", Contender::easy},    {"2", Contender::medium}, {"3", Contender::hard},
    };
    for (const auto &[name, c] : names)
        if (text == QLatin1String(name)) {
            contender = c;
            return true;
        }
    return false;
}

QString contenderName(Contender contender)
{
    switch (contender) {
    case Contender::idle:
        return QStringLiteral("nestláča nič");
    case Contender::baseline:
        return QStringLiteral("základ (mieri a drží tlačidlo 1)");
    case Contender::easy:
        return strength::playerName(Strength::easy);
    case Contender::medium:
        return strength::playerName(Strength::medium);
    case Contender::hard:
        return strength::playerName(Strength::hard);
    }
    return QString();
}

namespace {

Strength strengthOf(Contender c)
{
    switch (c) {
    case Contender::easy:
        return Strength::easy;
    case Contender::medium:
        return Strength::medium;
    case Contender::hard:
        return Strength::hard;
    // idle and baseline are not computer strengths and map to person.
    default:
        return Strength::person;
    }
}

// Three different names of the ten the lists offer.
std::array<QString, 3> drawWeapons(std::mt19937 &rng)
{
    // Taking each pick out of the list keeps the three distinct, and the modulo uses the shrinking
    // size of the list.
    QStringList names = offeredWeaponNames();
    std::array<QString, 3> chosen;
    for (QString &w : chosen)
        w = names.takeAt(int(rng() % unsigned(names.size())));
    return chosen;
}

enum class Winner { none, player1, player2 };

// The player whose unshielded hit ended the match, if one did.
Winner winnerOf(const GameState &gs)
{
    // A player counts as dead only with life at or below 0 and no shield. Both dead or neither
    // dead gives no winner.
    const auto dead = [](const Tplayer *p) { return p && p->life <= 0 && !p->shielded; };
    const bool d1 = dead(gs.player1), d2 = dead(gs.player2);
    if (d1 == d2)
        return Winner::none;
    return d1 ? Winner::player2 : Winner::player1;
}

} // namespace

TournamentResult playTournament(const Settings &base, const TournamentOptions &options,
                                QTextStream &out)
{
    TournamentResult result;
    GameState gs;
    gs.screenWidth = options.width;
    gs.screenHeight = options.height;
    // Images and sounds are loaded once and kept across matches; only the settings and the seed
    // change per match.
    gs.pllist1.loadFromFile(base.players[0].image);
    gs.pllist2.loadFromFile(base.players[1].image);
    gs.WaveList1.loadFromFile(base.players[0].sound);
    gs.WaveList2.loadFromFile(base.players[1].sound);
    SimHost host(gs);

    for (int i = 0; i < options.matches; ++i) {
        const unsigned seed = options.seed + unsigned(i);
        // A is player 1 in even-indexed matches and player 2 in odd ones: index 1 with seed 5 uses
        // seed 6, with A as player 2.
        const bool aFirst = i % 2 == 0;
        const Contender side[2] = {aFirst ? options.a : options.b, aFirst ? options.b : options.a};
        Settings settings = base;
        // Weapons are drawn from their own generator, seeded from the match seed, so a given seed
        // always gives the same weapons without touching gs.rng.
        std::mt19937 weaponRng(seed ^ 0x5eed5eedu);
        for (int p = 0; p < 2; ++p) {
            if (options.randomWeapons)
                settings.players[p].weapons = drawWeapons(weaponRng);
            settings.players[p].computer = int(strengthOf(side[p]));
        }
        gs.rng.seed(seed);
        gs.timeDivisor = 1;
        // A setup failure ends the whole tournament with the host's message.
        if (!setupMatch(gs, settings, host))
            throw Error(host.failure);
        MatchSession session(gs, host);
        session.letComputersPlay(settings);
        for (int p = 0; p < 2; ++p)
            if (side[p] == Contender::baseline)
                session.setController(p, baselineController());

        int elapsed = 0;
        Winner winner = Winner::none;
        bool over = false;
        // elapsed grows by the fixed lag for each finished tick, and the tick that ends the
        // session is not added. With lag 16 and the 120000 ms default limit, at most 7500 ticks
        // run.
        while (!over && elapsed < options.limitMs) {
            TickInput input;
            input.lagCount = options.lag;
            input.drawable = host.readyToDraw();
            const StepResult r = session.advance(std::move(input), false);
            if (r.outcome == StepResult::Outcome::ending) {
                over = true;
                break;
            }
            elapsed += options.lag;
            // The winner is recomputed on every tick once matchOver is set, so the last state
            // before the end decides.
            if (gs.matchOver)
                winner = winnerOf(gs);
        }
        // Only a match stopped by the time limit is ended here.
        if (!over)
            session.end();
        ++result.matches;
        result.totalMs += elapsed;
        // Only matches whose session ended on its own add to the decided totals, including those
        // with no winner.
        if (over) {
            result.decidedMs += elapsed;
            result.within60 += elapsed <= 60000;
            result.within120 += elapsed <= 120000;
        }
        // winner is a player number, and aFirst turns it into A or B.
        const bool aWon =
            (winner == Winner::player1 && aFirst) || (winner == Winner::player2 && !aFirst);
        const bool bWon = winner != Winner::none && !aWon;
        if (options.each) {
            const auto &w1 = settings.players[0].weapons, &w2 = settings.players[1].weapons;
            out << QStringLiteral("zápas %1 (semienko %2): A je hráč %3; zbrane 1: %4, %5, %6; "
                                  "2: %7, %8, %9; %10 po %11 s\n")
                       .arg(i + 1)
                       .arg(seed)
                       .arg(aFirst ? 1 : 2)
                       .arg(w1[0], w1[1], w1[2], w2[0], w2[1], w2[2])
                       .arg(aWon   ? QStringLiteral("vyhral A")
                            : bWon ? QStringLiteral("vyhral B")
                                   : QStringLiteral("remíza"))
                       .arg(elapsed / 1000.0, 0, 'f', 1);
            out.flush();
        }
        if (aWon) {
            ++result.winsA;
            result.winsAWithin60 += elapsed <= 60000;
        } else if (bWon)
            ++result.winsB;
        else
            ++result.draws;
    }
    return result;
}

void printTournament(QTextStream &out, const QString &arena, const TournamentOptions &o,
                     const TournamentResult &r)
{
    // Guards against zero matches by printing 0.0 %.
    const auto percent = [&r](int n) {
        return QString::number(r.matches ? 100.0 * n / r.matches : 0.0, 'f', 1) +
               QStringLiteral(" %");
    };
    const int decided = r.winsA + r.winsB;
    out << QStringLiteral("Turnaj: %1, %2 zápasov, limit %3 s, %4\n")
               .arg(arena)
               .arg(r.matches)
               .arg(o.limitMs / 1000)
               .arg(o.randomWeapons ? QStringLiteral("náhodné zbrane")
                                    : QStringLiteral("zbrane z nastavení"));
    out << QStringLiteral("  A: %1\n  B: %2\n").arg(contenderName(o.a), contenderName(o.b));
    out << QStringLiteral("  výhry A: %1 (%2), výhry B: %3 (%4), remízy: %5 (%6)\n")
               .arg(r.winsA)
               .arg(percent(r.winsA))
               .arg(r.winsB)
               .arg(percent(r.winsB))
               .arg(r.draws)
               .arg(percent(r.draws));
    // The second average divides decidedMs by the number of wins, and is 0 when nobody won.
    out << QStringLiteral("  priemerná dĺžka zápasu: %1 s (zápasy so smrťou: %2 s)\n")
               .arg(r.matches ? r.totalMs / 1000.0 / r.matches : 0.0, 0, 'f', 1)
               .arg(decided ? r.decidedMs / 1000.0 / decided : 0.0, 0, 'f', 1);
    out << QStringLiteral("  smrť do 60 s: %1 (%2), do 120 s: %3 (%4); A vyhral do 60 s: %5\n")
               .arg(r.within60)
               .arg(percent(r.within60))
               .arg(r.within120)
               .arg(percent(r.within120))
               .arg(r.winsAWithin60);
    // The same counts again as one key=value line for other programs to read, without percentages.
    out << QStringLiteral("vysledok zapasy=%1 A=%2 B=%3 remizy=%4 priemer_ms=%5 do60=%6 do120=%7 "
                          "A_do60=%8\n")
               .arg(r.matches)
               .arg(r.winsA)
               .arg(r.winsB)
               .arg(r.draws)
               .arg(r.matches ? r.totalMs / r.matches : 0)
               .arg(r.within60)
               .arg(r.within120)
               .arg(r.winsAWithin60);
}
