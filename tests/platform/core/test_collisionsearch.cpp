// The grid's collision search against the plain scan of every pair: the same worlds, driven by
// the same random choices, must see the same hits in the same order from every collide(), while
// hooks move, resize, make and kill sprites in the middle of the passes.
#include "platform/core/error.h"
#include "platform/core/spriteengine.h"

#include <QPainter>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Tagged
{
    virtual ~Tagged() = default;
    long long id = 0;
};

long long idOf(TSprite &s)
{
    auto *t = dynamic_cast<Tagged *>(&s);
    return t ? t->id : -1;
}

// One world and the random choices that drive it. Two worlds built from the same seed take the
// same course as long as their collision passes report the same sprites in the same order; the
// log of every hook and every count shows where they part.
class World
{
public:
    struct Shape
    {
        QSize surface;
        int sprites;
        int ticks;
        int spread;                   // how far beyond the surface sprites are placed
        int maxSize;                  // of the common small sprites
        std::uint64_t madeBefore = 0; // sprites the engine has made before the world, as if
    };

    World(unsigned seed, Shape shape, bool reference)
        : random(seed), shape(shape), reference(reference), engine(shape.surface)
    {
        if (reference)
            engine.setCollisionSearch(CollisionSearch::allPairs);
        engine.skipSerials(shape.madeBefore);
    }

    void run()
    {
        for (int i = 0; i < shape.sprites; ++i)
            make();
        for (int tick = 0; tick < shape.ticks; ++tick) {
            log.push_back(-1000 - tick);
            engine.advance(1);
            // Passes from outside any other pass too.
            for (int i = chance(3); i > 0 && !engine.sprites().empty(); --i) {
                TSprite *s = pick();
                log.push_back(-2000 - idOf(*s));
                log.push_back(s->collide());
            }
            if (chance(3) == 0)
                engine.purge();
            if (chance(60) == 0) {
                engine.purge();
                engine.clear();
                for (int i = 0; i < shape.sprites / 2; ++i)
                    make();
            }
        }
    }

    unsigned chance(unsigned n) { return unsigned(random() % n); }
    TSprite *pick()
    {
        const auto &all = engine.sprites();
        return all[chance(unsigned(all.size()))];
    }

