#pragma once

#include "platform/core/images.h"

#include <QRect>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class QPainter;
class TSpriteEngine;

// Trunc as the collision tests take it, one instruction where the processor has one. A value
// outside the int range (or a NaN) lands at the far negative edge of the range rather than
// saturating, which only moves it out of everyone's way.
inline int collisionTrunc(double v)
{
#if defined(__SSE2__)
    return _mm_cvttsd_si32(_mm_set_sd(v));
#else
    double c = v < 2147483648.0 ? v : -2147483648.0;
    c = c > -2147483649.0 ? c : -2147483648.0;
    return int(c);
#endif
}

// What an engine keeps in each of its sprites: where it lists the sprite, in what order it was
// made, and what its drawing and its collision search have still to settle. The engine alone
// writes it; the sprite reads it through its own accessors.
struct SpriteRecord
{
    std::uint64_t serial = 0; // creation order: greater for every later sprite
    std::uint32_t slot = 0;   // in the engine's table of live sprites
    std::uint32_t generation = 0;
    int z = 0;
    bool registered = false;   // in the engine's lists
    bool layering = false;     // layered, not yet put in the engine's draw list
    bool paintsItself = false; // its onDraw painted through the painter, not only pictures
    bool gridStale = false;    // moved since the engine's grid last heard where it lies
    bool discarded = false;
};

// The base sprite. Sprites are made only through TSpriteEngine::create<T>(...), which owns them;
// kill() marks a sprite and the engine frees it at its next purge(). Hooks may create and kill
// sprites at any time.
class TSprite
{
public:
    // How the engine draws a sprite and finds it in collision passes: a plain sprite only where
    // its rectangle meets the surface, a rotating image sprite anywhere, a background as its
    // picture lies (or everywhere, tiled). Set by the sprite's class as it is constructed.
    enum class Kind : std::uint8_t { plain, rotating, background };

    explicit TSprite(TSpriteEngine &engine);
    virtual ~TSprite();
    TSprite &operator=(const TSprite &) = delete;

    // A copy of this sprite, every field as it is, for a snapshot of its engine; it belongs to
    // no engine's lists until a restore puts a copy of it there. Every class of sprite that a
    // snapshot may meet gives its own (a copy of the wrong class is refused by the engine);
    // this one throws.
    virtual TSprite *clone() const;
    // A copy kept by a snapshot, or a sprite a restore throws away: its destructor must not
    // touch other sprites, which are not its world's.
    bool discarded() const { return record_.discarded; }

    // Called by collide() of this sprite for every other sprite it overlaps.
    virtual void onHit(TSprite &other);
    // Called by render() for a visible sprite that lies on the surface. A hook must only draw,
    // and leave the painter's state (transform, opacity, composition mode) as it found it.
    // The painter may be one that keeps the sprite's pictures to draw them later in the frame,
    // in the same order, on two cores; a hook that paints through the painter itself (text,
    // shapes) is noticed there and called again at once with the surface's own painter, which
    // it gets from then on.
    virtual void onDraw(QPainter &canvas);
    // Called by advance() for every sprite whose `moves` is set, dead or not.
    virtual void onMove(int moveCount);

    TSpriteEngine &engine() const { return engine_; }
    bool dead() const { return dead_; }
    Kind kind() const { return kind_; }
    int z() const { return record_.z; }
    // Moves the sprite to another draw layer; among equal z the sprite layered last is drawn
    // first (beneath the others).
    void setZ(int z);
    // Tests this sprite against every other colliding sprite of the engine (creation order),
    // calling onHit for each overlap; returns the number of overlaps. 0 for a dead sprite or one
    // that does not collide.
    int collide();
    // Marks the sprite for the next purge(); a second kill does nothing.
    void kill();
    // [Trunc(x), Trunc(x) + width) x [Trunc(y), Trunc(y) + height).
    QRect boundsRect() const;

    // The sprite's place in its engine's table of live sprites, which SpriteRef looks up.
    std::uint32_t slot() const { return record_.slot; }
    std::uint32_t generation() const { return record_.generation; }

    // The rectangle: top-left corner in pixels and size. They change only through the setters,
    // so that the engine always knows where every sprite is: the collision search hears of
    // every change of the whole-pixel rectangle.
    double x() const { return x_; }
    double y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The whole-pixel corner as collision passes take it: collisionTrunc(x()), collisionTrunc(y()).
    int left() const { return left_; }
    int top() const { return top_; }
    void setX(double x) { setPosition(x, y_); }
    void setY(double y) { setPosition(x_, y); }
    void setPosition(double x, double y)
    {
        x_ = x;
        y_ = y;
        const int left = collisionTrunc(x), top = collisionTrunc(y);
        if (left != left_ || top != top_) {
            left_ = left;
            top_ = top;
            rectangleChanged();
        }
    }
    void moveBy(double dx, double dy) { setPosition(x_ + dx, y_ + dy); }
    void setWidth(int width) { setSize(width, height_); }
    void setHeight(int height) { setSize(width_, height); }
    void setSize(int width, int height)
    {
        if (width == width_ && height == height_)
            return;
        width_ = width;
        height_ = height;
        rectangleChanged();
    }

