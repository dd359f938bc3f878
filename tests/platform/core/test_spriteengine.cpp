/*
 * Checks the sprite engine through Probe sprites, which log each move, hit, draw and destruction
 * into a shared Log. Each test drains that log with take() and compares it to an expected
 * sequence. Every SpriteWorld test owns a 100 by 100 engine and makes its sprites only through
 * engine.create. Test code is set as std::function members, so it runs inside the engine's own
 * passes. The tests cover strict overlap of truncated rectangles, which sprites are found and
 * drawn off the surface, the order of advance, purge and clear, references to freed sprites, z
 * layering of the draw list, and the values each class starts with.
 */
#include "platform/core/error.h"
#include "platform/core/spriteengine.h"

#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// What happened in a world, in order: "move A", "hit A>B", "draw A", "free A".
using Log = std::vector<std::string>;

// A sprite of any of the engine's classes that records its hooks and runs test code in them.
template <class Base> class Probe : public Base
{
public:
    // Passes the engine on to the wrapped class, then copies rect into position and size; tests
    // that need fractional positions call setX and setY themselves after construction.
    Probe(TSpriteEngine &engine, Log &log, std::string name, QRect rect)
        : Base(engine), log(log), name(std::move(name))
    {
        this->setX(rect.x());
        this->setY(rect.y());
        this->setWidth(rect.width());
        this->setHeight(rect.height());
    }
    // Logging in the destructor lets a test see exactly when and in which order the engine frees
    // sprites, e.g. kills of B, A, C followed by purge log free C, free A, free B.
    ~Probe() override { log.push_back("free " + name); }

    void onHit(TSprite &other) override
    {
        // The hit is logged before the test's callback runs, so a callback that kills or creates
        // sprites cannot change what was already recorded for this hit.
        log.push_back("hit " + name + ">" + nameOf(other));
        if (hit)
            hit(other);
    }
    void onDraw(QPainter &canvas) override
    {
        log.push_back("draw " + name);
        // The base drawing still runs, so the probe changes only the log, not what the class
        // paints.
        Base::onDraw(canvas);
    }
    void onMove(int moveCount) override
    {
        // Logged on every call the engine makes, so a test also sees moves of sprites that were
        // killed earlier in the same pass.
        log.push_back("move " + name);
        if (move)
            move(moveCount);
    }

    // Tries each probe instantiation in turn; a sprite of any other class, such as a bare
    // engine.create<TSprite>() or a background, gives "?".
    static std::string nameOf(TSprite &s)
    {
        if (auto *p = dynamic_cast<Probe<TSprite> *>(&s))
            return p->name;
        if (auto *p = dynamic_cast<Probe<TImageSpriteEx> *>(&s))
            return p->name;
        if (auto *p = dynamic_cast<Probe<TImageSprite> *>(&s))
            return p->name;
        return "?";
    }

    Log &log;
    std::string name;
    // Empty by default; onHit and onMove test them before calling, so a probe without test code
    // only logs.
    std::function<void(TSprite &)> hit;
    std::function<void(int)> move;
};

using Plain = Probe<TSprite>;
using Rotating = Probe<TImageSpriteEx>;

class SpriteWorld : public testing::Test
{
protected:
    // Defaults to the rotating class, which is found anywhere; tests ask for Plain when the
    // surface bounds must matter.
    template <class T = Rotating> T *make(const std::string &name, QRect rect)
    {
        return engine.create<T>(log, name, rect);
    }
    // Returns everything logged so far and leaves the log empty, so each expectation covers only
    // events since the previous take.
    Log take() { return std::exchange(log, {}); }

    Log log;
    // The 100 by 100 surface that the off-surface cases are measured against.
    TSpriteEngine engine{QSize(100, 100)};
};

} // namespace

