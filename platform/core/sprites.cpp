/*
 * Implements the behaviour shared by every sprite: the engine hears of each sprite as it is made
 * and destroyed, and again when it is layered, killed or moved. Every notice except creation is
 * sent only while the engine's record says the sprite is registered. A copy made for clone() is
 * marked discarded, so its life never reaches the engine. Image sprites draw one pattern of their
 * entry, stepping the frame on each move. Background sprites draw a single cell, or tile the
 * surface from a cached block built from the image.
 */
#include "platform/core/sprites.h"

#include "platform/core/error.h"
#include "platform/core/spriteengine.h"
#include "platform/core/units.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The rectangles handed to drawing keep their corners within +-2^30 and their sizes within
// +-2^29, so that nothing QRect and QPoint compute from them (right = left + width - 1,
// width = right - left + 1, a centre, a picture's offset from it) can overflow. A sprite
// further out lies far off any surface, where drawing it shows nothing either way.
constexpr long long farCorner = 1LL << 30;
constexpr long long farSize = 1LL << 29;

QRect drawableRect(double x, double y, long long width, long long height)
{
    // Trunc saturates to the int range and the clamp then narrows it. For example, x = 3e9 gives
    // INT_MAX, which becomes 2^30.
    const long long left = std::clamp<long long>(Trunc(x), -farCorner, farCorner);
    const long long top = std::clamp<long long>(Trunc(y), -farCorner, farCorner);
    const long long w = std::clamp(width, -farSize, farSize);
    const long long h = std::clamp(height, -farSize, farSize);
    // A width of 5 at left 10 gives right 14, so QRect reads back width 5. A width of 0 gives
    // right = left - 1, an empty rectangle.
    return QRect(QPoint(int(left), int(top)), QPoint(int(left + w - 1), int(top + h - 1)));
}

} // namespace

TSprite::TSprite(TSpriteEngine &engine) : TSprite(engine, Kind::plain) {}

TSprite::TSprite(TSpriteEngine &engine, Kind kind) : engine_(engine), kind_(kind)
{
    engine.spriteMade(*this, {});
}

TSprite::TSprite(const TSprite &other)
    : collides(other.collides), moves(other.moves), visible(other.visible), engine_(other.engine_),
      x_(other.x_), y_(other.y_), width_(other.width_), height_(other.height_), left_(other.left_),
      top_(other.top_), record_(other.record_), kind_(other.kind_), dead_(other.dead_),
      kindBits_(other.kindBits_)
{
    // Unregistered, so kill() and rectangleChanged() on the copy send the engine nothing.
    // Discarded, so its destructor skips spriteGone.
    record_.registered = false;
    record_.discarded = true;
}

TSprite *TSprite::clone() const
{
    // Reached only by classes that do not override clone(); the engine's snapshot then fails with
    // this Error.
    throw Error(QStringLiteral("A sprite of this kind cannot be copied"));
}

TSprite::~TSprite()
{
    // Copies kept by snapshots and sprites thrown away by a restore leave the engine alone.
    if (!record_.discarded)
        engine_.spriteGone(*this, {});
}

void TSprite::onHit(TSprite &) {}

void TSprite::onDraw(QPainter &) {}

void TSprite::onMove(int) {}

void TSprite::setZ(int z)
{
    // record_.z is not written here; the engine receives the new z and keeps the record. An
    // unchanged z costs nothing.
    if (z != record_.z)
        engine_.spriteLayered(*this, z, {});
}

int TSprite::collide()
{
    return engine_.collide(*this);
}

void TSprite::kill()
{
    // dead_ is set even for an unregistered sprite, which tells no one.
    if (dead_)
        return;
    dead_ = true;
    if (record_.registered)
        engine_.spriteKilled(*this, {});
}

void TSprite::rectangleChanged()
{
    if (record_.registered)
        engine_.spriteMoved(*this, {});
}

QRect TSprite::boundsRect() const
{
    // The whole-pixel corner is kept as the position changes; within the drawable range it is
    // the same truncation, and every frame asks for thousands of these.
    if (left_ > -farCorner && left_ < farCorner && top_ > -farCorner && top_ < farCorner &&
        width_ > -farSize && width_ < farSize && height_ > -farSize && height_ < farSize)
        return QRect(QPoint(left_, top_), QPoint(left_ + width_ - 1, top_ + height_ - 1));
    // Out of range, left_ and top_ hold collisionTrunc's far negative value rather than a
    // saturated one. So the corner is taken again from x_ and y_ through Trunc and clamped.
    return drawableRect(x_, y_, width_, height_);
}

TImageSprite::TImageSprite(TSpriteEngine &engine) : TSprite(engine) {}

TImageSprite::TImageSprite(TSpriteEngine &engine, Kind kind) : TSprite(engine, kind) {}

int TImageSprite::patternIndex() const
{
    // Added in long long so that a frame near INT_MAX plus frameStart cannot overflow. For
    // example, frame 2.7 with frameStart 10 gives 12.
    const long long index = (long long)Trunc(frame) + frameStart;
    return int(std::clamp<long long>(index, INT_MIN, INT_MAX));
}

void TImageSprite::onDraw(QPainter &canvas)
{
    if (!image)
        return;
    const QRect r = boundsRect();
    // units::div rounds toward zero. A 32-wide rectangle with a 20-wide image offsets by 6. A
    // 16-wide rectangle offsets by -2, so the image overhangs by 2 on each side.
    const QPoint topLeft(r.left() + units::div(r.width() - image->width(), 2),
                         r.top() + units::div(r.height() - image->height(), 2));
    image->drawPlain(canvas, topLeft, patternIndex());
}

