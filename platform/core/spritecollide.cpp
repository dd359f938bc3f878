// The collision pass of a sprite: the plain scan of every sprite of the engine, and the search
// of the engine's grid, which reports exactly the same sprites in the same order.
#include "platform/core/spriteengine.h"

#include <algorithm>

int TSprite::collide()
{
    if (dead_ || !collides)
        return 0;
    TSpriteEngine::PassGuard guard(engine_);
    if (engine_.search_ == CollisionSearch::allPairs)
        return collideAllPairs();
    return collideByGrid();
}

void TSprite::rectangleChanged()
{
    if (registered_)
        engine_.rectangleChanged(*this);
}

int TSprite::collideAllPairs()
{
    // Every sprite tests every other each move, so the rectangles are computed inline, in 64
    // bits so that no edge can overflow.
    const long long left = collisionTrunc(x_), top = collisionTrunc(y_);
    const long long right = left + width_, bottom = top + height_;
    const QRect surface = engine_.surfaceRect();
    const long long sw = surface.width(), sh = surface.height();
    const auto &list = engine_.sprites_;
    const size_t count = list.size();
    int hits = 0;
    for (size_t i = 0; i < count; ++i) {
        const TSprite *other = list[i];
        // Combined without branches: almost every pair fails, and a branch per test costs more
        // than the test.
        const long long ol = collisionTrunc(other->x_), ot = collisionTrunc(other->y_);
        const long long orr = ol + other->width_, ob = ot + other->height_;
        const bool overlaps = (left < orr) & (right > ol) & (top < ob) & (bottom > ot) &
                              other->collides & (other != this);
        if (!overlaps)
            continue;
        // Only rotating image sprites are found off the surface.
        if (other->kind_ != Kind::rotating && !(ol < sw && orr > 0 && ot < sh && ob > 0))
            continue;
        ++hits;
        onHit(*list[i]);
    }
    return hits;
}

int TSprite::collideByGrid()
{
    TSpriteEngine &engine = engine_;
    const auto &list = engine.sprites_;
    if (list.empty())
        return 0;
    // As the plain scan takes the length of the list once, the pass covers the sprites that
    // exist now: those made by its hooks come later in creation order.
    const std::uint64_t last = list.back()->serial_;
    const std::uint64_t mine = serial_;
    const long long left = left_, top = top_;
    const long long right = left + width_, bottom = top + height_;
    const QRect surface = engine.surfaceRect();
    const long long sw = surface.width(), sh = surface.height();
    long long firstX, lastX, firstY, lastY;
    SpriteGrid::pixelSpan(left_, width_, firstX, lastX);
    SpriteGrid::pixelSpan(top_, height_, firstY, lastY);

    // Hooks may run passes of their own; each has its list.
    if (engine.found_.size() <= engine.collideDepth_)
        engine.found_.emplace_back();
    std::vector<TSpriteEngine::Found> &found = engine.found_[engine.collideDepth_];
    struct Nesting
    {
        size_t &depth;
        explicit Nesting(size_t &d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(engine.collideDepth_);

    // Every sprite of the pass after `after` in creation order whose rectangle overlaps this
    // one's as they lie now, sorted by creation.
    auto gather = [&](std::uint64_t after) {
        found.clear();
        // Whether the other one takes part in this pass and may be found where it lies.
        auto accept = [sw, sh, mine, last, after](std::uint64_t serial, long long ol, long long ot,
                                                  int width, int height, const TSprite *other) {
            if (serial == mine || serial <= after || serial > last)
                return false;
            const long long orr = ol + width, ob = ot + height;
            // Only rotating image sprites are found off the surface.
            return (ol < sw && orr > 0 && ot < sh && ob > 0) || other->kind_ == Kind::rotating;
        };
        // Where the cells to read hold a good part of the world (sprites crowding one place),
        // the list itself is read: as cheap, and already in creation order.
        bool byList = !engine.byGrid_;
        SpriteGrid::Span across{}, down{};
        size_t entries = 0;
        if (!byList) {
            across = engine.grid_.columns(firstX, lastX);
            down = engine.grid_.rows(firstY, lastY);
            entries = engine.grid_.entries(across, down);
            byList = entries * 2 > list.size();
        }
        if (byList) {
            for (TSprite *o : list) {
                const long long ol = o->left_, ot = o->top_;
                const long long orr = ol + o->width_, ob = ot + o->height_;
                if ((left < orr) & (right > ol) & (top < ob) & (bottom > ot) &&
                    accept(o->serial_, ol, ot, o->width_, o->height_, o))
                    found.push_back({o->serial_, o});
            }
            return;
        }
        // The rectangles, creation orders and addresses come from the grid's copies; the
        // sprite itself is read only for one of the few that overlap off the surface.
        std::vector<const SpriteGrid::Box *> &near = engine.near_;
        if (near.size() < entries + SpriteGrid::outSlack)
            near.resize(entries + SpriteGrid::outSlack);
        const size_t overlapping =
            engine.grid_.overlapping(across, down, {left, top, right, bottom}, near.data());
        for (size_t i = 0; i < overlapping; ++i) {
            const SpriteGrid::Box &b = *near[i];
            const std::uint64_t serial = b.serial();
            if (accept(serial, b.left, b.top, b.width, b.height, b.sprite))
                found.push_back({serial, b.sprite});
        }
        // A handful as a rule: each is put in its place, as a sort would do with so few.
        TSpriteEngine::Found *f = found.data();
        const size_t n = found.size();
        if (n > 16) {
            std::sort(f, f + n, [](const TSpriteEngine::Found &a, const TSpriteEngine::Found &b) {
                return a.serial < b.serial;
            });
        } else {
            for (size_t i = 1; i < n; ++i) {
                const TSpriteEngine::Found item = f[i];
                size_t j = i;
                for (; j > 0 && f[j - 1].serial > item.serial; --j)
                    f[j] = f[j - 1];
                f[j] = item;
            }
        }
    };

    std::uint64_t changes = engine.rectangleChanges_;
    gather(0);
    int hits = 0;
    for (size_t k = 0; k < found.size(); ++k) {
        // Whether it collides may change at any time; it is read when its turn comes.
        TSprite *other = found[k].sprite;
        if (!other->collides)
            continue;
        ++hits;
        onHit(*other);
        // The hook moved or resized some sprite: what remains of the pass is looked for anew,
        // where the sprites lie now.
        if (engine.rectangleChanges_ != changes) {
            changes = engine.rectangleChanges_;
            gather(found[k].serial);
            k = size_t(-1);
        }
    }
    return hits;
}
