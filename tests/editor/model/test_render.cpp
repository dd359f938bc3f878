// Drawing the arena: objects, the background, the selected object's marker, zoom and pan.
#include "editor/model/arenaview.h"
#include "tests/editor/model/arenafixture.h"

using editor::Tstaticsprite;

namespace {

// Pixels of the picture inside the rectangle that are mostly blue (the trigger box's hatch).
int bluePixels(const QImage &image, QRect r)
{
    int n = 0;
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.blue() > 100 && c.red() < 60 && c.green() < 60;
        }
    return n;
}

} // namespace

class RenderTest : public ArenaTest
{
protected:
    QImage frame(const ArenaView &view = {})
    {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        renderer.render(arena, image, view);
        return image;
    }
    ArenaRenderer renderer;
};

TEST_F(RenderTest, MarkerOnlyForTheSelectedObject)
{
    Tstaticsprite *turret = place("box", 20, 20);
    Tstaticsprite *other = place("box", 60, 20);
    EnvFunct f = EnvFunct::zero();
    f.tleft = 200;
    f.ttop = 100;
    f.tright = 300;
    f.tbottom = 200;
    f.x = 30;
    f.y = 250;
    f.spin = 0; // aims along +x
    turret->funct->setValues(f);
    f.tleft = 20;
    f.tright = 120;
    other->funct->setValues(f);
    const QRect box(200, 100, 100, 100), otherBox(20, 100, 100, 100);

    EXPECT_EQ(bluePixels(frame(), box), 0);
    arena.select(turret);
    const QImage shown = frame();
    EXPECT_GT(bluePixels(shown, box), 500);
    EXPECT_EQ(bluePixels(shown, otherBox), 0);
    int red = 0; // the launch point
    for (int y = 246; y <= 254; ++y)
        for (int x = 26; x <= 34; ++x)
            red += shown.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GE(red, 4);
    EXPECT_EQ(shown.pixelColor(100, 250).blue(), 128); // the aim, 100 pixels long
    EXPECT_EQ(shown.pixelColor(140, 250), QColor(Qt::black));
    arena.select(nullptr);
    EXPECT_EQ(bluePixels(frame(), box), 0);

    // With every reach shown, both boxes draw, the unselected one fainter.
    arena.markers.everyReach = true;
    other->funct->active = 1;
    turret->funct->active = 1;
    arena.select(turret);
    const QImage all = frame();
    EXPECT_GT(bluePixels(all, box), 500);
    EXPECT_GT(bluePixels(all, otherBox), 100);
    EXPECT_LT(bluePixels(all, otherBox), bluePixels(all, box));
}

TEST_F(RenderTest, HigherLayersCoverTheMarkerAndTheBackgroundTilesTheView)
{
    arena.setBackground(arena.imglist.find("back"));
    Tstaticsprite *wall = place("wall", 0, 0, 5);
    Tstaticsprite *turret = place("box", 100, 100);
    EnvFunct f = EnvFunct::zero();
    f.tleft = 0;
    f.ttop = 0;
    f.tright = 30;
    f.tbottom = 20;
    turret->funct->setValues(f);
    arena.select(turret);
    const QImage image = frame();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::gray)); // the wall lies above the marker
    EXPECT_EQ(image.pixelColor(399, 299), QColor(Qt::darkGreen));
    EXPECT_EQ(image.pixelColor(110, 110), QColor(Qt::yellow));
    (void)wall;
}

TEST_F(RenderTest, ZoomAndPanMapViewPixelsToArenaPixels)
{
    const struct
    {
        double zoom;
        QPoint pan;
        QPoint view;
        QPoint world;
    } cases[] = {
        {1.0, {0, 0}, {100, 100}, {100, 100}}, {1.0, {-50, 20}, {100, 100}, {150, 80}},
        {0.5, {0, 0}, {100, 100}, {200, 200}}, {0.5, {10, 10}, {11, 9}, {2, -2}},
        {2.0, {0, 0}, {101, 99}, {50, 49}},    {2.0, {-300, 40}, {0, 0}, {150, -20}},
    };
    for (const auto &c : cases) {
        const ArenaView view{c.zoom, c.pan};
        EXPECT_EQ(view.toWorld(c.view), c.world) << c.zoom << " " << c.view.x();
    }

    // Zooming about a point keeps the arena point under it.
    ArenaView view;
    view.pan = QPoint(-40, 25);
    const QPoint anchor(333, 222);
    const QPoint under = view.toWorld(anchor);
    for (double z : {2.0, 4.0, 8.0, 0.5, 0.25, 0.1, 1.0}) {
        view.zoomAbout(anchor, z);
        EXPECT_GE(view.zoom, ArenaView::minZoom);
        EXPECT_LE(view.zoom, ArenaView::maxZoom);
        EXPECT_LE((view.toWorld(anchor) - under).manhattanLength(), 2) << z;
    }

    // What is drawn lands where the mapping says.
    place("box", 50, 40); // 20 x 20, yellow
    ArenaView zoomed{2.0, QPoint(-60, -30)};
    const QImage image = frame(zoomed);
    EXPECT_EQ(image.pixelColor(41, 51), QColor(Qt::yellow)); // arena (50, 40)
    EXPECT_EQ(zoomed.toWorld(QPoint(41, 51)), QPoint(50, 40));
    EXPECT_EQ(image.pixelColor(38, 51), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(79, 89), QColor(Qt::yellow)); // arena (69, 59)
    EXPECT_EQ(image.pixelColor(81, 91), QColor(Qt::black));
}