    double coordinate(int extent)
    {
        switch (chance(24)) {
        case 0: {
            const double far[] = {1e10,
                                  -1e10,
                                  3e9,
                                  -3e9,
                                  2147483647.5,
                                  -2147483648.9,
                                  2147483000.0,
                                  -2147483000.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
            return far[chance(std::size(far))];
        }
        case 1:
        case 2: // on and beside the edges of the grid's cells
            return double(int(chance(40)) - 8) * 64 + int(chance(3)) - 1;
        case 3: // just left of zero: truncated toward it
            return -double(chance(1000)) / 1000.0;
        default:
            return -shape.spread +
                   double(random() % 100000) / 100000.0 * (extent + 2.0 * shape.spread);
        }
    }

    int size(int extent)
    {
        switch (chance(16)) {
        case 0:
        case 1:
            return 0;
        case 2:
            return -int(chance(80));
        case 3:
            return int(chance(unsigned(2 * extent + 2))); // up to twice the surface
        case 4:
            return 2000000000 - int(chance(3));
        default:
            return 1 + int(chance(unsigned(shape.maxSize)));
        }
    }

    int width() const { return std::max(shape.surface.width(), 1); }
    int height() const { return std::max(shape.surface.height(), 1); }

    void place(TSprite &s)
    {
        switch (chance(5)) {
        case 0:
            s.setX(coordinate(width()));
            break;
        case 1:
            s.setY(coordinate(height()));
            break;
        case 2:
            s.moveBy(double(int(chance(129)) - 64) / 2, double(int(chance(129)) - 64) / 2);
            break;
        default:
            s.setPosition(coordinate(width()), coordinate(height()));
        }
    }

    void resize(TSprite &s)
    {
        switch (chance(3)) {
        case 0:
            s.setWidth(size(width()));
            break;
        case 1:
            s.setHeight(size(height()));
            break;
        default:
            s.setSize(size(width()), size(height()));
        }
    }

    TSprite *make();

    // What a hook may do to the world: the heart of the test.
    void act(TSprite &self, TSprite *other)
    {
        const int actions = int(chance(3));
        for (int i = 0; i < actions && !engine.sprites().empty(); ++i) {
            const unsigned roll = chance(1000);
            TSprite *target = chance(4) == 0 ? &self : (other && chance(2) ? other : pick());
            if (roll < 250) {
                place(*target);
            } else if (roll < 350) {
                resize(*target);
            } else if (roll < 420) {
                if (TSprite *made = make())
                    log.push_back(-3000 - idOf(*made));
            } else if (roll < 500) {
                target->kill();
            } else if (roll < 580) {
                target->collides = !target->collides;
            } else if (roll < 620 && depth < 3) {
                // A pass inside a pass.
                ++depth;
                log.push_back(-4000 - idOf(*target));
                log.push_back(target->collide());
                --depth;
            } else if (roll < 630) {
                makeFailing();
            } else if (roll < 635) {
                const QSize sizes[] = {QSize(), shape.surface, QSize(100, 70), QSize(2000, 30)};
                engine.setSurfaceSize(sizes[chance(std::size(sizes))]);
            } else if (roll < 650) {
                // Only the world under test changes its way of searching, in the middle of
                // passes; the reference keeps the plain scan.
                if (!reference)
                    engine.setCollisionSearch(engine.collisionSearch() == CollisionSearch::grid
                                                  ? CollisionSearch::allPairs
                                                  : CollisionSearch::grid);
            } else if (roll < 652) {
                engine.clear(); // inside a pass: kills them all
            } else if (roll < 655) {
                engine.purge(); // inside a pass: nothing
            }
        }
    }

    void makeFailing();

    std::mt19937 random;
    Shape shape;
    bool reference;
    std::vector<long long> log;
    long long nextId = 0;
    int depth = 0;
    TSpriteEngine engine; // last: its sprites go before the rest of the world
};

template <class Base> class Thing : public Base, public Tagged
{
public:
    Thing(TSpriteEngine &engine, World &world) : Base(engine), world(world) { id = world.nextId++; }
    ~Thing() override
    {
        // Freed sprites may still look around while the others are there.
        if (world.chance(20) == 0 && !world.engine.sprites().empty()) {
            TSprite *s = world.pick();
            world.log.push_back(-5000 - idOf(*s));
            world.log.push_back(s->collide());
        }
    }
    void onHit(TSprite &other) override
    {
        world.log.push_back(id * 1000000 + idOf(other));
        if (world.chance(3) == 0)
            world.act(*this, &other);
    }
    void onMove(int) override
    {
        world.log.push_back(-6000 - id);
        if (world.chance(4) != 0)
            world.log.push_back(this->collide());
        if (world.chance(2) == 0)
            world.act(*this, nullptr);
        if (world.chance(3) == 0)
            world.place(*this);
    }
    void onDraw(QPainter &) override {}

    World &world;
};

// A sprite whose making fails after it has been placed.
class Failing : public Thing<TImageSpriteEx>
{
public:
    Failing(TSpriteEngine &engine, World &world) : Thing(engine, world)
    {
        world.place(*this);
        world.resize(*this);
        throw Error(QStringLiteral("Image 'x' not found"));
    }
};

TSprite *World::make()
{
    TSprite *s = nullptr;
    switch (chance(8)) {
    case 0:
        s = engine.create<Thing<TSprite>>(*this);
        break;
    case 1:
        s = engine.create<Thing<TImageSprite>>(*this);
        break;
    case 2:
        s = engine.create<Thing<TBackgroundSprite>>(*this);
        break;
    default:
        s = engine.create<Thing<TImageSpriteEx>>(*this);
    }
    s->setPosition(coordinate(width()), coordinate(height()));
    if (chance(3))
        s->setSize(1 + int(chance(unsigned(shape.maxSize))),
                   1 + int(chance(unsigned(shape.maxSize))));
    else
        resize(*s);
    s->collides = chance(10) != 0;
    s->visible = chance(4) != 0;
    return s;
}

void World::makeFailing()
{
    try {
        engine.create<Failing>(*this);
    } catch (const Error &) {
        log.push_back(-7000);
    }
}

// Runs the seeds in both worlds; reports the first seed whose logs part and where. Every other
// seed's grid tests its entries one at a time, the rest several at a time where the processor
// can.
void expectSameCourse(World::Shape shape, unsigned firstSeed, unsigned seeds)
{
    for (unsigned seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        World plain(seed, shape, true);
        plain.run();
        const bool wide = seed % 2 == 0;
        SpriteGrid::setWideScan(wide);
        World grid(seed, shape, false);
        grid.run();
        SpriteGrid::setWideScan(true);
        SCOPED_TRACE(wide ? "several entries at once" : "one entry at a time");
        const auto &a = plain.log, &b = grid.log;
        const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        ASSERT_TRUE(at.first == a.end() && at.second == b.end())
            << "seed " << seed << ": the logs part at entry " << (at.first - a.begin()) << " of "
            << a.size() << " (all pairs " << (at.first == a.end() ? 0 : *at.first) << ", grid "
            << (at.second == b.end() ? 0 : *at.second) << ")";
        // A world where nothing ever met would prove nothing.
        EXPECT_GT(a.size(), size_t(shape.ticks)) << "seed " << seed;
    }
}

} // namespace

