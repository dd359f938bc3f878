/*
 * Keeps the sprite world and its three lists: creation order (sprites_), drawing order (drawList_,
 * sorted by z) and the sprites waiting to be freed (deadList_). Each sprite holds a reusable slot
 * whose generation grows when the slot is freed, so a (slot, generation) pair finds it only while
 * it lives. It also gets a creation serial. Sprites report creation, layer changes, kills and
 * moves through the sprite* calls. Layer changes wait in layered_ until settleLayers merges them
 * before drawing, and moves mark grid entries stale until settleGrid. purge frees killed sprites
 * only outside a pass, and snapshot and restore copy the world as clones and list positions.
 */
#include "platform/core/spriteengine.h"

#include "platform/core/banddraw.h"
#include "platform/core/pixelblend.h"

#include "platform/core/error.h"

#include <QPainter>
#include <algorithm>
#include <typeinfo>

namespace {

// Strict overlap of [l, r) x [t, b) with the surface (0, 0, w, h): a rectangle of zero size
// counts when its corner lies strictly inside.
bool onSurface(const QRect &r, int w, int h)
{
    // Sums are taken in 64 bits so that left + width cannot overflow int near its limit.
    const long long right = (long long)r.left() + r.width();
    const long long bottom = (long long)r.top() + r.height();
    return r.left() < w && right > 0 && r.top() < h && bottom > 0;
}

} // namespace

TSprite *lookupSprite(const TSpriteEngine &engine, std::uint32_t slot, std::uint32_t generation)
{
    return engine.lookup(slot, generation);
}

TSpriteEngine::TSpriteEngine(QSize surfaceSize)
{
    setSurfaceSize(surfaceSize);
}

TSpriteEngine::~TSpriteEngine()
{
    // With the depth at zero, clear() frees the sprites now instead of only killing them as it
    // does during a pass.
    passDepth_ = 0;
    clear();
}

void TSpriteEngine::setSurfaceSize(QSize size)
{
    // An invalid or empty size leaves a null surface, and render() then draws nothing.
    if (!size.isValid() || size.isEmpty()) {
        surface_ = QImage();
    } else {
        surface_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        surface_.fill(Qt::transparent);
    }
    // The grid lies over the surface.
    setCollisionSearch(search_);
}

void TSpriteEngine::setCollisionSearch(CollisionSearch search)
{
    search_ = search;
    byGrid_ = search == CollisionSearch::grid;
    // The grid is rebuilt from every sprite in creation order, so earlier stale marks no longer
    // apply. Without grid search it is kept at 1x1.
    grid_.reset(byGrid_ ? surface_.size() : QSize(1, 1));
    staleSlots_.clear();
    for (size_t i = 0; byGrid_ && i < sprites_.size(); ++i)
        gridInsert(sprites_[i]);
}

void TSpriteEngine::gridInsert(TSprite *s)
{
    SpriteRecord &r = record(s);
    r.gridStale = false;
    // When the grid cannot keep this serial and slot, the engine drops to list scans, and the loop
    // in setCollisionSearch stops because byGrid_ is now false. Only setCollisionSearch or restore
    // tries the grid again.
    if (!SpriteGrid::keeps(r.serial, r.slot)) {
        // Passes read the creation list from now on: as exact, only slower.
        byGrid_ = false;
        grid_.reset(QSize(1, 1));
        staleSlots_.clear();
        return;
    }
    grid_.insert(s, r.slot, r.serial, s->left(), s->top(), s->width(), s->height());
}

void TSpriteEngine::gridRemove(TSprite *s)
{
    SpriteRecord &r = record(s);
    r.gridStale = false;
    grid_.remove(r.slot);
}

void TSpriteEngine::settleGrid()
{
    for (const std::uint32_t slot : staleSlots_) {
        // A sprite freed since it moved left the grid then; its slot may hold a newer one.
        TSprite *s = slots_[slot].sprite;
        // Skipped when the slot is empty, or when its sprite was already settled or was removed
        // from the grid.
        if (!s || !record(s).gridStale)
            continue;
        record(s).gridStale = false;
        grid_.update(slot, s->left(), s->top(), s->width(), s->height());
    }
    staleSlots_.clear();
}

void TSpriteEngine::skipSerials(std::uint64_t count)
{
    lastSerial_ += count;
}

