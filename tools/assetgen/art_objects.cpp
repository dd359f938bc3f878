/*
 * Paints each placed object of the arena, its shots and its debris into a small picture, and
 * objectImages() lists them under fixed names. Each picture comes from a painter lambda handed to
 * painted() with a fixed canvas size. Its shapes are Qt paths or helper shapes such as
 * radialPath() and polygon(), filled from three-shade ramps. Pictures with random detail build an
 * Rng from a fixed seed inside the painter, so the same call repeats the same draws in the same
 * order. The turret and the crystal point along +x.
 */
#include "tools/assetgen/art_objects.h"

#include "tools/assetgen/paint.h"

#include <QLinearGradient>
#include <QtMath>
#include <array>

namespace {

// A stretch of wall seen from above: courses of bricks with a lit top edge.
QImage wall(int width, int height, uint32_t seed)
{
    return painted(width, height, [&](QPainter &p) {
        Rng rng(seed);
        // The longer side decides the orientation: 256 x 40 lays courses along x, 40 x 256 along
        // y, and one loop serves both by swapping coordinates.
        const bool across = width >= height;
        const int length = across ? width : height, thickness = across ? height : width;
        // Two courses split the thickness; with 40 pixels each course is 20 wide and its bricks 17
        // deep after the insets.
        const int courses = 2, course = thickness / courses;
        QPainterPath body;
        body.addRoundedRect(QRectF(1, 1, width - 2, height - 2), 4, 4);
        p.setBrush(palette::stone.dark);
        p.setPen(outlinePen(2));
        // The dark fill under the bricks shows through their gaps as mortar; the outline is drawn
        // again at the end so no brick covers the edge.
        p.drawPath(body);
        for (int c = 0; c < courses; ++c) {
            // The second course starts 18 pixels before the edge, so its joints fall between those
            // of the first.
            int pos = c % 2 ? -18 : 0;
            while (pos < length) {
                const int brick = 30 + rng.below(16);
                // a and b clip the brick to 0..length and trim 2.5 pixels off each end: a 30-pixel
                // brick at -18 keeps 2.5..9.5, and pieces no wider than 4 are skipped while pos
                // still advances.
                const double a = std::max(pos, 0) + 2.5, b = std::min(pos + brick, length) - 2.5;
                if (b - a > 4) {
                    QRectF r = across ? QRectF(a, c * course + 2.5, b - a, course - 3)
                                      : QRectF(c * course + 2.5, a, course - 3, b - a);
                    const int s = rng.below(20) - 10;
                    // A factor below 100 makes lighter() return a darker colour, so s shifts each
                    // brick's light and mid shades a few percent either way while the dark shade
                    // stays fixed.
                    const Ramp ramp{palette::stone.light.lighter(100 + s),
                                    palette::stone.mid.lighter(100 + s), palette::stone.dark};
                    QPainterPath brickPath;
                    brickPath.addRoundedRect(r, 3, 3);
                    shadedPath(p, brickPath, ramp, 0);
                }
                pos += brick;
            }
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(outlinePen(2));
        p.drawPath(body);
    });
}

QImage pillar()
{
    return painted(64, 64, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(QRectF(6, 8, 56, 56));
        shadedEllipse(p, QRectF(2, 2, 58, 58), palette::stone, 2);
        shadedEllipse(p, QRectF(10, 10, 42, 42), palette::stone, 1.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette::stone.dark, 1.5));
        // Eight ticks between radii 22 and 28 around (31, 31), the centre of the outer disc, mark
        // the flutes.
        for (int i = 0; i < 8; ++i) {
            const double a = 2 * M_PI * i / 8;
            p.drawLine(QPointF(31 + 22 * std::cos(a), 31 + 22 * std::sin(a)),
                       QPointF(31 + 28 * std::cos(a), 31 + 28 * std::sin(a)));
        }
    });
}

QImage boulder()
{
    return painted(52, 52, [&](QPainter &p) {
        Rng rng(77);
        const QPainterPath rock =
            radialPath(QPointF(26, 26), 11, [&rng](int) { return 22 + rng.signedUniform() * 3; });
        shadedPath(p, rock, palette::mossStone, 2);
        p.setPen(QPen(palette::mossStone.dark, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 30), QPointF(28, 36));
        p.drawLine(QPointF(28, 36), QPointF(36, 31));
    });
}