TEST_F(SpriteWorld, OverlapIsStrictOnTruncatedRectangles)
{
    // Each case expects the count S->collide() reports: shared edges and corners give 0, and a
    // fractional x is cut toward zero first, so x -0.5 occupies column 0 and meets a sprite at 0
    // but not one at -1.
    const struct
    {
        const char *what;
        QRectF s, t; // x, y as doubles; width and height whole
        int expected;
    } cases[] = {
        {"shared vertical edge", {0, 0, 10, 10}, {10, 0, 10, 10}, 0},
        {"shared horizontal edge", {0, 0, 10, 10}, {0, 10, 10, 10}, 0},
        {"shared corner", {0, 0, 10, 10}, {10, 10, 10, 10}, 0},
        {"one pixel", {0, 0, 10, 10}, {9, 9, 10, 10}, 1},
        {"contained", {0, 0, 10, 10}, {3, 3, 2, 2}, 1},
        {"x -0.5 starts at column 0", {-0.5, 0, 1, 1}, {-1, 0, 1, 1}, 0},
        {"x -0.5 reaches column 0", {-0.5, 0, 1, 1}, {0, 0, 1, 1}, 1},
        {"x 9.9 is column 9", {9.9, 0, 1, 1}, {10, 0, 5, 5}, 0},
        {"zero size inside", {5, 5, 0, 0}, {0, 0, 10, 10}, 1},
        {"zero size on left edge", {0, 5, 0, 0}, {0, 0, 10, 10}, 0},
        {"zero size on right edge", {10, 5, 0, 0}, {0, 0, 10, 10}, 0},
        {"zero size on corner", {10, 10, 0, 0}, {0, 0, 10, 10}, 0},
        {"rectangle around zero size", {0, 0, 10, 10}, {5, 5, 0, 0}, 1},
        {"two points at one place", {5, 5, 0, 0}, {5, 5, 0, 0}, 0},
        {"off the surface", {-50, -50, 10, 10}, {-45, -45, 10, 10}, 1},
    };
    for (const auto &c : cases) {
        auto *s = make("S", QRect());
        s->setX(c.s.x());
        s->setY(c.s.y());
        // Sizes are whole numbers in the engine, so the table's double width and height are
        // converted.
        s->setWidth(int(c.s.width()));
        s->setHeight(int(c.s.height()));
        auto *t = make("T", QRect());
        t->setX(c.t.x());
        t->setY(c.t.y());
        t->setWidth(int(c.t.width()));
        t->setHeight(int(c.t.height()));
        EXPECT_EQ(s->collide(), c.expected) << c.what;
        // Clearing after each case keeps earlier sprites out of the next count.
        engine.clear();
    }
    auto *s = make("S", QRect());
    // Truncation is toward zero, not flooring: -0.5 becomes 0 and -1.5 becomes -1, as the corner
    // of the bounds rectangle shows.
    s->setX(-0.5);
    s->setY(-1.5);
    EXPECT_EQ(s->boundsRect().topLeft(), QPoint(0, -1));
}

TEST_F(SpriteWorld, OnlyRotatingSpritesAreFoundOffTheSurface)
{
    // The searcher lies wherever it needs to; only the kind and place of the found one matter.
    const struct
    {
        const char *what;
        bool rotating;
        QRect t;
        // A plain target counts only while it strictly overlaps the 100 by 100 surface; a rotating
        // one counts wherever it lies.
        int expected;
    } cases[] = {
        {"plain off the surface", false, {-20, -20, 10, 10}, 0},
        {"plain half on the surface", false, {95, 95, 10, 10}, 1},
        {"plain touching the surface edge from outside", false, {100, 40, 10, 10}, 0},
        {"plain point inside the surface", false, {50, 50, 0, 0}, 1},
        {"plain point on the surface corner", false, {0, 0, 0, 0}, 0},
        {"rotating off the surface", true, {-20, -20, 10, 10}, 1},
        {"rotating far off the surface", true, {500, 500, 10, 10}, 1},
    };
    for (const auto &c : cases) {
        // The searcher is the target's rectangle grown by 2 on every side, so it overlaps T
        // whenever T is considered at all.
        auto *s = make("S", c.t.adjusted(-2, -2, 2, 2));
        TSprite *t = c.rotating ? static_cast<TSprite *>(make("T", c.t))
                                : static_cast<TSprite *>(make<Plain>("T", c.t));
        t->visible = false; // invisible sprites are found all the same
        EXPECT_EQ(s->collide(), c.expected) << c.what;
        engine.clear();
    }
}

