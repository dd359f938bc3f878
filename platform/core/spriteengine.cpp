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
    passDepth_ = 0;
    clear();
}

void TSpriteEngine::setSurfaceSize(QSize size)
{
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
    grid_.reset(byGrid_ ? surface_.size() : QSize(1, 1));
    for (size_t i = 0; byGrid_ && i < sprites_.size(); ++i)
        gridInsert(sprites_[i]);
}

void TSpriteEngine::gridInsert(TSprite *s)
{
    if (!SpriteGrid::keeps(s->serial_, s->slot_)) {
        // Passes read the creation list from now on: as exact, only slower.
        byGrid_ = false;
        grid_.reset(QSize(1, 1));
        return;
    }
    grid_.insert(s, s->slot_, s->serial_, s->left_, s->top_, s->width_, s->height_);
}

void TSpriteEngine::skipSerials(std::uint64_t count)
{
    lastSerial_ += count;
}

void TSpriteEngine::rectangleChanged(TSprite &sprite)
{
    ++rectangleChanges_;
    if (byGrid_)
        grid_.update(sprite.slot_, sprite.left_, sprite.top_, sprite.width_, sprite.height_);
}

void TSpriteEngine::takeSlot(TSprite *sprite)
{
    if (freeSlots_.empty()) {
        sprite->slot_ = std::uint32_t(slots_.size());
        slots_.push_back({});
    } else {
        sprite->slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot &slot = slots_[sprite->slot_];
    slot.sprite = sprite;
    sprite->generation_ = slot.generation;
}

void TSpriteEngine::releaseSlot(TSprite *sprite)
{
    Slot &slot = slots_[sprite->slot_];
    if (slot.sprite != sprite)
        return;
    slot.sprite = nullptr;
    ++slot.generation;
    freeSlots_.push_back(sprite->slot_);
}

void TSpriteEngine::attach(TSprite *sprite)
{
    sprite->serial_ = ++lastSerial_;
    sprites_.push_back(sprite);
    sprite->registered_ = true;
    if (byGrid_)
        gridInsert(sprite);
    placeInDrawList(sprite);
}

void TSpriteEngine::detach(TSprite *sprite)
{
    sprite->registered_ = false;
    if (byGrid_)
        grid_.remove(sprite->slot_);
    std::erase(sprites_, sprite);
    std::erase(deadList_, sprite);
    removeFromDrawList(sprite);
}

void TSpriteEngine::placeInDrawList(TSprite *sprite)
{
    sprite->layering_ = true;
    layered_.push_back(sprite);
}

void TSpriteEngine::removeFromDrawList(TSprite *sprite)
{
    if (sprite->layering_) {
        // Usually the sprite just made, changing its layer in its constructor.
        sprite->layering_ = false;
        layered_.erase(std::find(layered_.rbegin(), layered_.rend(), sprite).base() - 1);
        return;
    }
    // The sprite sits within the run of its own z. The sprites still to be settled do not
    // matter: each goes before every listed sprite of its z.
    const int z = sprite->z_;
    auto first = std::lower_bound(drawList_.begin(), drawList_.end(), z,
                                  [](const TSprite *s, int value) { return s->z_ < value; });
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
    auto byZ = [](const TSprite *a, const TSprite *b) { return a->z_ < b->z_; };
    // Each sprite layered goes before every sprite of its z listed by then: of those layered
    // since, the last layered first, and all of them before the listed ones.
    std::reverse(layered_.begin(), layered_.end());
    std::stable_sort(layered_.begin(), layered_.end(), byZ);
    for (TSprite *s : layered_)
        s->layering_ = false;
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
        batch.swap(deadList_);
        for (TSprite *s : batch) {
            s->registered_ = false;
            if (byGrid_)
                grid_.remove(s->slot_);
        }
        std::erase_if(sprites_, [](const TSprite *s) { return !s->registered_; });
        std::erase_if(drawList_, [](const TSprite *s) { return !s->registered_; });
        std::erase_if(layered_, [](const TSprite *s) { return !s->registered_; });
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
        switch (sprite->kind_) {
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
        if (!sprite->paintsItself_) {
            const size_t before = bands.jobCount();
            bands.clearPainted();
            sprite->onDraw(recorder);
            if (!bands.painted())
                continue;
            sprite->paintsItself_ = true;
            bands.dropJobs(before);
        }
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
        place[s->slot_] = std::uint32_t(world->sprites_.size());
        TSprite *copy = s->clone();
        world->sprites_.push_back(copy);
        if (typeid(*copy) != typeid(*s))
            throw Error(QStringLiteral("A sprite of this kind cannot be copied"));
    }
    const auto places = [&place](const std::vector<TSprite *> &list) {
        std::vector<std::uint32_t> out;
        out.reserve(list.size());
        for (const TSprite *s : list)
            out.push_back(place[s->slot_]);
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
        s->discarded_ = true;
    for (TSprite *s : sprites_)
        delete s;
    sprites_.clear();
    drawList_.clear();
    layered_.clear();
    deadList_.clear();

    slots_.assign(world.generations_.size(), Slot{});
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].generation = world.generations_[i];
    freeSlots_ = world.freeSlots_;
    sprites_.reserve(world.sprites_.size());
    for (const TSprite *kept : world.sprites_) {
        TSprite *s = kept->clone();
        s->discarded_ = false;
        s->registered_ = true;
        slots_[s->slot_].sprite = s;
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
    grid_.reset(byGrid_ ? surface_.size() : QSize(1, 1));
    for (size_t i = 0; byGrid_ && i < sprites_.size(); ++i)
        grid_.insert(sprites_[i], sprites_[i]->slot_, sprites_[i]->serial_, sprites_[i]->left_,
                     sprites_[i]->top_, sprites_[i]->width_, sprites_[i]->height_);
}

void TSpriteEngine::clear()
{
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
        setCollisionSearch(search_);
        for (TSprite *s : all)
            s->registered_ = false;
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            delete *it;
    }
    drawCount_ = 0;
}