TEST(CollisionSearch, SmallCrowdedWorldsSeeTheSameHitsInTheSameOrder)
{
    // A few cells, sprites of every kind and size crowded on and around them.
    expectSameCourse({QSize(200, 150), 25, 12, 150, 60}, 1, 3000);
}

TEST(CollisionSearch, WorldsWithoutASurfaceFindOnlyRotatingSprites)
{
    expectSameCourse({QSize(), 20, 10, 300, 80}, 5001, 500);
}

TEST(CollisionSearch, AnEngineThatHasMadeTooManyForTheGridStillFindsTheSame)
{
    // The grid keys sprites by creation order in a limited number of bits; the limit is crossed
    // while the world is being made.
    expectSameCourse({QSize(200, 150), 25, 12, 150, 60, SpriteGrid::maxSerial - 12}, 20001, 200);
}

TEST(CollisionSearch, LargeWorldsOfSmallSpritesSeeTheSameHits)
{
    // Many cells, sprites crossing their edges, some far beyond the grid.
    expectSameCourse({QSize(1024, 768), 300, 8, 300, 70}, 9001, 40);
}

namespace {

struct Named : TImageSpriteEx
{
    Named(TSpriteEngine &engine, std::string name, QRect r, std::vector<std::string> &hits)
        : TImageSpriteEx(engine), name(std::move(name)), hits(hits)
    {
        setPosition(r.x(), r.y());
        setSize(r.width(), r.height());
    }
    void onHit(TSprite &other) override
    {
        auto *named = dynamic_cast<Named *>(&other);
        hits.push_back(named ? named->name : "?");
        if (hit)
            hit();
        hit = nullptr;
    }
    std::string name;
    std::vector<std::string> &hits;
    std::function<void()> hit;
};

} // namespace