TEST_F(SpriteWorld, CollisionPassSkipsItselfAndNonCollidingAndNeverStopsEarly)
{
    auto *s = make("S", {0, 0, 50, 50});
    make("A", {10, 10, 5, 5});
    auto *b = make("B", {20, 20, 5, 5});
    make("C", {30, 30, 5, 5});
    make("far", {80, 80, 5, 5});
    // B lies inside S but has collides cleared, so it is never reported, leaving A and C as the
    // two hits.
    b->collides = false;
    // S kills itself at the first hit and still hears of every further overlap.
    s->hit = [&](TSprite &other) {
        s->kill();
        other.kill();
    };
    // Drops the log of the creations so that only the hits are compared.
    take();
    EXPECT_EQ(s->collide(), 2);
    EXPECT_EQ(take(), (Log{"hit S>A", "hit S>C"}));
    // Now dead, S looks for nothing; the dead A and C are still found by others until purge.
    EXPECT_EQ(s->collide(), 0);
    auto *d = make("D", {0, 0, 40, 40});
    // D covers S, A and C; killed sprites still count while they wait in the dead list, and B is
    // still skipped.
    EXPECT_EQ(d->collide(), 3);
    EXPECT_EQ(take(), (Log{"hit D>S", "hit D>A", "hit D>C"}));
    engine.purge();
    // After purge only D, B and far remain: B does not collide and far lies outside D, so nothing
    // is found.
    EXPECT_EQ(d->collide(), 0);
    EXPECT_EQ(engine.spriteCount(), 3);
}

TEST_F(SpriteWorld, SpriteKilledByAnEarlierHookStillMovesButIsNotDrawn)
{
    auto *a = make("A", {10, 10, 10, 10});
    auto *b = make("B", {15, 15, 10, 10});
    // A's move runs its search, and its hit kills B before B's own move comes up in the same
    // advance.
    a->move = [&](int) { a->collide(); };
    a->hit = [&](TSprite &other) { other.kill(); };
    int bFound = -1;
    // B is already dead when it moves, so its search finds nothing.
    b->move = [&](int) { bFound = b->collide(); };
    take();
    engine.advance(16);
    EXPECT_EQ(take(), (Log{"move A", "hit A>B", "move B"}));
    EXPECT_EQ(bFound, 0);
    EXPECT_TRUE(b->dead());
    engine.purge();
    EXPECT_EQ(take(), (Log{"free B"}));
    engine.render();
    // Only A is drawn, since B was freed by the purge.
    EXPECT_EQ(take(), (Log{"draw A"}));
    EXPECT_EQ(engine.spriteCount(), 1);
    EXPECT_EQ(engine.drawCount(), 1);
}

TEST_F(SpriteWorld, AdvanceTakesItsLengthOnceAndMovesTheDead)
{
    auto *a = make("A", {});
    auto *b = make("B", {});
    auto *still = make("still", {});
    // still has moves cleared and never appears in the log, while the killed B keeps moving until
    // it is purged.
    still->moves = false;
    b->kill();
    int made = 0;
    a->move = [&](int moveCount) {
        // Every hook receives the length given to advance, here 7.
        EXPECT_EQ(moveCount, 7);
        // Only the first move creates a sprite; new is not moved in the pass that made it, only in
        // the next one, which ends with move new.
        if (made++ == 0)
            make("new", {});
    };
    take();
    engine.advance(7);
    EXPECT_EQ(take(), (Log{"move A", "move B"}));
    engine.advance(7);
    EXPECT_EQ(take(), (Log{"move A", "move B", "move new"}));
    // A, B, still and new: nothing was purged, so the killed B still counts.
    EXPECT_EQ(engine.spriteCount(), 4);
}

