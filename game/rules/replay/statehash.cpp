/*
 * Folds a match's state into one 64-bit value for replay checks. matchStateHash feeds the game's
 * counters, one draw from a copy of the generator, and then every sprite in engine order through
 * one Hasher, whose result depends on the order of every add. addSprite adds the fields all
 * sprites share and branches on the sprite's class, handing rotating sprites to addRotating and
 * players on to addPlayer. References between sprites go in as slot and generation, or, after
 * nameByOrder, as the referred sprite's index in the creation-order map.
 */
#include "game/rules/replay/statehash.h"

#include "game/rules/gamestate.h"
#include "game/rules/sprites/tbod.h"
#include "game/rules/sprites/tdorazacka.h"
#include "game/rules/sprites/tfunct.h"
#include "game/rules/sprites/tghost.h"
#include "game/rules/sprites/tplamen.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/sprites/tstaticsprite.h"
#include "game/rules/sprites/tstit.h"
#include "game/rules/sprites/tstrela.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

using zk3::Tfunct;
using zk3::Tstaticsprite;

namespace {

// A small, fast mixing hash over 64-bit words; every value the state holds goes in as one.
class Hasher
{
public:
    void add(std::uint64_t v)
    {
        // Each word changes the whole running value, and the result depends on the order of the
        // adds, so adding, removing or reordering any field changes every hash and stops it
        // matching hashes already recorded.
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 32;
    }
    // Doubles go in by their bit pattern, so 0.0 and -0.0 hash apart and no rounding hides a
    // drift.
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    // Sign-extended through 64 bits, so -1 goes in as all ones.
    void add(int v) { add(std::uint64_t(std::int64_t(v))); }
    void add(bool v) { add(std::uint64_t(v)); }
    void add(const QString &text)
    {
        // FNV-1a over the UTF-16 units, then mixed in as one word; an empty string still adds a
        // word, so it differs from adding nothing.
        std::uint64_t f = 0xcbf29ce484222325ull;
        for (const QChar c : text)
            f = (f ^ c.unicode()) * 0x100000001b3ull;
        add(f);
    }
    void add(const ImagePtr &image)
    {
        // A null picture adds a single zero; otherwise its name and size stand for it, not its
        // pixels.
        if (!image) {
            add(std::uint64_t(0));
            return;
        }
        add(image->name());
        add(image->width());
        add(image->height());
    }
    // Another sprite a sprite refers to; -1 for none.
    void add(const TSprite *other)
    {
        if (!other) {
            add(std::int64_t(-1));
        } else if (!order_) {
            // Slot in the high 32 bits, generation in the low: slot 3 with generation 7 gives 3 <<
            // 32 | 7.
            add(std::int64_t(other->slot()) << 32 | other->generation());
        } else {
            const auto at = order_->find(other);
            // A sprite missing from the map, one no longer among the engine's sprites, adds -2,
            // kept apart from -1 for none.
            add(at == order_->end() ? std::int64_t(-2) : at->second);
        }
    }
    // Names referred sprites by their place in this creation order instead of their slot.
    void nameByOrder(const std::unordered_map<const TSprite *, std::int64_t> *order)
    {
        order_ = order;
    }
    void add(std::int64_t v) { add(std::uint64_t(v)); }
    // A class: the hash of its name, computed once per class. The game's placed objects were
    // named without their namespace when the replays kept so far were recorded: their hashes
    // must not change with it.
    void add(const std::type_info &type)
    {
        // Cached per type for the life of the process; type_info::name is implementation-defined,
        // so the trimming below applies only where a name starts with that prefix and ends with
        // 'E'.
        static std::unordered_map<std::type_index, std::uint64_t> names;
        auto [at, fresh] = names.try_emplace(std::type_index(type), 0);
        if (fresh) {
            std::string_view name = type.name();
            constexpr std::string_view game = "N3zk3";
            if (name.starts_with(game) && name.ends_with('E'))
                name = name.substr(game.size(), name.size() - game.size() - 1);
            std::uint64_t f = 0xcbf29ce484222325ull; // FNV-1a
            for (const char c : name)
                f = (f ^ std::uint8_t(c)) * 0x100000001b3ull;
            at->second = f;
        }
        add(at->second);
    }
    std::uint64_t value() const { return h_ ^ (h_ >> 29); }

private:
    std::uint64_t h_ = 0x5a4b3352u; // "ZK3R"
    const std::unordered_map<const TSprite *, std::int64_t> *order_ = nullptr;
};

void addPlayer(Hasher &h, const Tplayer &p)
{
    for (int v : {p.mana, p.life, p.shield, p.flamesInFlight, p.lowPower, p.ammo, p.reloadTime,
                  p.castTime, p.clock, p.lastShot, p.hurtTime})
        h.add(v);
    for (bool v : {p.ghostActive, p.sliding, p.shielded, p.slideSoundOn, p.flameSoundOn, p.inWater,
                   p.wasInWater})
        h.add(v);
    for (std::uint8_t w : p.weapons)
        h.add(int(w));
    h.add(p.thrust);
    h.add(p.vx);
    h.add(p.vy);
    // A player without a key source adds -1 in place of its key bits.
    h.add(p.keys ? int(p.keys->states().bits) : -1);
    h.add(p.stats.mana);
    h.add(p.stats.life);
    h.add(p.stats.resist);
    h.add(p.stats.speed);
}

// The fields a rotating sprite's class adds; the commonest classes first, each ends the search.
void addRotating(Hasher &h, const TImageSpriteEx &e)
{
    h.add(e.angle);
    h.add(e.alpha);
    // The branches are tried in order and the first match ends the chain, so a sprite that would
    // match two of these classes hashes only the earlier one's fields.
    if (const auto *m = spriteAs<Tbod>(&e)) {
        for (int v : {m->age, m->lifetime, m->fall, m->spinRate})
            h.add(v);
        h.add(m->vx);
        h.add(m->vy);
    } else if (const auto *a = spriteAs<Tstrela>(&e)) {
        h.add(a->age);
        h.add(a->vx);
        h.add(a->vy);
        h.add(a->damage);
        h.add(a->wet);
        h.add(a->owner());
        // Reached only for sprites that also matched Tstrela; these fields follow the shot's.
        if (const auto *f = spriteAs<Tplamen>(&e)) {
            h.add(f->heading);
            h.add(f->reflected);
        }
    } else if (const auto *p = spriteAs<Tplayer>(&e)) {
        addPlayer(h, *p);
    } else if (const auto *o = spriteAs<Tstaticsprite>(&e)) {
        h.add(o->live);
        h.add(o->supported);
        h.add(o->destroyed);
    } else if (const auto *g = spriteAs<Tghost>(&e)) {
        h.add(g->remaining);
        h.add(g->duration);
        h.add(g->owner.get());
    } else if (const auto *d = spriteAs<Tdorazacka>(&e)) {
        h.add(d->vx);
        h.add(d->vy);
        h.add(d->energy);
        h.add(d->fullEnergy);
        h.add(d->target.get());
    } else if (const auto *t = spriteAs<Tstit>(&e)) {
        h.add(t->strength);
        h.add(t->owner.get());
    }
}

void addSprite(Hasher &h, const TSprite &s)
{
    // The class goes first, so sprites of different classes with equal fields still hash apart.
    h.add(typeid(s));
    h.add(s.x());
    h.add(s.y());
    h.add(s.width());
    h.add(s.height());
    h.add(s.z());
    h.add(s.dead());
    h.add(s.collides);
    h.add(s.moves);
    h.add(s.visible);
    if (const auto *i = dynamic_cast<const TImageSprite *>(&s)) {
        h.add(i->image);
        h.add(i->frame);
        h.add(i->frameSpeed);
        h.add(i->frameCount);
        h.add(i->frameStart);
        if (const auto *e = dynamic_cast<const TImageSpriteEx *>(i))
            addRotating(h, *e);
    } else if (const auto *b = dynamic_cast<const TBackgroundSprite *>(&s)) {
        h.add(b->image);
    } else if (const auto *f = spriteAs<Tfunct>(&s)) {
        // Only sprites that are neither image nor background sprites get here.
        h.add(f->spin);
        h.add(f->lastAttack);
        h.add(f->finished);
        h.add(f->active);
    }
}

} // namespace

std::uint64_t matchStateHash(const GameState &gs, SpriteNames names)
{
    Hasher h;
    std::unordered_map<const TSprite *, std::int64_t> order;
    if (names == SpriteNames::byCreationOrder) {
        // Indices follow the engine's iteration order; the first sprite gets 0 because the size is
        // read before the insertion, and a pointer seen twice keeps its first index.
        order.reserve(gs.engine.sprites().size());
        for (const TSprite *s : gs.engine.sprites())
            order.emplace(s, std::int64_t(order.size()));
        h.nameByOrder(&order);
    }
    h.add(gs.totalTime);
    h.add(gs.timeDivisor);
    h.add(gs.lastMoveCount);
    h.add(gs.bulletStart);
    h.add(gs.bulletActive);
    h.add(gs.matchOver);
    // The generator's position: a copy draws the number the match would draw next.
    std::mt19937 next = gs.rng;
    // Drawing from the copy leaves gs.rng untouched, so taking a hash never changes the match's
    // course.
    h.add(std::uint64_t(next()));
    h.add(gs.engine.spriteCount());
    for (const TSprite *s : gs.engine.sprites())
        addSprite(h, *s);
    return h.value();
}
