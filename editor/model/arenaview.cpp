/*
 * Maps between view and world coordinates and paints the arena into a picture. ArenaView scales by
 * zoom, then shifts by pan; toWorld undoes that with rounding down, and zoomAbout keeps one world
 * point fixed under the pointer. ArenaRenderer::render clips to the dirty part, fills it black
 * unless the background tile is opaque, then walks the engine's draw list: the background with the
 * grid in its place, the other sprites skipped when wholly outside the world part, and last the
 * selection outline. The tile and its opacity are cached by the picture's cacheKey, so prepareTile
 * runs before the fill test and before drawBackground.
 */
#include "editor/model/arenaview.h"

#include "editor/model/arena.h"
#include "platform/core/units.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

using editor::Tfunct;
using editor::Tstaticsprite;

QTransform ArenaView::transform() const
{
    // World x maps to x · zoom + pan.x, and likewise for y.
    return QTransform(zoom, 0, 0, zoom, pan.x(), pan.y());
}

QPoint ArenaView::toWorld(QPoint view) const
{
    // Floor rather than truncation, so that points left of or above the origin round down: zoom 2,
    // pan 0, view −1 gives −0.5, so −1, where int() would give 0.
    return QPoint(int(std::floor((view.x() - pan.x()) / zoom)),
                  int(std::floor((view.y() - pan.y()) / zoom)));
}

QRect ArenaView::visibleWorld(QSize viewSize) const
{
    const QPoint topLeft = toWorld(QPoint(0, 0));
    const QPoint bottomRight = toWorld(QPoint(viewSize.width(), viewSize.height()));
    // QRect(topLeft, bottomRight) includes its bottom-right pixel; one more pixel on each side
    // covers the rounding.
    return QRect(topLeft, bottomRight).adjusted(-1, -1, 1, 1);
}

void ArenaView::zoomAbout(QPoint anchor, double newZoom)
{
    newZoom = std::clamp(newZoom, minZoom, maxZoom);
    // The world point under the anchor, exactly, before and after.
    const double wx = (anchor.x() - pan.x()) / zoom, wy = (anchor.y() - pan.y()) / zoom;
    zoom = newZoom;
    // Pan is rounded, so the anchor stays within half a view pixel. Anchor x 100, pan 0, zoom 1
    // gives wx 100; at zoom 2 pan.x becomes 100 − 200 = −100, and toWorld(100) is (100 + 100) / 2
    // = 100 again.
    pan =
        QPoint(int(std::lround(anchor.x() - wx * zoom)), int(std::lround(anchor.y() - wy * zoom)));
}

namespace {

// A turned picture stays within the circle around its centre through its corners.
QRect outerBounds(const TImageSpriteEx &s)
{
    const QRect r = s.boundsRect();
    // A low byte of 0 is unturned; a turned picture gets the circle through its corners plus 2
    // pixels, rounded outward.
    if ((s.angle & 0xff) == 0)
        return r;
    const double radius = std::hypot(double(s.width()), double(s.height())) / 2 + 2;
    const QPointF c = QRectF(r).center();
    return QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius).toAlignedRect();
}

} // namespace