TEST_F(SpriteWorld, PurgeFreesTheLastKilledFirstAndOnlyOnce)
{
    auto *a = make("A", {});
    auto *b = make("B", {});
    auto *c = make("C", {});
    make("D", {});
    b->kill();
    a->kill();
    c->kill();
    // A is listed once in the dead list, which holds 3 entries for three distinct sprites.
    a->kill(); // a second kill changes nothing
    EXPECT_EQ(engine.deadList().size(), 3u);
    take();
    engine.purge();
    // Freed in reverse kill order: kills of B, A, C free C, A, B.
    EXPECT_EQ(take(), (Log{"free C", "free A", "free B"}));
    ASSERT_EQ(engine.sprites().size(), 1u);
    EXPECT_EQ(engine.drawList().size(), 1u);
    EXPECT_TRUE(engine.deadList().empty());
    // The dead list was emptied by the first purge, so the second frees nothing.
    engine.purge();
    EXPECT_TRUE(take().empty());
}

TEST_F(SpriteWorld, ReferencesForgetFreedSpritesEvenWhenTheirPlaceIsReused)
{
    auto *a = make("A", {});
    SpriteRef<Rotating> ref = a;
    // A base-typed SpriteRef made from the same sprite forgets it together with the derived one.
    SpriteRef<TSprite> plain = a;
    SpriteRef<Rotating> none;
    EXPECT_EQ(ref.get(), a);
    EXPECT_EQ(none.get(), nullptr);

    a->kill(); // killed but not yet freed: still there
    // A kill alone does not clear references; only the purge that frees the sprite does.
    EXPECT_EQ(ref.get(), a);
    engine.purge();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(plain.get(), nullptr);

    // New sprites take the freed slot, and often the freed memory too; neither is taken for A.
    std::vector<Rotating *> later;
    for (int i = 0; i < 50; ++i)
        later.push_back(make("N" + std::to_string(i), {}));
    EXPECT_EQ(ref.get(), nullptr);
    // References to sprites made after the free still resolve to their own sprite.
    SpriteRef<Rotating> toLater = later.front();
    EXPECT_EQ(toLater.get(), later.front());

    // clear frees every sprite, so references to live sprites become null too.
    engine.clear();
    EXPECT_EQ(toLater.get(), nullptr);
}

TEST_F(SpriteWorld, HooksMayCreateKillPurgeAndClearSafely)
{
    auto *a = make("A", {10, 10, 10, 10});
    make("B", {12, 12, 10, 10});
    // Inside a pass purge and clear only mark: nothing is freed under a running hook.
    a->move = [&](int) {
        a->collide();
        engine.purge();
        engine.clear();
        // Made after the clear inside this move, so the pending clear does not take it.
        make("late", {});
    };
    a->hit = [&](TSprite &other) {
        other.kill();
        // spark is made during the hit, before the clear, so the later purge frees it along with A
        // and B.
        make("spark", {});
    };
    take();
    engine.advance(1);
    EXPECT_EQ(take(), (Log{"move A", "hit A>B", "move B"}));
    // A, B, spark and late all remain: nothing was freed while the pass ran.
    EXPECT_EQ(engine.spriteCount(), 4);
    engine.purge();
    EXPECT_EQ(engine.spriteCount(), 1); // "late" was made after the clear
    EXPECT_EQ(Plain::nameOf(*engine.sprites().front()), "late");
    take();
    engine.clear();
    // Outside a pass clear frees at once, so the destruction is logged immediately.
    EXPECT_EQ(take(), (Log{"free late"}));
    EXPECT_EQ(engine.spriteCount(), 0);
    EXPECT_TRUE(engine.drawList().empty());
}

TEST_F(SpriteWorld, EqualZDrawsTheLastLayeredBeneath)
{
    auto *a = make("A", {1, 1, 5, 5});
    auto *b = make("B", {1, 1, 5, 5});
    auto *c = make("C", {1, 1, 5, 5});
    auto *d = make("D", {1, 1, 5, 5});
    auto *e = make("E", {1, 1, 5, 5});
    // New sprites enter layer 0 beneath the earlier ones.
    take();
    engine.render();
    // All at z 0, so drawing runs from the last made to the first.
    EXPECT_EQ(take(), (Log{"draw E", "draw D", "draw C", "draw B", "draw A"}));
    // Entering a layer also places the sprite beneath those already there: A, then B, then E enter
    // z 2, so E is drawn first in it and A last, between C at -2 and D at 20.
    a->setZ(2);
    b->setZ(2);
    c->setZ(-2);
    d->setZ(20);
    e->setZ(2);
    a->setZ(2); // same layer: stays where it is
    engine.render();
    EXPECT_EQ(take(), (Log{"draw C", "draw E", "draw B", "draw A", "draw D"}));
    EXPECT_EQ(engine.drawCount(), 5);
}

