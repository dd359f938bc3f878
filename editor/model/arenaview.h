#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTransform>

class Arena;
class ImageEntry;
class TImageSpriteEx;
namespace editor {
class Tstaticsprite;
}

// How the display shows the arena: a zoom about the world's origin, then a pan in view pixels.
// At zoom 1 with no pan a view pixel is a world pixel, as the world never scrolls.
struct ArenaView
{
    static constexpr double minZoom = 0.25;
    static constexpr double maxZoom = 4.0;

    double zoom = 1.0;
    QPoint pan;   // view position of the world's origin
    int grid = 0; // snapping grid drawn over the background, pixels; 0 = off

    QTransform transform() const;
    // The world pixel under a view pixel (rounded down at every zoom).
    QPoint toWorld(QPoint view) const;
    // The part of the world a view of this size shows.
    QRect visibleWorld(QSize viewSize) const;
    // Changes the zoom (kept within its bounds) so that the world point under `anchor` stays
    // under it.
    void zoomAbout(QPoint anchor, double newZoom);
    bool isPlain() const { return zoom == 1.0 && pan.isNull(); }
};

// Draws the arena into a picture of the view's size: black, then the world's sprites in layer
// order through their own drawing, the background tiled over the whole view, then the grid,
// and over everything a thin outline around the selected object.
// Sprites wholly out of view are skipped; what is drawn is the same.
class ArenaRenderer
{
public:
    // Draws the whole view, or only the part of it inside `dirty` (view pixels): the rest of
    // the picture stays as the last frame left it, and inside the part the result is the same.
    void render(Arena &arena, QImage &target, const ArenaView &view, const QRect &dirty = {});
    // The part of the view an object covers (turned, at this zoom), with a margin for the
    // smoothing of scaled pictures.
    static QRect viewBounds(const TImageSpriteEx &sprite, const ArenaView &view);

private:
    void prepareTile(const ImageEntry &entry);
    void drawBackground(QPainter &p, const ImageEntry &entry, const QRect &world);
    void drawGrid(QPainter &p, const ArenaView &view, const QRect &world);
    static void drawSelection(QPainter &p, const editor::Tstaticsprite &object,
                              const ArenaView &view);

    qint64 tileKey_ = 0; // the picture the tile was cut from
    QImage tile_;
    bool tileOpaque_ = false; // no see-through pixel: the tile replaces what lies beneath
};
