#pragma once

#include "platform/core/spritegrid.h"
#include "platform/core/sprites.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class BandedDrawing;

// How a collision pass finds the sprites it overlaps: by the engine's grid, or by testing every
// sprite of the engine, the plain way whose results the grid's must always equal (kept for tests
// and benchmarks).
enum class CollisionSearch { grid, allPairs };

// The sprite world of an engine as it was at one moment: a copy of every sprite (TSprite::clone)
// and the engine's lists and tables, so that a restore gives a world that takes exactly the same
// course as the one copied. The pictures are shared, not copied.
class SpriteWorldSnapshot
{
public:
    SpriteWorldSnapshot() = default;
    ~SpriteWorldSnapshot();
    SpriteWorldSnapshot(const SpriteWorldSnapshot &) = delete;
    SpriteWorldSnapshot &operator=(const SpriteWorldSnapshot &) = delete;

    int spriteCount() const { return int(sprites_.size()); }

private:
    friend class TSpriteEngine;
    std::vector<TSprite *> sprites_; // owned copies, in creation order
    // Places in sprites_.
    std::vector<std::uint32_t> drawList_, layered_, deadList_;
    std::vector<std::uint32_t> generations_, freeSlots_;
    std::uint64_t lastSerial_ = 0;
    std::uint64_t rectangleChanges_ = 0;
    bool byGrid_ = true;
    int drawCount_ = 0;
};

// The sprite world: owns its sprites, moves them, frees the killed ones and draws them into its
// back buffer, an ARGB32 premultiplied picture of the surface's size. Every hook runs on the
// user-interface thread; only the blending of the pictures a render has recorded is shared with
// a worker thread, each drawing its own rows, before render() returns.
class TSpriteEngine
{
public:
    explicit TSpriteEngine(QSize surfaceSize = QSize());
    ~TSpriteEngine();
    TSpriteEngine(const TSpriteEngine &) = delete;
    TSpriteEngine &operator=(const TSpriteEngine &) = delete;

    // Constructs T(*this, args...) owned by the engine: appended to the creation list and put in
    // the draw list at its z (0 unless its constructor set another).
    template <class T, class... A> T *create(A &&...args)
    {
        const int before = pendingCreates_;
        ++pendingCreates_;
        struct Restore
        {
            int &count;
            int value;
            ~Restore() { count = value; }
        } restore{pendingCreates_, before};
        return new T(*this, std::forward<A>(args)...);
    }

    // Calls onMove(moveCount) of every sprite that existed when the pass began, in creation
    // order, dead or not, if its `moves` is set.
    void advance(int moveCount);
    // Frees the killed sprites, the last killed first. Inside a pass (a hook) it does nothing;
    // the next purge frees them.
    void purge();
    // Draws every visible sprite on the surface into the back buffer in draw-list order. The
    // back buffer is not erased first: the background (or the caller) covers it.
    void render();
    // Frees every sprite, dead or not. Inside a pass it kills them all instead; the next purge
    // frees them.
    void clear();

    // A copy of the whole sprite world, and the world put back as it was copied, in this engine
    // (references to sprites, which know them by slot and generation, find them again). Both
    // throw Error inside a pass, and snapshot() for a sprite that cannot be copied. The back
    // buffer is not part of the world: the next render draws it anew.
    std::shared_ptr<const SpriteWorldSnapshot> snapshot() const;
    void restore(const SpriteWorldSnapshot &world);

    // Live sprites: created and not yet freed, dead ones included until purge.
    int spriteCount() const { return int(sprites_.size()); }
    // Sprites drawn by the last render.
    int drawCount() const { return drawCount_; }
    // Creation order (the order of advance and of every collision pass).
    const std::vector<TSprite *> &sprites() const { return sprites_; }
    // Ascending z.
    const std::vector<TSprite *> &drawList() const
    {
        settleLayers();
        return drawList_;
    }
    // Killed, not yet freed, in order of killing.
    const std::vector<TSprite *> &deadList() const { return deadList_; }

    // The live sprite in that slot of that generation, or null once it has been freed.
    TSprite *lookup(std::uint32_t slot, std::uint32_t generation) const
    {
        return slot < slots_.size() && slots_[slot].generation == generation ? slots_[slot].sprite
                                                                             : nullptr;
    }

    QImage &surface() { return surface_; }
    const QImage &surface() const { return surface_; }
    // (0, 0, surface width, surface height).
    QRect surfaceRect() const { return surface_.rect(); }
    // Replaces the back buffer with one of the new size (contents cleared to transparent black).
    void setSurfaceSize(QSize size);