// Layering is settled in one go when the list is read; it must come out as if every sprite had
// been put in its place at once.
TEST(DrawList, KeepsTheOrderOfLayeringOneAtATime)
{
    // Forty seeded runs of 300 random steps compare the engine's draw list with a model kept in
    // order at every change.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        TSpriteEngine engine(QSize(50, 50));
        std::vector<TSprite *> model; // put in place at every change
        // Inserts s before the first sprite with an equal or higher z, so it goes beneath its own
        // layer and above every lower one.
        auto layer = [&model](TSprite *s) {
            model.insert(std::find_if(model.begin(), model.end(),
                                      [s](const TSprite *o) { return o->z() >= s->z(); }),
                         s);
        };
        for (int step = 0; step < 300; ++step) {
            const unsigned what = random() % 10;
            if (what < 4 || model.empty()) {
                TSprite *s = engine.create<TSprite>();
                layer(s);
                if (random() % 2)
                    s->setZ(int(random() % 5) - 2); // before it is listed, as in a constructor
                // A sprite whose z stayed 0 is already in its place in the model.
                if (s->z() != 0) {
                    std::erase(model, s);
                    layer(s);
                }
            } else if (what < 7) {
                TSprite *s = model[random() % model.size()];
                const int z = int(random() % 5) - 2;
                // A repeated z is skipped in the model because the engine leaves the sprite where
                // it is.
                if (z != s->z()) {
                    std::erase(model, s);
                    s->setZ(z);
                    layer(s);
                }
            } else if (what < 9) {
                TSprite *s = model[random() % model.size()];
                std::erase(model, s);
                // Killed sprites leave the model at once; the engine's list is compared only after
                // a purge, which drops them.
                s->kill();
                if (random() % 2)
                    engine.purge();
            } else {
                engine.purge();
                ASSERT_EQ(engine.drawList(), model) << "seed " << seed << " step " << step;
            }
        }
        engine.purge();
        ASSERT_EQ(engine.drawList(), model) << "seed " << seed;
    }
}

TEST_F(SpriteWorld, RenderSkipsInvisibleAndPlainSpritesOffTheSurface)
{
    // plainOn overlaps the surface's corner, while plainOff only touches the right edge from
    // outside and is skipped.
    make<Plain>("plainOn", {90, 90, 20, 20});
    make<Plain>("plainOff", {100, 0, 10, 10});
    make<Plain>("pointIn", {50, 50, 0, 0});
    make("rotatingOff", {-300, -300, 10, 10});
    make<Plain>("hidden", {10, 10, 10, 10})->visible = false;
    auto *background = engine.create<TBackgroundSprite>();
    background->tiled = true;
    background->setX(5000); // a tiled background always counts, even without a picture
    take();
    engine.render();
    // The background is drawn but not logged, since it is not a probe; the probes are drawn last
    // made first.
    EXPECT_EQ(take(), (Log{"draw rotatingOff", "draw pointIn", "draw plainOn"}));
    // Four drawn: three probes and the tiled background.
    EXPECT_EQ(engine.drawCount(), 4);
    background->tiled = false;
    engine.render();
    // Untiled and far outside, the background no longer counts.
    EXPECT_EQ(engine.drawCount(), 3);
}