void TSpriteEngine::spriteMade(TSprite &sprite, SpriteKey)
{
    // The counter is raised only by create(), so a sprite constructed any other way throws here,
    // before it takes a slot.
    if (pendingCreates_ <= 0)
        throw Error(QStringLiteral("A sprite can only be made by its engine's create()"));
    --pendingCreates_;
    takeSlot(&sprite);
    attach(&sprite);
}

void TSpriteEngine::spriteGone(TSprite &sprite, SpriteKey)
{
    // Only a sprite whose constructor failed is still attached here; the engine detaches every
    // sprite it frees.
    if (record(&sprite).registered)
        detach(&sprite);
    releaseSlot(&sprite);
}

void TSpriteEngine::spriteLayered(TSprite &sprite, int z, SpriteKey)
{
    // A registered sprite is taken out of the draw order under its old z before the new z is
    // stored, because removeFromDrawList looks for it by z.
    SpriteRecord &r = record(&sprite);
    if (r.registered)
        removeFromDrawList(&sprite);
    r.z = z;
    if (r.registered)
        placeInDrawList(&sprite);
}

void TSpriteEngine::spriteKilled(TSprite &sprite, SpriteKey)
{
    deadList_.push_back(&sprite);
}

void TSpriteEngine::spriteMoved(TSprite &sprite, SpriteKey)
{
    // Every move counts, so a collision pass can see that a hook moved something. Only the first
    // move since the last settle queues the slot.
    ++rectangleChanges_;
    SpriteRecord &r = record(&sprite);
    if (byGrid_ && !r.gridStale) {
        r.gridStale = true;
        staleSlots_.push_back(r.slot);
    }
}

