// The collision pass of a sprite: the plain scan of every sprite of the engine, and the search
// of the engine's grid, which reports exactly the same sprites in the same order.
#include "platform/core/spriteengine.h"

#include <algorithm>

int TSpriteEngine::collide(TSprite &sprite)
{
    if (sprite.dead() || !sprite.collides)
        return 0;
    PassGuard guard(*this);
    if (search_ == CollisionSearch::allPairs)
        return collideAllPairs(sprite);
    return collideByGrid(sprite);
}

int TSpriteEngine::collideAllPairs(TSprite &sprite)
{
    // Every sprite tests every other each move, so the rectangles are computed inline, in 64
    // bits so that no edge can overflow.
    const long long left = collisionTrunc(sprite.x()), top = collisionTrunc(sprite.y());
    const long long right = left + sprite.width(), bottom = top + sprite.height();
    const long long sw = surface_.width(), sh = surface_.height();
    const auto &list = sprites_;
    const size_t count = list.size();
    int hits = 0;
    for (size_t i = 0; i < count; ++i) {
        const TSprite *other = list[i];
        // Combined without branches: almost every pair fails, and a branch per test costs more
        // than the test.
        const long long ol = collisionTrunc(other->x()), ot = collisionTrunc(other->y());
        const long long orr = ol + other->width(), ob = ot + other->height();
        const bool overlaps = (left < orr) & (right > ol) & (top < ob) & (bottom > ot) &
                              other->collides & (other != &sprite);
        if (!overlaps)
            continue;
        // Only rotating image sprites are found off the surface.
        if (other->kind() != TSprite::Kind::rotating && !(ol < sw && orr > 0 && ot < sh && ob > 0))
            continue;
        ++hits;
        sprite.onHit(*list[i]);
    }
    return hits;
}

int TSpriteEngine::collideByGrid(TSprite &sprite)
{
    const auto &list = sprites_;
    if (list.empty())
        return 0;
    // As the plain scan takes the length of the list once, the pass covers the sprites that
    // exist now: those made by its hooks come later in creation order.
    const std::uint64_t last = record(list.back()).serial;
    const std::uint64_t mine = record(&sprite).serial;
    const long long left = sprite.left(), top = sprite.top();
    const long long right = left + sprite.width(), bottom = top + sprite.height();
    const long long sw = surface_.width(), sh = surface_.height();
    long long firstX, lastX, firstY, lastY;
    SpriteGrid::pixelSpan(sprite.left(), sprite.width(), firstX, lastX);
    SpriteGrid::pixelSpan(sprite.top(), sprite.height(), firstY, lastY);

    // Hooks may run passes of their own; each has its list.
    if (found_.size() <= collideDepth_)
        found_.emplace_back();
    std::vector<Found> &found = found_[collideDepth_];
    struct Nesting
    {
        size_t &depth;
        explicit Nesting(size_t &d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(collideDepth_);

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
            return (ol < sw && orr > 0 && ot < sh && ob > 0) ||
                   other->kind() == TSprite::Kind::rotating;
        };
        // Where the cells to read hold a good part of the world (sprites crowding one place),
        // the list itself is read: as cheap, and already in creation order.
        bool byList = !byGrid_;
        SpriteGrid::Span across{}, down{};
        size_t entries = 0;
        if (!byList) {
            settleGrid();
            across = grid_.columns(firstX, lastX);
            down = grid_.rows(firstY, lastY);
            entries = grid_.entries(across, down);
            byList = entries * 2 > list.size();
        }
        if (byList) {
            for (TSprite *o : list) {
                const long long ol = o->left(), ot = o->top();
                const long long orr = ol + o->width(), ob = ot + o->height();
                const std::uint64_t serial = record(o).serial;
                if ((left < orr) & (right > ol) & (top < ob) & (bottom > ot) &&
                    accept(serial, ol, ot, o->width(), o->height(), o))
                    found.push_back({serial, o});
            }
            return;
        }
        // The rectangles, creation orders and addresses come from the grid's copies; the
        // sprite itself is read only for one of the few that overlap off the surface.
        std::vector<const SpriteGrid::Box *> &near = near_;
        if (near.size() < entries + SpriteGrid::outSlack)
            near.resize(entries + SpriteGrid::outSlack);
        const size_t overlapping =
            grid_.overlapping(across, down, {left, top, right, bottom}, near.data());
        for (size_t i = 0; i < overlapping; ++i) {
            const SpriteGrid::Box &b = *near[i];
            const std::uint64_t serial = b.serial();
            if (accept(serial, b.left, b.top, b.width, b.height, b.sprite))
                found.push_back({serial, b.sprite});
        }
        // A handful as a rule: each is put in its place, as a sort would do with so few.
        Found *f = found.data();
        const size_t n = found.size();
        if (n > 16) {
            std::sort(f, f + n, [](const Found &a, const Found &b) { return a.serial < b.serial; });
        } else {
            for (size_t i = 1; i < n; ++i) {
                const Found item = f[i];
                size_t j = i;
                for (; j > 0 && f[j - 1].serial > item.serial; --j)
                    f[j] = f[j - 1];
                f[j] = item;
            }
        }
    };

    std::uint64_t changes = rectangleChanges_;
    gather(0);
    int hits = 0;
    for (size_t k = 0; k < found.size(); ++k) {
        // Whether it collides may change at any time; it is read when its turn comes.
        TSprite *other = found[k].sprite;
        if (!other->collides)
            continue;
        ++hits;
        sprite.onHit(*other);
        // The hook moved or resized some sprite: what remains of the pass is looked for anew,
        // where the sprites lie now.
        if (rectangleChanges_ != changes) {
            changes = rectangleChanges_;
            gather(found[k].serial);
            k = size_t(-1);
        }
    }
    return hits;
}