    bool collides = true; // takes part in collision tests
    bool moves = true;    // advance() calls onMove
    bool visible = true;  // render() draws it

    // The kinds this sprite is, one bit for each class of a program's own that it belongs to
    // (its classes set them as they are constructed): a hook asks "is the other one a player?"
    // for every overlap, and this answers it without walking the type information.
    std::uint32_t kindBits() const { return kindBits_; }

    // The engine's record of this sprite, open to the engine alone: no one else can make the key.
    class EngineKey
    {
        friend class TSpriteEngine;
        EngineKey() = default;
    };
    SpriteRecord &record(EngineKey) { return record_; }
    const SpriteRecord &record(EngineKey) const { return record_; }

protected:
    // For the classes the engine draws or finds in their own way.
    TSprite(TSpriteEngine &engine, Kind kind);
    // For clone(): the copy is discarded() and registered nowhere.
    TSprite(const TSprite &other);
    void addKind(std::uint32_t bit) { kindBits_ |= bit; }

private:
    // The whole-pixel rectangle moved or changed its size.
    void rectangleChanged();

    TSpriteEngine &engine_;
    // What a collision test reads of the other sprite comes first, close together.
    double x_ = 0;
    double y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int left_ = 0; // collisionTrunc(x_), collisionTrunc(y_)
    int top_ = 0;
    SpriteRecord record_;
    Kind kind_ = Kind::plain;
    bool dead_ = false;
    std::uint32_t kindBits_ = 0;
};

// A sprite showing a pattern of an image entry at its natural size, centred in its rectangle.
class TImageSprite : public TSprite
{
public:
    explicit TImageSprite(TSpriteEngine &engine);
    TSprite *clone() const override { return new TImageSprite(*this); }
    void onDraw(QPainter &canvas) override;
    // The animation step: frame advances by moveCount * frameSpeed, wrapping at frameCount when
    // frameLoop is set, else stopping at its last frame.
    void onMove(int moveCount) override;

    ImagePtr image; // none draws nothing
    double frame = 0;
    double frameSpeed = 0; // frames per move
    int frameCount = 0;
    int frameStart = 0;
    bool frameLoop = false;
    bool tiled = false;      // stored; drawing is never tiled
    bool transparent = true; // stored; an entry's own transparent flag decides its colour key

protected:
    TImageSprite(TSpriteEngine &engine, Kind kind);
    // Trunc(frame) + frameStart.
    int patternIndex() const;
};

// An image sprite stretched to width x height, turned by `angle` and blended by `alpha`. It is
// always drawn and found by collision passes wherever it lies, on the surface or not.
class TImageSpriteEx : public TImageSprite
{
public:
    explicit TImageSpriteEx(TSpriteEngine &engine);
    TSprite *clone() const override { return new TImageSpriteEx(*this); }
    void onDraw(QPainter &canvas) override;

    int angle = 0;   // 256 units per turn, never wrapped; 64 turns +x toward +y
    int alpha = 255; // 0 invisible, 255 and above opaque
};

// One image on a map of 1 x 1 cell. When tiled, copies of the image cover the whole surface,
// cell (i, j) at (x + i * entry width, y + j * entry height); otherwise the single cell is drawn at
// (x, y). The image may be replaced at any time.
class TBackgroundSprite : public TSprite
{
public:
    explicit TBackgroundSprite(TSpriteEngine &engine);
    TSprite *clone() const override { return new TBackgroundSprite(*this); }
    void onDraw(QPainter &canvas) override;

    ImagePtr image;
    bool tiled = false;

    // The single cell's rectangle, in surface pixels.
    QRect cellRect() const;

private:
    // Small cells are tiled from a block of several copies, so a tiny picture never costs
    // thousands of draws per frame.
    const ImageEntry &tileBlock();

    ImagePtr blockSource_;
    ImagePtr block_;
};

// The live sprite of an engine's slot and generation, or null (TSpriteEngine::lookup).
TSprite *lookupSprite(const TSpriteEngine &engine, std::uint32_t slot, std::uint32_t generation);

// A reference from one sprite to another that knows when the other has been freed: it then
// reads as null, even when a new sprite has been made at the same address. Dead sprites that
// are not yet purged are still found, as they still exist.
template <class T> class SpriteRef
{
public:
    SpriteRef() = default;
    SpriteRef(std::nullptr_t) {}
    SpriteRef(T *sprite) { *this = sprite; }
    SpriteRef &operator=(std::nullptr_t)
    {
        engine_ = nullptr;
        return *this;
    }
    SpriteRef &operator=(T *sprite)
    {
        if (!sprite) {
            engine_ = nullptr;
            return *this;
        }
        engine_ = &sprite->engine();
        slot_ = sprite->slot();
        generation_ = sprite->generation();
        return *this;
    }

    T *get() const
    {
        return engine_ ? static_cast<T *>(lookupSprite(*engine_, slot_, generation_)) : nullptr;
    }
    operator T *() const { return get(); }
    T *operator->() const { return get(); }

private:
    TSpriteEngine *engine_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};
