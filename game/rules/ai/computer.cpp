/*
 * Turns a read-only look at the match into one tick's seven keys for a computer player. Each tick,
 * think first records the foe's flight into a 64-slot ring and notes when the foe last cast.
 * Unless the previous decision is still being held, it then runs observe, anticipate, forecast,
 * decideIntent, planSteer and chooseButtons in that order. memory_ and rng_ carry across ticks,
 * and profileOf fixes the numbers all of those steps read.
 */
#include "game/rules/ai/computer.h"

#include "game/rules/gamestate.h"
#include "game/rules/sprites/tplayer.h"

#include <algorithm>

ComputerPlayer::ComputerPlayer(Strength strength, int player, std::uint32_t seed)
    : strength_(strength), player_(player), profile_(profileOf(strength)), rng_(seed)
{
}

ai::Profile ComputerPlayer::profileOf(Strength strength)
{
    ai::Profile p;
    switch (strength) {
    case Strength::easy:
        // A beginner's opponent: sees a second late, aims roughly and changes its mind about
        // five times a second.
        p.reactionMs = 1000;
        p.aimSpread = 10; // about 14 degrees
        p.horizon = 12;
        p.wideSearch = false;
        p.decisionTicks = 12;
        p.slack = 12;
        p.anticipation = 0;
        p.planning = 1;
        break;
    case Strength::medium:
        p.reactionMs = 280;
        p.aimSpread = 5; // about 7 degrees
        p.horizon = 22;
        p.wideSearch = true;
        p.decisionTicks = 3;
        p.slack = 6;
        p.anticipation = 0.3;
        p.planning = 2;
        break;
    case Strength::hard:
    // A person is given the hard profile, and planning keeps the Profile's default here.
    case Strength::person:
        p.reactionMs = 50;
        p.aimSpread = 0.7;
        p.horizon = 36;
        p.wideSearch = true;
        p.decisionTicks = 1;
        p.slack = 0;
        p.anticipation = 0.8;
        break;
    }
    return p;
}

ai::PlayerFlight ComputerPlayer::sighting(int ticks) const
{
    // think always records before calling this, so seenCount_ is at least 1. Adding remembered
    // keeps the index non-negative: with seenNext_ 0 and back 0 it gives (0-1+64)%64 = 63, the
    // slot written last.
    const int back = std::clamp(ticks, 0, seenCount_ - 1);
    return seen_[std::size_t((seenNext_ - 1 - back + remembered) % remembered)];
}

KeyStates ComputerPlayer::think(const GameState &gs, int moveCount)
{
    const Tplayer *me = player_ == 0 ? gs.player1 : gs.player2;
    const Tplayer *foe = player_ == 0 ? gs.player2 : gs.player1;
    // With a player missing nothing is recorded, so the ring and the cast tracking skip that tick.
    if (!me || !foe)
        return {};
    // Every tick's sight of the foe is kept, so that what it acts on is as old as its reaction.
    seen_[std::size_t(seenNext_)] = ai::actorOf(*foe).flight;
    seenNext_ = (seenNext_ + 1) % remembered;
    seenCount_ = std::min(seenCount_ + 1, remembered);
    // A cast shows as falling mana or a changed lastShot, and it is timed by this player's own
    // clock.
    if (foe->mana < foeMana_ || foe->lastShot != foeLastShot_)
        foeCastAt_ = me->clock;
    foeMana_ = foe->mana;
    foeLastShot_ = foe->lastShot;
    // Recording above still runs on held ticks, so the ring stays one sight per tick.
    if (holdFor_ > 0) {
        --holdFor_;
        return keys_;
    }

    ai::Scene scene = ai::observe(gs, *me, *foe, moveCount, profile_.reactionMs);
    // The reaction is turned into ticks, for example 280 ms at moveCount 15 gives 18 ticks back.
    // The max guards against a zero move count.
    scene.foe.flight = sighting(profile_.reactionMs / std::max(moveCount, 1));
    scene.foeQuietMs = me->clock - foeCastAt_;
    ai::anticipate(scene, profile_);
    const ai::Forecast fc = ai::forecast(scene, profile_.horizon);
    const ai::Intent intent = ai::decideIntent(scene, fc, profile_, memory_, rng_);
    double danger = 0;
    const ai::Steer steer = ai::planSteer(scene, fc, intent, profile_, memory_, danger);
    const auto buttons = ai::chooseButtons(scene, fc, intent, profile_, memory_, steer, danger);

    KeyStates keys;
    keys.set(KeyState::Left, steer.turn < 0);
    keys.set(KeyState::Right, steer.turn > 0);
    keys.set(KeyState::Up, steer.thrust > 0);
    keys.set(KeyState::Down, steer.thrust < 0);
    keys.set(KeyState::Button1, buttons[0]);
    keys.set(KeyState::Button2, buttons[1]);
    keys.set(KeyState::Button3, buttons[2]);
    keys_ = keys;
    // decisionTicks 12 means this tick plus 11 held ones, while decisionTicks 1 decides afresh
    // every tick.
    holdFor_ = profile_.decisionTicks - 1;
    return keys;
}