void TImageSprite::onMove(int moveCount)
{
    // A zero or non-finite speed leaves the frame exactly where it is.
    if (frameSpeed == 0 || !std::isfinite(frameSpeed))
        return;
    frame += frameSpeed * moveCount;
    // A sum that ran to infinity restarts the animation at frame 0.
    if (!std::isfinite(frame)) {
        frame = 0;
        return;
    }
    if (frameLoop) {
        if (frameCount > 0) {
            // fmod keeps the sign of frame, so a backward run is brought up into range. With
            // frameCount 4, frame -1.5 becomes -1.5 + 4 = 2.5.
            frame = std::fmod(frame, double(frameCount));
            if (frame < 0)
                frame += frameCount;
        } else {
            frame = 0;
        }
        return;
    }
    // A forward run stops on its last frame: with frameCount 4, frame 5.2 becomes 3 and the speed
    // drops to 0. With no frames, max keeps it at 0.
    if (frame >= frameCount) {
        frame = std::max(0, frameCount - 1);
        frameSpeed = 0;
    }
    if (frame < 0) {
        frame = 0;
        frameSpeed = 0;
    }
}

TImageSpriteEx::TImageSpriteEx(TSpriteEngine &engine) : TImageSprite(engine, Kind::rotating) {}

void TImageSpriteEx::onDraw(QPainter &canvas)
{
    // A transparent or empty sprite draws nothing, and none of the calls below receive a zero
    // size.
    if (!image || alpha <= 0 || width() <= 0 || height() <= 0)
        return;
    const QRect r = boundsRect();
    const int pattern = patternIndex();
    // Any whole number of turns, negative ones included (-256 & 0xff is 0), counts as unturned and
    // is drawn straight into the rectangle.
    if ((angle & 0xff) == 0) {
        if (alpha >= 255)
            image->drawStretched(canvas, r, pattern);
        else
            image->drawBlended(canvas, r, pattern, alpha);
        return;
    }
    // The exclusive right and bottom edges, as the rectangle is [left, left + width).
    const QPoint centre(int((2LL * r.left() + r.width()) / 2),
                        int((2LL * r.top() + r.height()) / 2));
    if (alpha >= 255)
        image->drawRotated(canvas, centre, r.width(), r.height(), angle, pattern);
    else
        image->drawRotatedBlended(canvas, centre, r.width(), r.height(), angle, pattern, alpha);
}

TBackgroundSprite::TBackgroundSprite(TSpriteEngine &engine) : TSprite(engine, Kind::background)
{
    // Backgrounds start out of collision tests; a program may set collides again.
    collides = false;
}

QRect TBackgroundSprite::cellRect() const
{
    if (!image)
        return {};
    return drawableRect(x(), y(), image->width(), image->height());
}

const ImageEntry &TBackgroundSprite::tileBlock()
{
    constexpr int minimum = 128; // pixels each way
    // The cache is keyed by the ImagePtr itself, so assigning another image rebuilds the block.
    // onDraw has already checked that image is set and has a positive size.
    if (blockSource_ == image)
        return *block_;
    blockSource_ = image;
    const int w = image->width(), h = image->height();
    if (w >= minimum && h >= minimum) {
        block_ = image;
        return *block_;
    }
    // Ceiling division: a 20-pixel cell needs (128 + 19) / 20 = 7 copies, so the block is 140
    // wide. A 200 x 10 cell gives 1 copy across and 13 down.
    const int across = (minimum + w - 1) / w, down = (minimum + h - 1) / h;
    QImage picture(w * across, h * down, QImage::Format_ARGB32_Premultiplied);
    // Areas left uncovered by a cell stay clear in the premultiplied picture.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            image->drawPlain(p, QPoint(i * w, j * h), 0);
    // Painting is finished before the picture is handed to the new entry.
    p.end();
    block_ = std::make_shared<ImageEntry>(image->name(), picture);
    return *block_;
}

void TBackgroundSprite::onDraw(QPainter &canvas)
{
    if (!image)
        return;
    const int w = image->width(), h = image->height();
    if (w <= 0 || h <= 0 || image->patternCount() <= 0)
        return;
    if (!tiled) {
        // Untiled, only pattern 0 is drawn, at the cell's clamped corner.
        image->drawPlain(canvas, cellRect().topLeft(), 0);
        return;
    }
    const int left = Trunc(x()), top = Trunc(y());
    // Copies of a block of whole cells lie on the same grid as the cells themselves.
    const ImageEntry &block = tileBlock();
    const int bw = block.width(), bh = block.height();
    // Blocks are laid from the first start up to the surface's width and height.
    const QRect surface = engine().surfaceRect();
    // The first block that meets the surface in each direction; blocks repeat both ways.
    auto firstStart = [](long long origin, int size) {
        // The remainder keeps the sign of origin. Origin 50 with size 140 gives 50 - 140 = -90, a
        // block covering 0 to 49. Origin -30 stays -30, and origin 280 gives 0.
        long long offset = origin % size;
        if (offset > 0)
            offset -= size;
        return offset;
    };
    const long long startX = firstStart(left, bw), startY = firstStart(top, bh);
    // long long steps cannot overflow when the last block passes the surface edge.
    for (long long ty = startY; ty < surface.height(); ty += bh) {
        for (long long tx = startX; tx < surface.width(); tx += bw)
            block.drawPlain(canvas, QPoint(int(tx), int(ty)), 0);
    }
}