TEST(CollisionSearch, WhatAHookChangesDecidesWhatThePassStillFinds)
{
    // S (0, 0, 10, 10) finds A first, and A's hit changes the world; B lies far away and C
    // overlaps S. The pass reports what overlaps S's rectangle, as it was when the pass began,
    // at the moment each sprite's turn comes.
    struct Case
    {
        const char *what;
        std::function<void(Named &s, Named &b, Named &c, TSpriteEngine &)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"B moves in",
         [](Named &, Named &b, Named &, TSpriteEngine &) { b.setPosition(5, 0); },
         {"A", "B", "C"}},
        {"C moves away", [](Named &, Named &, Named &c, TSpriteEngine &) { c.setX(500); }, {"A"}},
        {"C moves to touch the edge",
         [](Named &, Named &, Named &c, TSpriteEngine &) { c.setPosition(10, 0); },
         {"A"}},
        {"C shrinks to a point inside",
         [](Named &, Named &, Named &c, TSpriteEngine &) { c.setSize(0, 0); },
         {"A", "C"}},
        {"C shrinks to a point on the corner",
         [](Named &, Named &, Named &c, TSpriteEngine &) {
             c.setPosition(0, 0);
             c.setSize(0, 0);
         },
         {"A"}},
        {"B grows over the whole world",
         [](Named &, Named &b, Named &, TSpriteEngine &) {
             b.setPosition(-1e6, -1e6);
             b.setSize(4000000, 4000000);
         },
         {"A", "B", "C"}},
        {"B jumps far off and back by a sub-pixel step",
         [](Named &, Named &b, Named &, TSpriteEngine &) {
             b.setPosition(3e9, 5);
             b.setPosition(5.5, 5.9);
         },
         {"A", "B", "C"}},
        {"S moves away",
         [](Named &s, Named &, Named &, TSpriteEngine &) { s.setX(150); },
         {"A", "C"}},
        {"C stops colliding",
         [](Named &, Named &, Named &c, TSpriteEngine &) { c.collides = false; },
         {"A"}},
        {"a new sprite on S",
         [](Named &, Named &, Named &c, TSpriteEngine &e) {
             e.create<Named>("N", QRect(0, 0, 10, 10), c.hits);
         },
         {"A", "C"}},
        {"the surface shrinks under the pass",
         [](Named &, Named &, Named &, TSpriteEngine &e) { e.setSurfaceSize(QSize(1, 1)); },
         {"A", "C"}},
    };
    for (CollisionSearch search : {CollisionSearch::grid, CollisionSearch::allPairs}) {
        for (const Case &c : cases) {
            const char *way = search == CollisionSearch::grid ? "grid: " : "all pairs: ";
            TSpriteEngine engine(QSize(300, 300));
            engine.setCollisionSearch(search);
            std::vector<std::string> hits;
            auto *s = engine.create<Named>("S", QRect(0, 0, 10, 10), hits);
            engine.create<Named>("A", QRect(5, 5, 10, 10), hits);
            auto *b = engine.create<Named>("B", QRect(200, 200, 10, 10), hits);
            auto *cc = engine.create<Named>("C", QRect(2, 2, 3, 3), hits);
            s->hit = [&] { c.change(*s, *b, *cc, engine); };
            EXPECT_EQ(s->collide(), int(c.expected.size())) << way << c.what;
            EXPECT_EQ(hits, c.expected) << way << c.what;
        }
    }
}

TEST(CollisionSearch, LargeAndFarSpritesAreFoundWhereverTheSearcherLies)
{
    // Sprites larger than many cells, and places beyond the grid or the int range, are found
    // exactly where they overlap.
    const struct
    {
        const char *what;
        QRectF s, t;
        int expected;
    } cases[] = {
        {"wall across the surface", {500, 300, 4, 4}, {-10, 290, 3000, 20}, 1},
        {"wall beside the searcher", {500, 300, 4, 4}, {-10, 304, 3000, 20}, 0},
        {"background-sized", {1000, 700, 0, 0}, {0, 0, 1024, 768}, 1},
        {"both far beyond the grid", {-90000, 70000, 10, 10}, {-89995, 70005, 1, 1}, 1},
        {"far beyond, apart", {-90000, 70000, 10, 10}, {-80000, 70000, 10, 10}, 0},
        {"at the end of the int range", {2147483600, 0, 40, 40}, {2147483630, 10, 2000, 5}, 1},
        {"out of the int range", {3e9, 0, 5, 5}, {-2147483648.0, 0, 5, 5}, 1},
        {"negative width inside", {0, 0, 50, 50}, {30, 10, -10, 5}, 1},
        {"negative width across the edge", {0, 0, 50, 50}, {55, 10, -10, 5}, 0},
        {"huge searcher", {-1e9, -1e9, 2000000000, 2000000000}, {600, 400, 2, 2}, 1},
    };
    for (CollisionSearch search : {CollisionSearch::grid, CollisionSearch::allPairs}) {
        for (const auto &c : cases) {
            TSpriteEngine engine(QSize(1024, 768));
            engine.setCollisionSearch(search);
            std::vector<std::string> hits;
            auto *s = engine.create<Named>("S", QRect(), hits);
            s->setPosition(c.s.x(), c.s.y());
            s->setSize(int(c.s.width()), int(c.s.height()));
            auto *t = engine.create<Named>("T", QRect(), hits);
            t->setPosition(c.t.x(), c.t.y());
            t->setSize(int(c.t.width()), int(c.t.height()));
            EXPECT_EQ(s->collide(), c.expected)
                << (search == CollisionSearch::grid ? "grid: " : "all pairs: ") << c.what;
        }
    }
}