TEST_F(SpriteWorld, ClassesHaveTheirCreationValues)
{
    auto *ex = engine.create<TImageSpriteEx>();
    auto *plain = engine.create<TImageSprite>();
    auto *background = engine.create<TBackgroundSprite>();
    auto *base = engine.create<TSprite>();
    // TImageSpriteEx is a TImageSprite, TImageSprite is not the extended class, and the background
    // is no TImageSprite at all.
    EXPECT_NE(dynamic_cast<TImageSprite *>(static_cast<TSprite *>(ex)), nullptr);
    EXPECT_EQ(dynamic_cast<TImageSpriteEx *>(static_cast<TSprite *>(plain)), nullptr);
    EXPECT_EQ(dynamic_cast<TImageSprite *>(static_cast<TSprite *>(background)), nullptr);
    for (TSprite *s : {static_cast<TSprite *>(ex), static_cast<TSprite *>(plain), base}) {
        EXPECT_FALSE(s->dead());
        EXPECT_TRUE(s->collides);
        EXPECT_TRUE(s->moves);
        EXPECT_TRUE(s->visible);
        EXPECT_EQ(s->x(), 0);
        EXPECT_EQ(s->y(), 0);
        EXPECT_EQ(s->z(), 0);
        EXPECT_EQ(s->width(), 0);
        EXPECT_EQ(s->height(), 0);
        EXPECT_EQ(&s->engine(), &engine);
    }
    // Only the background starts without collision.
    EXPECT_FALSE(background->collides);
    EXPECT_EQ(ex->image, nullptr);
    EXPECT_EQ(ex->frame, 0);
    EXPECT_EQ(ex->frameSpeed, 0);
    EXPECT_EQ(ex->frameCount, 0);
    EXPECT_EQ(ex->frameStart, 0);
    EXPECT_FALSE(ex->frameLoop);
    EXPECT_FALSE(ex->tiled);
    EXPECT_TRUE(ex->transparent);
    EXPECT_EQ(ex->angle, 0);
    EXPECT_EQ(ex->alpha, 255);
    EXPECT_EQ(engine.spriteCount(), 4);
}

TEST_F(SpriteWorld, AnimationStepWrapsOrStops)
{
    auto *looped = engine.create<TImageSprite>();
    looped->frameSpeed = 0.25;
    looped->frameCount = 3;
    looped->frameLoop = true;
    auto *once = engine.create<TImageSprite>();
    once->frameSpeed = 0.25;
    once->frameCount = 3;
    auto *idle = engine.create<TImageSprite>();
    // A frameSpeed of 0.25 per unit of advance: 10 units give 2.5 frames.
    engine.advance(10); // 2.5 frames
    EXPECT_DOUBLE_EQ(looped->frame, 2.5);
    EXPECT_DOUBLE_EQ(once->frame, 2.5);
    engine.advance(4);
    // The looped sprite wraps past frameCount: 2.5 + 1 = 3.5, less 3, gives 0.5.
    EXPECT_DOUBLE_EQ(looped->frame, 0.5);
    // Without looping the frame stops at 2, the last of 0 to 2, and frameSpeed drops to 0 so it
    // stays there.
    EXPECT_DOUBLE_EQ(once->frame, 2);
    EXPECT_EQ(once->frameSpeed, 0);
    EXPECT_EQ(idle->frame, 0);
}

namespace {

class Failing : public TImageSpriteEx
{
public:
    explicit Failing(TSpriteEngine &engine) : TImageSpriteEx(engine)
    {
        // Changing z before throwing makes the test also check that a failed creation leaves the
        // draw list as it was.
        setZ(5);
        throw Error(QStringLiteral("Image 'x' not found"));
    }
};

} // namespace

TEST_F(SpriteWorld, SpritesComeOnlyFromTheEngineAndAFailedOneLeavesNoTrace)
{
    // A sprite built outside engine.create throws.
    EXPECT_THROW(TSprite stray(engine), Error);
    make("A", {});
    EXPECT_THROW(engine.create<Failing>(), Error);
    EXPECT_EQ(engine.spriteCount(), 1);
    EXPECT_EQ(engine.drawList().size(), 1u);
    auto *b = make("B", {});
    // A failing creation inside a running move hook must also leave both counts unchanged.
    b->move = [&](int) { EXPECT_THROW(engine.create<Failing>(), Error); };
    engine.advance(1);
    EXPECT_EQ(engine.spriteCount(), 2);
    EXPECT_EQ(engine.drawList().size(), 2u);
}