void TSpriteEngine::takeSlot(TSprite *sprite)
{
    SpriteRecord &r = record(sprite);
    // Freed slots are reused last freed first, and a new slot is appended otherwise.
    if (freeSlots_.empty()) {
        r.slot = std::uint32_t(slots_.size());
        slots_.push_back({});
    } else {
        r.slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot &slot = slots_[r.slot];
    slot.sprite = sprite;
    r.generation = slot.generation;
}

void TSpriteEngine::releaseSlot(TSprite *sprite)
{
    const std::uint32_t at = record(sprite).slot;
    Slot &slot = slots_[at];
    // Returns when the slot already holds another sprite, so the slot is not freed twice and
    // another sprite's generation is not bumped.
    if (slot.sprite != sprite)
        return;
    slot.sprite = nullptr;
    // Raising the generation makes every (slot, generation) pair given out for this sprite fail to
    // look up.
    ++slot.generation;
    freeSlots_.push_back(at);
}

void TSpriteEngine::attach(TSprite *sprite)
{
    SpriteRecord &r = record(sprite);
    // Serials only grow, and skipSerials can also move them forward, so creation order can be
    // compared by serial.
    r.serial = ++lastSerial_;
    sprites_.push_back(sprite);
    r.registered = true;
    if (byGrid_)
        gridInsert(sprite);
    placeInDrawList(sprite);
}

void TSpriteEngine::detach(TSprite *sprite)
{
    record(sprite).registered = false;
    if (byGrid_)
        gridRemove(sprite);
    std::erase(sprites_, sprite);
    std::erase(deadList_, sprite);
    removeFromDrawList(sprite);
}

void TSpriteEngine::placeInDrawList(TSprite *sprite)
{
    record(sprite).layering = true;
    layered_.push_back(sprite);
}

void TSpriteEngine::removeFromDrawList(TSprite *sprite)
{
    if (record(sprite).layering) {
        // Usually the sprite just made, changing its layer in its constructor.
        record(sprite).layering = false;
        // Erases the last occurrence; base() - 1 turns the reverse iterator into the matching
        // forward position.
        layered_.erase(std::find(layered_.rbegin(), layered_.rend(), sprite).base() - 1);
        return;
    }
    // The sprite sits within the run of its own z. The sprites still to be settled do not
    // matter: each goes before every listed sprite of its z.
    const int z = sprite->z();
    // Binary search for the start of the sprite's z run. A full scan covers a sprite not found
    // from there on.
    auto first = std::lower_bound(drawList_.begin(), drawList_.end(), z,
                                  [](const TSprite *s, int value) { return s->z() < value; });
    auto it = std::find(first, drawList_.end(), sprite);
    if (it == drawList_.end())
        it = std::find(drawList_.begin(), drawList_.end(), sprite);
    if (it != drawList_.end())
        drawList_.erase(it);
}

void TSpriteEngine::settleLayers() const
{
    if (layered_.empty())
        return;
    auto byZ = [](const TSprite *a, const TSprite *b) { return a->z() < b->z(); };
    // Each sprite layered goes before every sprite of its z listed by then: of those layered
    // since, the last layered first, and all of them before the listed ones.
    std::reverse(layered_.begin(), layered_.end());
    std::stable_sort(layered_.begin(), layered_.end(), byZ);
    for (TSprite *s : layered_)
        record(s).layering = false;
    // merged_ is a reused buffer, and the swap keeps both buffers' capacity for the next settle.
    merged_.resize(drawList_.size() + layered_.size());
    // On equal z, merge takes from the first range first.
    std::merge(layered_.begin(), layered_.end(), drawList_.begin(), drawList_.end(),
               merged_.begin(), byZ);
    drawList_.swap(merged_);
    layered_.clear();
}

void TSpriteEngine::advance(int moveCount)
{
    PassGuard guard(*this);
    // The count is read once, so sprites made by onMove hooks are not moved in this pass. Indexing
    // stays valid if push_back reallocates.
    const size_t count = sprites_.size();
    for (size_t i = 0; i < count; ++i) {
        TSprite *sprite = sprites_[i];
        if (sprite->moves)
            sprite->onMove(moveCount);
    }
}

void TSpriteEngine::freeDead()
{
    // Destructors may kill further sprites; those are freed in the same purge.
    while (!deadList_.empty()) {
        std::vector<TSprite *> batch;
        // Swapping empties deadList_, so kills made by the destructors below go into the next
        // round.
        batch.swap(deadList_);
        for (TSprite *s : batch) {
            // Each sprite is marked first and then erased from every list by its flag, before any
            // destructor runs.
            record(s).registered = false;
            if (byGrid_)
                gridRemove(s);
        }
        const auto gone = [](const TSprite *s) { return !record(s).registered; };
        std::erase_if(sprites_, gone);
        std::erase_if(drawList_, gone);
        std::erase_if(layered_, gone);
        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
            delete *it;
    }
}

void TSpriteEngine::purge()
{
    if (passDepth_ > 0)
        return;
    freeDead();
}

void TSpriteEngine::render()
{
    drawCount_ = 0;
    if (surface_.isNull())
        return;
    PassGuard guard(*this);
    const int w = surface_.width(), h = surface_.height();
    auto shown = [w, h](TSprite *sprite) {
        if (!sprite->visible)
            return false;
        switch (sprite->kind()) {
        case TSprite::Kind::rotating:
            return true;
        case TSprite::Kind::background: {
            auto *background = static_cast<TBackgroundSprite *>(sprite);
            return background->tiled || onSurface(background->cellRect(), w, h);
        }
        case TSprite::Kind::plain:
            return onSurface(sprite->boundsRect(), w, h);
        }
        return true;
    };
    // Hooks may create sprites or change layers while drawing; walk the list as it was.
    settleLayers();
    const std::vector<TSprite *> order = drawList_;
    QPainter painter(&surface_);
    const auto surface = pixelblend::plainSurface(painter);
    // Without a plain surface, every shown sprite draws straight through the painter.
    if (!surface) {
        for (TSprite *sprite : order) {
            if (!shown(sprite))
                continue;
            sprite->onDraw(painter);
            ++drawCount_;
        }
        return;
    }
    if (!bands_)
        bands_ = std::make_unique<BandedDrawing>();
    BandedDrawing &bands = *bands_;
    const BandedDrawing::Frame frame(bands, *surface);
    QPainter recorder(&bands.device());
    for (TSprite *sprite : order) {
        if (!shown(sprite))
            continue;
        ++drawCount_;
        // A sprite first records into the band device. If the recording reports painted(), the
        // sprite is marked paintsItself, its jobs after `before` are dropped, and it draws
        // directly from then on. Otherwise its jobs stay queued.
        if (!record(sprite).paintsItself) {
            const size_t before = bands.jobCount();
            bands.clearPainted();
            sprite->onDraw(recorder);
            if (!bands.painted())
                continue;
            record(sprite).paintsItself = true;
            bands.dropJobs(before);
        }
        // Queued band jobs are flushed first so that sprites below land before one drawing
        // directly.
        bands.flush();
        sprite->onDraw(painter);
    }
}

SpriteWorldSnapshot::~SpriteWorldSnapshot()
{
    for (TSprite *s : sprites_)
        delete s;
}

std::shared_ptr<const SpriteWorldSnapshot> TSpriteEngine::snapshot() const
{
    if (passDepth_ > 0)
        throw Error(QStringLiteral("The sprite world cannot be copied during a pass"));
    auto world = std::make_shared<SpriteWorldSnapshot>();
    // A sprite's place in the creation order, by its slot.
    std::vector<std::uint32_t> place(slots_.size());
    world->sprites_.reserve(sprites_.size());
    for (const TSprite *s : sprites_) {
        place[s->slot()] = std::uint32_t(world->sprites_.size());
        TSprite *copy = s->clone();
        world->sprites_.push_back(copy);
        // The copy is pushed before the type check, so the snapshot's destructor frees it when
        // this throws.
        if (typeid(*copy) != typeid(*s))
            throw Error(QStringLiteral("A sprite of this kind cannot be copied"));
    }
    const auto places = [&place](const std::vector<TSprite *> &list) {
        std::vector<std::uint32_t> out;
        out.reserve(list.size());
        for (const TSprite *s : list)
            out.push_back(place[s->slot()]);
        return out;
    };
    world->drawList_ = places(drawList_);
    world->layered_ = places(layered_);
    world->deadList_ = places(deadList_);
    world->generations_.reserve(slots_.size());
    for (const Slot &slot : slots_)
        world->generations_.push_back(slot.generation);
    world->freeSlots_ = freeSlots_;
    world->lastSerial_ = lastSerial_;
    world->rectangleChanges_ = rectangleChanges_;
    world->byGrid_ = byGrid_;
    world->drawCount_ = drawCount_;
    return world;
}

void TSpriteEngine::restore(const SpriteWorldSnapshot &world)
{
    if (passDepth_ > 0)
        throw Error(QStringLiteral("The sprite world cannot be restored during a pass"));
    // The present world goes quietly: its sprites' destructors must not act on one another.
    for (TSprite *s : sprites_)
        record(s).discarded = true;
    for (TSprite *s : sprites_)
        delete s;
    sprites_.clear();
    drawList_.clear();
    layered_.clear();
    deadList_.clear();

    // Slots are rebuilt with the saved generations, and each clone takes back the slot it reports.
    slots_.assign(world.generations_.size(), Slot{});
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].generation = world.generations_[i];
    freeSlots_ = world.freeSlots_;
    sprites_.reserve(world.sprites_.size());
    for (const TSprite *kept : world.sprites_) {
        TSprite *s = kept->clone();
        // Clones are registered here directly, not through spriteMade, so they keep their serials
        // and slots.
        record(s).discarded = false;
        record(s).registered = true;
        slots_[s->slot()].sprite = s;
        sprites_.push_back(s);
    }
    const auto list = [this](const std::vector<std::uint32_t> &places,
                             std::vector<TSprite *> &out) {
        out.reserve(places.size());
        for (const std::uint32_t p : places)
            out.push_back(sprites_[p]);
    };
    list(world.drawList_, drawList_);
    list(world.layered_, layered_);
    list(world.deadList_, deadList_);
    lastSerial_ = world.lastSerial_;
    rectangleChanges_ = world.rectangleChanges_;
    drawCount_ = world.drawCount_;
    byGrid_ = world.byGrid_;
    // The grid is rebuilt from the restored sprites, and every rectangle is taken as it lies now.
    grid_.reset(byGrid_ ? surface_.size() : QSize(1, 1));
    staleSlots_.clear();
    for (size_t i = 0; byGrid_ && i < sprites_.size(); ++i)
        gridInsert(sprites_[i]);
}

void TSpriteEngine::clear()
{
    // Inside a pass the sprites are only killed, and a later purge frees them.
    if (passDepth_ > 0) {
        const size_t count = sprites_.size();
        for (size_t i = 0; i < count; ++i)
            sprites_[i]->kill();
        return;
    }
    // Destructors may make or kill sprites; free until none is left.
    while (!sprites_.empty()) {
        std::vector<TSprite *> all;
        all.swap(sprites_);
        drawList_.clear();
        layered_.clear();
        deadList_.clear();
        // With sprites_ already swapped out, this empties the grid and its stale list before the
        // destructors run.
        setCollisionSearch(search_);
        for (TSprite *s : all)
            record(s).registered = false;
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            delete *it;
    }
    drawCount_ = 0;
}