QImage crate()
{
    return painted(48, 48, [&](QPainter &p) {
        QPainterPath box;
        box.addRoundedRect(QRectF(1.5, 1.5, 45, 45), 3, 3);
        shadedPath(p, box, palette::wood, 2);
        p.setPen(QPen(palette::wood.dark, 1.2));
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(6, 6 + i * 9), QPointF(42, 6 + i * 9));
        QPen frame(palette::outline, 6.5, Qt::SolidLine, Qt::SquareCap);
        QPen beam(palette::wood.light.darker(110), 4, Qt::SolidLine, Qt::SquareCap);
        // Frame and diagonal brace are drawn twice, first with the wide dark pen and then with the
        // narrower light one, leaving a dark border around each beam.
        for (const QPen &pen : {frame, beam}) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(5, 5, 38, 38));
            p.drawLine(QPointF(7, 7), QPointF(41, 41));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(palette::steel.mid);
        for (QPointF c : {QPointF(5, 5), QPointF(43, 5), QPointF(5, 43), QPointF(43, 43)})
            p.drawEllipse(c, 1.6, 1.6);
    });
}

QImage barrel()
{
    return painted(40, 40, [&](QPainter &p) {
        shadedEllipse(p, QRectF(1.5, 1.5, 37, 37), palette::wood, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette::steel.dark, 3));
        p.drawEllipse(QRectF(4, 4, 32, 32));
        p.setPen(QPen(palette::wood.dark, 1.2));
        // Five stave lines, 5 pixels apart from x = 10 to 30, inside the 32-pixel hoop.
        for (int i = -2; i <= 2; ++i)
            p.drawLine(QPointF(20 + i * 5, 9), QPointF(20 + i * 5, 31));
        shadedEllipse(p, QRectF(16, 16, 8, 8), palette::wood, 1.2); // the bung
    });
}

// A pool that fills its rectangle: the whole rectangle counts as water in the game.
QImage pool(int width, int height)
{
    return painted(width, height, [&](QPainter &p) {
        QPainterPath rim;
        rim.addRoundedRect(QRectF(1, 1, width - 2, height - 2), 34, 34);
        shadedPath(p, rim, palette::stone, 2);
        QPainterPath water;
        // The water is inset 10 pixels from the stone rim, which fills the whole rectangle.
        water.addRoundedRect(QRectF(10, 10, width - 20, height - 20), 26, 26);
        QLinearGradient g(0, 10, 0, height - 10);
        g.setColorAt(0, palette::water.dark);
        g.setColorAt(0.25, palette::water.mid);
        g.setColorAt(1, palette::water.dark.darker(120));
        p.setBrush(g);
        p.setPen(outlinePen(1.5));
        p.drawPath(water);
        Rng rng(31);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 14; ++i) {
            // Ripple centres fall between 40 and width - 40 across and 30 and height - 30 down for
            // uniform() values between 0 and 1.
            const double cx = 40 + rng.uniform() * (width - 80),
                         cy = 30 + rng.uniform() * (height - 60);
            const double w = 20 + rng.uniform() * 40;
            p.setPen(QPen(withAlpha(palette::water.light, 90 + rng.below(80)), 2, Qt::SolidLine,
                          Qt::RoundCap));
            // drawArc takes sixteenths of a degree: this arc runs from 200 to 340 degrees through
            // 270, the lower part of a flat 8-pixel ellipse.
            p.drawArc(QRectF(cx - w / 2, cy - 4, w, 8), 200 * 16, 140 * 16);
        }
    });
}

