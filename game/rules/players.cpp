/*
 * Builds the match's player sprites, and the cursor and finisher sprites when their options are
 * on, in the game's engine. Each one comes from a small factory that sets its position, depth,
 * images and links. createPlayers fills game.player1 and game.player2, and the other two steps
 * read those pointers, so createPlayers comes first. Every public step first passes a progress
 * text to show, which skips an empty callback.
 */
#include "game/rules/players.h"

#include "environment/arenanames.h"
#include "game/rules/gamestate.h"
#include "game/rules/playerassets.h"
#include "game/rules/sprites/tdorazacka.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/sprites/tsipka.h"
#include "platform/core/units.h"

namespace {

// An empty std::function would throw std::bad_function_call when called, so the callback is tested
// first.
void show(const SetupProgress &progress, const QString &text)
{
    if (progress)
        progress(text);
}

// Borrows one side's name, keyboard reader, collections and stats by reference, and lives only as
// the argument of one createPlayer call; the player keeps pointers to the game's own fields, not
// to this struct.
struct Side
{
    const QString &name;
    KeyboardReader &keys;
    ImageList &images;
    WaveList &sounds;
    const Tstats &stats;
};

Tplayer *createPlayer(GameState &game, const Side &side, double x, int angle)
{
    Tplayer *player = game.engine.create<Tplayer>(game);
    player->setX(x);
    player->setY(units::div(game.screenHeight, 2));
    player->setZ(2);
    player->playerName = side.name;
    player->keys = &side.keys;
    player->images = &side.images;
    // The sprite's size comes from the telo0 image, so that image is looked up before setWidth and
    // setHeight.
    player->image = side.images.find(playerimage::telo0);
    player->setWidth(player->image->width());
    player->setHeight(player->image->height());
    player->angle = angle;
    player->sounds = &side.sounds;
    // The stats record is copied into the player, and life and mana start from that copy's values.
    player->stats = side.stats;
    player->life = player->stats.life;
    player->mana = player->stats.mana;
    return player;
}

Tsipka *createCursor(GameState &game, Tplayer *player)
{
    Tsipka *cursor = game.engine.create<Tsipka>(game);
    cursor->player = player;
    // The cursor's image comes from its player's own collection, so the player must already exist.
    cursor->image = player->ownImage(playerimage::sipka);
    cursor->setWidth(cursor->image->width());
    cursor->setHeight(cursor->image->height());
    cursor->setX(2);
    cursor->setZ(20);
    cursor->setY(2);
    return cursor;
}

void createFinisher(GameState &game, Tplayer *target)
{
    // The picture comes from the shared sys collection, so both finishers show the same image
    // whatever their target.
    const ImagePtr picture = game.sys.find(arenanames::finisher);
    Tdorazacka *finisher = game.engine.create<Tdorazacka>(game);
    finisher->image = picture;
    finisher->setWidth(picture->width());
    finisher->setHeight(picture->height());
    finisher->setX(2);
    finisher->setY(2);
    finisher->setZ(2);
    finisher->energy = Tdorazacka::endless;
    finisher->target = target;
}

} // namespace

void createPlayers(GameState &game, const QString &name1, const QString &name2,
                   const SetupProgress &progress)
{
    show(progress, QStringLiteral("Vytváram Hráča 1..."));
    // Player 1 starts at x 20 with angle 0 and reads game.input; player 2 starts at screenWidth -
    // 120 with angle 128 and reads game.input1, e.g. x 904 on a 1024-wide screen.
    game.player1 =
        createPlayer(game, {name1, game.input, game.pllist1, game.WaveList1, game.stats1}, 20.0, 0);
    show(progress, QStringLiteral("Vytváram Hráča 2..."));
    game.player2 =
        createPlayer(game, {name2, game.input1, game.pllist2, game.WaveList2, game.stats2},
                     game.screenWidth - 120, 128);
}

void createCursors(GameState &game, const SetupProgress &progress)
{
    // Nothing is made without the cur option, or while either player is missing, since each cursor
    // takes its player's image.
    if (!game.cur || !game.player1 || !game.player2)
        return;
    show(progress, QStringLiteral("Vytváram šípky..."));
    game.cursor1 = createCursor(game, game.player1);
    game.cursor2 = createCursor(game, game.player2);
}

void createFinishers(GameState &game, const SetupProgress &progress)
{
    // Without the dor option no finisher is made.
    if (!game.dor)
        return;
    show(progress, QStringLiteral("Vytváram dorážačky..."));
    // The finishers target player1 and player2, so this runs after createPlayers.
    createFinisher(game, game.player1);
    createFinisher(game, game.player2);
}