TEST_F(RenderTest, DrawingOnlyTheChangedPartGivesTheWholePicture)
{
    arena.setBackground(arena.imglist.find("back"));
    for (int i = 0; i < 40; ++i) {
        Tstaticsprite *o = place(i % 2 ? "wall" : "box", (i * 37) % 380, (i * 53) % 280, i % 3);
        o->angle = i % 4 == 0 ? 30 : 0;
        o->alpha = i % 5 == 0 ? 120 : 256;
    }
    Tstaticsprite *moved = arena.objects()[7];
    arena.select(moved);
    for (const ArenaView &view :
         {ArenaView{}, ArenaView{2.0, QPoint(-90, -40)}, ArenaView{0.5, QPoint(13, 7)}}) {
        QImage parts(400, 300, QImage::Format_ARGB32_Premultiplied);
        renderer.render(arena, parts, view);
        for (int step = 0; step < 12; ++step) {
            const QRect was = ArenaRenderer::viewBounds(*moved, view);
            moved->setPosition(moved->x() + 17, moved->y() + (step % 2 ? -9 : 11));
            moved->angle += 9;
            renderer.render(arena, parts, view,
                            was.united(ArenaRenderer::viewBounds(*moved, view)));
        }
        EXPECT_EQ(parts, frame(view)) << view.zoom;
    }
}

TEST_F(RenderTest, SelectedObjectIsOutlinedOverEverything)
{
    Tstaticsprite *wall = place("wall", 100, 100); // 40 x 30, grey
    place("box", 130, 90, 5);                      // yellow, above the wall's right edge
    // Pixels of the column or row (view pixels) that are neither the ground, the wall nor the
    // box: the outline's.
    const auto outlined = [](const QImage &image, QPoint from, QPoint step, int count) {
        int n = 0;
        for (QPoint at = from; count-- > 0; at += step) {
            const QColor c = image.pixelColor(at);
            n += c == QColor(Qt::white) || c == QColor(Qt::black);
        }
        return n;
    };
    const QImage plain = frame();
    EXPECT_EQ(outlined(plain, {140, 100}, {0, 1}, 10), 0); // the box lies there
    arena.select(wall);
    const QImage shown = frame();
    EXPECT_EQ(outlined(shown, {99, 100}, {0, 1}, 30), 30);   // left edge, just outside
    EXPECT_EQ(outlined(shown, {140, 100}, {0, 1}, 10), 10);  // over the box
    EXPECT_EQ(outlined(shown, {100, 130}, {1, 0}, 30), 30);  // bottom edge
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::gray)); // the picture itself is not covered
    EXPECT_EQ(shown.pixelColor(139, 129), QColor(Qt::gray));
    int white = 0;
    for (int y = 99; y <= 130; ++y)
        white += shown.pixelColor(99, y) == QColor(Qt::white);
    EXPECT_GT(white, 5); // it shows on the black ground

    // At another zoom it stays one pixel wide, just outside the picture.
    const ArenaView zoomed{2.0, QPoint(-100, -100)};
    const QImage big = frame(zoomed);
    EXPECT_EQ(outlined(big, {99, 110}, {0, 1}, 50), 50);
    EXPECT_EQ(big.pixelColor(100, 110), QColor(Qt::gray));
    EXPECT_EQ(big.pixelColor(98, 110), QColor(Qt::black));

    // Turned, it follows the picture; unselected, nothing is left of it.
    wall->angle = 32;
    EXPECT_GT(outlined(frame(), {90, 115}, {1, 0}, 70), 1);
    wall->angle = 0;
    arena.select(nullptr);
    EXPECT_EQ(frame(), plain);
}