    // The grid unless set otherwise. Either gives the same results; it may change at any time.
    CollisionSearch collisionSearch() const { return search_; }
    void setCollisionSearch(CollisionSearch search);
    // Makes the next sprite's creation order that much greater, as if that many had been made
    // (for tests of an engine that has made very many).
    void skipSerials(std::uint64_t count);

    // The collision pass of one of its sprites (TSprite::collide).
    int collide(TSprite &sprite);

    // What a sprite tells its engine as it is made, changes and goes: the engine's lists follow
    // it. Only a sprite can make the key.
    class SpriteKey
    {
        friend class TSprite;
        SpriteKey() = default;
    };
    // From the sprite's constructor: throws Error unless create() is making it.
    void spriteMade(TSprite &sprite, SpriteKey);
    // From the destructor of a sprite that is not discarded.
    void spriteGone(TSprite &sprite, SpriteKey);
    void spriteLayered(TSprite &sprite, int z, SpriteKey);
    void spriteKilled(TSprite &sprite, SpriteKey);
    // The whole-pixel rectangle of a registered sprite changed.
    void spriteMoved(TSprite &sprite, SpriteKey);

private:
    static SpriteRecord &record(TSprite *sprite) { return sprite->record({}); }
    static const SpriteRecord &record(const TSprite *sprite) { return sprite->record({}); }

    void attach(TSprite *sprite);
    void detach(TSprite *sprite);
    // Every sprite holds a slot from its construction to its destruction; a freed slot is
    // reused under the next generation.
    void takeSlot(TSprite *sprite);
    void releaseSlot(TSprite *sprite);
    void placeInDrawList(TSprite *sprite);
    void removeFromDrawList(TSprite *sprite);
    // Puts the sprites layered since the list was last read into it.
    void settleLayers() const;
    void freeDead();
    void gridInsert(TSprite *sprite);
    void gridRemove(TSprite *sprite);
    // Tells the grid where the sprites moved since it last heard lie, each once however often
    // it moved: a move along both axes (setX, then setY) costs one update.
    void settleGrid();
    // The collision pass over every sprite of the engine: the reference the grid's search must
    // always agree with.
    int collideAllPairs(TSprite &sprite);
    // The collision pass over the engine's grid.
    int collideByGrid(TSprite &sprite);

    struct PassGuard
    {
        explicit PassGuard(TSpriteEngine &e) : engine(e) { ++engine.passDepth_; }
        ~PassGuard() { --engine.passDepth_; }
        TSpriteEngine &engine;
    };

    struct Slot
    {
        TSprite *sprite = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;

    std::vector<TSprite *> sprites_;
    // Sprites layered (made, or moved to another z) are only noted, in the order of layering,
    // and put in the draw list when it is next read, all in one merge: a frame that makes a
    // hundred sprites would otherwise shift the list's upper layers a hundred times.
    mutable std::vector<TSprite *> drawList_;
    mutable std::vector<TSprite *> layered_;
    mutable std::vector<TSprite *> merged_; // scratch of settleLayers()
    std::vector<TSprite *> deadList_;
    QImage surface_;
    int drawCount_ = 0;
    int passDepth_ = 0;
    int pendingCreates_ = 0;

    std::uint64_t lastSerial_ = 0;
    CollisionSearch search_ = CollisionSearch::grid;
    SpriteGrid grid_;
    // Whether the grid lists the sprites: while the search is the grid's and it can key them.
    bool byGrid_ = true;
    // The slots of the sprites moved since the grid last heard, each listed once (its record's
    // gridStale), until the next search settles them.
    std::vector<std::uint32_t> staleSlots_;
    std::unique_ptr<BandedDrawing> bands_;
    // Counts the changes of any sprite's whole-pixel rectangle: a collision pass whose hooks
    // changed it looks again for the sprites it has still to report.
    std::uint64_t rectangleChanges_ = 0;
    // The sprites a running collision pass has found, one list for each pass nested in a hook;
    // kept between passes so that a pass allocates nothing.
    struct Found
    {
        std::uint64_t serial;
        TSprite *sprite;
    };
    std::deque<std::vector<Found>> found_;
    // The grid entries a search found overlapping, before the tests that read the sprites;
    // only used between the hooks, so one list serves every nested pass.
    std::vector<const SpriteGrid::Box *> near_;
    size_t collideDepth_ = 0;
};