// The turret: a crossbow on a round stone base, pointing along +x.
QImage turret()
{
    return painted(64, 64, [&](QPainter &p) {
        shadedEllipse(p, QRectF(6, 6, 52, 52), palette::stone, 2);
        shadedEllipse(p, QRectF(16, 16, 32, 32), palette::steel, 1.5);
        outlinedLine(p, QPointF(22, 32), QPointF(60, 32), palette::wood.mid, 4, 7);
        QPainterPath bow;
        bow.moveTo(44, 6);
        bow.cubicTo(56, 14, 56, 50, 44, 58);
        p.setBrush(Qt::NoBrush);
        // The bow is stroked wide and dark, then narrow and light, so the limb gets an outline.
        p.setPen(QPen(palette::outline, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(bow);
        p.setPen(QPen(palette::wood.light, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(bow);
        p.setPen(QPen(palette::bone.light, 1.2));
        // The string runs from both bow tips to the nock at (34, 32), which the gold boss drawn
        // next covers.
        p.drawLine(QPointF(44, 6), QPointF(34, 32));
        p.drawLine(QPointF(34, 32), QPointF(44, 58));
        shadedEllipse(p, QRectF(26, 27, 10, 10), palette::gold, 1.2);
    });
}

// A crystal on a stone plinth; it fires pulses of draining magic.
QImage crystal()
{
    return painted(64, 64, [&](QPainter &p) {
        shadedEllipse(p, QRectF(4, 4, 56, 56), palette::stone, 2);
        glow(p, QPointF(32, 32), 26, QColor(0xc8, 0x80, 0xff, 170));
        const QPainterPath gem =
            radialPath(QPointF(32, 32), 6, [](int i) { return i % 2 ? 13.0 : 18.0; });
        shadedPath(p, gem,
                   {QColor(0xf0, 0xd0, 0xff), QColor(0xa0, 0x50, 0xe0), QColor(0x4a, 0x1c, 0x7a)},
                   1.8);
        p.setPen(QPen(withAlpha(Qt::white, 170), 1.2));
        p.drawLine(QPointF(32, 32), QPointF(50, 32)); // the facet that points the way it fires
        p.drawLine(QPointF(32, 32), QPointF(23, 17));
        p.drawLine(QPointF(32, 32), QPointF(23, 47));
    });
}

// The crystal's pulse: a violet ring.
QImage pulseRing()
{
    return painted(36, 36, [&](QPainter &p) {
        const QPointF c(18, 18);
        glow(p, c, 17.5, QColor(0xd0, 0x90, 0xff, 90));
        p.setBrush(Qt::NoBrush);
        // One circle stroked three times, wide dark, medium violet, then thin and pale, gives an
        // outlined ring with a bright core.
        p.setPen(QPen(withAlpha(palette::outline, 200), 5));
        p.drawEllipse(c, 12, 12);
        p.setPen(QPen(QColor(0xb0, 0x60, 0xf0), 3.4));
        p.drawEllipse(c, 12, 12);
        p.setPen(QPen(QColor(0xf0, 0xd8, 0xff), 1.2));
        p.drawEllipse(c, 12, 12);
    });
}

QImage bolt()
{
    return painted(30, 8, [&](QPainter &p) {
        outlinedLine(p, QPointF(3, 4), QPointF(24, 4), palette::steel.dark, 1.6, 3.2);
        // side -1 and 1 mirror the fletching above and below the shaft at y = 4.
        for (int side : {-1, 1}) {
            const QPainterPath f = polygon({QPointF(9, 4), QPointF(4, 4 + side * 3.4),
                                            QPointF(1, 4 + side * 3.4), QPointF(3, 4)});
            shadedPath(p, f, palette::blood, 0.9);
        }
        shadedPath(p, polygon({QPointF(29.5, 4), QPointF(22, 0.8), QPointF(22, 7.2)}),
                   palette::steel, 1.0);
    });
}

QImage tree()
{
    return painted(170, 170, [&](QPainter &p) {
        Rng rng(5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QRectF(16, 22, 150, 146));
        for (int i = 0; i < 9; ++i) {
            // Nine lobes on a circle of radius 42 around (84, 84), each 30 to 40 pixels in radius,
            // make the crown's edge; the central disc then covers their inner halves.
            const double a = 2 * M_PI * i / 9, r = 42;
            const QPointF c(84 + r * std::cos(a), 84 + r * std::sin(a));
            const double s = 30 + rng.uniform() * 10;
            shadedEllipse(p, QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s), palette::leaf, 2);
        }
        shadedEllipse(p, QRectF(44, 44, 80, 80), palette::leaf, 2);
        p.setBrush(withAlpha(palette::leaf.light, 140));
        for (int i = 0; i < 30; ++i) {
            const double a = rng.uniform() * 2 * M_PI, r = rng.uniform() * 70;
            p.drawEllipse(QPointF(84 + r * std::cos(a), 84 + r * std::sin(a)), 3, 2);
        }
    });
}

QImage flowers()
{
    return painted(120, 80, [&](QPainter &p) {
        Rng rng(3);
        QPainterPath bed;
        bed.addEllipse(QRectF(2, 2, 116, 76));
        shadedPath(p, bed,
                   {QColor(0x5e, 0x4a, 0x30), QColor(0x44, 0x34, 0x22), QColor(0x2a, 0x20, 0x16)},
                   1.5);
        const std::array<Ramp, 3> petals{palette::blood, palette::gold, palette::bone};
        for (int i = 0; i < 22; ++i) {
            // The square root of a uniform value spreads flowers evenly over the area instead of
            // crowding the centre; radii 48 and 30 keep every 10-pixel flower inside the 116 x 76
            // bed.
            const double a = rng.uniform() * 2 * M_PI, r = std::sqrt(rng.uniform());
            const QPointF c(60 + r * 48 * std::cos(a), 40 + r * 30 * std::sin(a));
            shadedEllipse(p, QRectF(c.x() - 5, c.y() - 5, 10, 10), palette::leaf, 1);
            // Petal colours cycle through the three ramps in turn.
            shadedEllipse(p, QRectF(c.x() - 3, c.y() - 3, 6, 6), petals[i % 3], 0.8);
        }
    });
}

// A magic circle inlaid in the floor between the players.
QImage rune()
{
    return painted(200, 200, [&](QPainter &p) {
        const QPointF c(100, 100);
        const QColor line(0x9a, 0xe0, 0xff, 150);
        p.setBrush(Qt::NoBrush);
        // Each ring is stroked wide and faint dark first, then with the thin light line on top.
        for (double r : {96.0, 84.0, 46.0}) {
            p.setPen(QPen(withAlpha(palette::outline, 120), 5));
            p.drawEllipse(c, r, r);
            p.setPen(QPen(line, 2));
            p.drawEllipse(c, r, r);
        }
        QPainterPath star;
        for (int i = 0; i <= 5; ++i) {
            // Steps of 144 degrees from the top visit every second vertex of a pentagon; the sixth
            // point, at 630 degrees, lands on the first again and closes the star on the 84 ring.
            const double a = qDegreesToRadians(-90.0 + i * 144.0);
            const QPointF pt(c.x() + 84 * std::cos(a), c.y() + 84 * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        p.setPen(QPen(line, 2));
        p.drawPath(star);
        QPainterPath glyphs;
        for (int i = 0; i < 12; ++i) {
            const double a = qDegreesToRadians(i * 30.0);
            // d points outward and s across it; each of the twelve chevrons has its tip at radius
            // 93, pointing away from the centre between the two outer rings.
            const QPointF d(std::cos(a), std::sin(a)), s(-d.y(), d.x());
            glyphs.moveTo(c + d * 87 + s * 3);
            glyphs.lineTo(c + d * 93);
            glyphs.lineTo(c + d * 87 - s * 3);
        }
        p.drawPath(glyphs);
    });
}

QImage splinter()
{
    return painted(14, 6, [&](QPainter &p) {
        shadedPath(p, polygon({QPointF(1, 3), QPointF(6, 1), QPointF(13, 2), QPointF(8, 5)}),
                   palette::wood, 0.9);
    });
}

QImage pebble()
{
    return painted(10, 10, [&](QPainter &p) {
        shadedPath(
            p, polygon({QPointF(1, 5), QPointF(4, 1), QPointF(9, 3), QPointF(8, 8), QPointF(3, 9)}),
            palette::stone, 0.9);
    });
}

} // namespace

std::vector<ImageRecord> objectImages()
{
    // The two wall orientations use different seeds, so their brick patterns differ.
    return {
        imageRecord("stena", wall(256, 40, 41)),
        imageRecord("stenav", wall(40, 256, 42)),
        imageRecord("stlp", pillar()),
        imageRecord("balvan", boulder()),
        imageRecord("debna", crate()),
        imageRecord("sud", barrel()),
        imageRecord("jazero", pool(380, 200)),
        imageRecord("vez", turret()),
        imageRecord("sip", bolt()),
        imageRecord("krystal", crystal()),
        imageRecord("vlna", pulseRing()),
        imageRecord("strom", tree()),
        imageRecord("kvety", flowers()),
        imageRecord("runa", rune()),
        imageRecord("trieska", splinter()),
        imageRecord("kamienok", pebble()),
    };
}