QRect ArenaRenderer::viewBounds(const TImageSpriteEx &sprite, const ArenaView &view)
{
    return view.transform()
        .mapRect(QRectF(outerBounds(sprite)))
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

void ArenaRenderer::render(Arena &arena, QImage &target, const ArenaView &view, const QRect &dirty)
{
    if (target.isNull())
        return;
    // An empty dirty means the whole picture; a dirty area wholly outside it draws nothing.
    const QRect part = dirty.isEmpty() ? target.rect() : dirty.intersected(target.rect());
    if (part.isEmpty())
        return;
    QPainter p(&target);
    p.setClipRect(part);
    const TBackgroundSprite *background = arena.background();
    // The tile is prepared before the fill test, since tileOpaque_ must describe the current
    // picture.
    if (background && background->image)
        prepareTile(*background->image);
    // An opaque background covers everything: no black beneath it.
    if (!(background && background->visible && background->image && tileOpaque_))
        p.fillRect(part, Qt::black);
    p.setTransform(view.transform());
    // Shrunk pictures are smoothed; at zoom 1 and above the pixels are kept sharp.
    if (view.zoom < 1.0)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect world =
        view.transform().inverted().mapRect(QRectF(part)).toAlignedRect().adjusted(-1, -1, 1, 1);
    // Hooks never change the list while drawing, but walk a copy as the engine does.
    const std::vector<TSprite *> order = arena.Engine.drawList();
    for (TSprite *s : order) {
        if (!s->visible || s->dead())
            continue;
        if (s == background) {
            if (background->image)
                drawBackground(p, *background->image, world);
            if (view.grid > 0)
                drawGrid(p, view, world);
            continue;
        }
        // Function sprites are culled by their reach, image sprites by their turned outer bounds,
        // the rest by their plain bounds; the world part is checked in world pixels.
        if (auto *f = dynamic_cast<Tfunct *>(s)) {
            if (f->reachBounds().intersects(world))
                f->onDraw(p);
        } else if (auto *o = dynamic_cast<TImageSpriteEx *>(s)) {
            if (outerBounds(*o).intersects(world))
                o->onDraw(p);
        } else if (s->boundsRect().intersects(world)) {
            s->onDraw(p);
        }
    }
    // With no background the grid lies over all sprites instead of directly above the background's
    // layer.
    if (!background && view.grid > 0)
        drawGrid(p, view, world);
    if (const Tstaticsprite *o = arena.selected(); o && !o->dead())
        drawSelection(p, *o, view);
}

void ArenaRenderer::drawSelection(QPainter &p, const Tstaticsprite &o, const ArenaView &view)
{
    // A line one view pixel wide just outside the picture, at every zoom: white, dashed with
    // black, so that it shows on any ground.
    p.save();
    // The transform is reset, so the outline's place and its cosmetic one-pixel pens are in view
    // pixels at any zoom.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    QPen light(Qt::white, 1);
    light.setCosmetic(true);
    QPen dark(Qt::black, 1, Qt::CustomDashLine);
    dark.setCosmetic(true);
    dark.setDashPattern({3, 3});
    const QRect r = o.boundsRect();
    const QRectF shape(r.left(), r.top(), std::max(r.width(), 0), std::max(r.height(), 0));
    if ((o.angle & 0xff) == 0) {
        const QRect v = view.transform().mapRect(shape).toAlignedRect();
        // A picture 10 pixels wide at view x 0 gives a rectangle from −1 over width 11, whose
        // one-pixel line covers −1 and 10, just outside pixels 0 to 9.
        const QRect around(v.left() - 1, v.top() - 1, v.width() + 1, v.height() + 1);
        // White is drawn first and the dashed black over it, so the line alternates white and
        // black.
        for (const QPen &pen : {light, dark}) {
            p.setPen(pen);
            p.drawRect(around);
        }
    } else {
        // Turned about its centre as its picture is.
        const QPointF centre(double((2LL * r.left() + r.width()) / 2),
                             double((2LL * r.top() + r.height()) / 2));
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        // A full turn is 256 steps: angle 64 turns 90 degrees.
        turn.rotate(double(o.angle & 0xff) * 360.0 / 256.0);
        const QPolygonF outline = (turn * view.transform())
                                      .map(QPolygonF(QRectF(-shape.width() / 2, -shape.height() / 2,
                                                            shape.width(), shape.height())));
        for (const QPen &pen : {light, dark}) {
            p.setPen(pen);
            p.drawPolygon(outline);
        }
    }
    p.restore();
}

void ArenaRenderer::prepareTile(const ImageEntry &entry)
{
    // The same cacheKey means the tile and its opacity already fit this picture.
    if (tileKey_ == entry.picture().cacheKey())
        return;
    tileKey_ = entry.picture().cacheKey();
    const QRect pattern = entry.patternRect(0);
    // An empty pattern gives no tile; a pattern equal to the whole picture uses the picture
    // itself, else the pattern part is copied.
    tile_ = pattern.isEmpty()                   ? QImage()
            : pattern == entry.picture().rect() ? entry.picture()
                                                : entry.picture().copy(pattern);
    // A null tile is never opaque; otherwise every pixel's alpha is read and the scan stops at the
    // first below 255.
    tileOpaque_ = !tile_.isNull();
    for (int y = 0; y < tile_.height() && tileOpaque_; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(tile_.constScanLine(y));
        for (int x = 0; x < tile_.width(); ++x)
            if (qAlpha(line[x]) != 255) {
                tileOpaque_ = false;
                break;
            }
    }
}

void ArenaRenderer::drawBackground(QPainter &p, const ImageEntry &entry, const QRect &world)
{
    if (entry.width() <= 0 || entry.height() <= 0 || tile_.isNull())
        return;
    // Copies of the picture from the world's origin, as the tiled background lies. An opaque
    // one is copied rather than blended.
    p.save();
    if (tileOpaque_)
        p.setCompositionMode(QPainter::CompositionMode_Source);
    // The brush's texture is laid from the world's origin, so the copies line up the same whatever
    // part is filled.
    p.fillRect(world, QBrush(tile_));
    p.restore();
}

void ArenaRenderer::drawGrid(QPainter &p, const ArenaView &view, const QRect &world)
{
    const int step = view.grid;
    // Lines closer than four view pixels would only grey the picture.
    if (step * view.zoom < 4)
        return;
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 48), 0));
    // Lines start one step before the grid line that units::div finds at the left edge and run in
    // long long to one step past the right edge, so adding step cannot overflow int.
    const int x0 = units::div(world.left(), step) * step - step;
    const int y0 = units::div(world.top(), step) * step - step;
    for (long long x = x0; x <= world.right() + step; x += step)
        p.drawLine(QPointF(x, world.top()), QPointF(x, world.bottom() + 1));
    for (long long y = y0; y <= world.bottom() + step; y += step)
        p.drawLine(QPointF(world.left(), y), QPointF(world.right() + 1, y));
    p.restore();
}
