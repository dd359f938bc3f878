/*
 * Builds the two program icons as lists of filled, outlined shapes on a 256-unit canvas, and turns
 * any such list into a raster picture or an SVG document. gameIcon and editorIcon assemble the
 * shapes from the helpers in the anonymous namespace, and the shapes are drawn in list order, so
 * later ones cover earlier ones. iconPicture paints the list with Qt brushes and pens after
 * scaling the canvas to the wanted size, while iconSvg writes the same fills, strokes and path
 * elements as SVG text, so both outputs come from one description. writeIconTheme renders one PNG
 * for each entry of iconSizes plus the SVG, and writes them into the theme folders.
 */
#include "tools/assetgen/icons.h"

#include "platform/core/error.h"
#include "tools/assetgen/paint.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace {

// Side of the square coordinate space every drawing uses; iconPicture scales by size / canvasSize,
// e.g. 0.0625 for a 16-pixel picture.
constexpr double canvasSize = 256;

// A solid fill is a single stop, whose colour both renderers read with stops.front().
IconFill solid(const QColor &c)
{
    return {IconFill::Kind::solid, {}, {}, {{0.0, c}}};
}

IconFill linear(QPointF from, QPointF to, std::vector<std::pair<double, QColor>> stops)
{
    return {IconFill::Kind::linear, from, to, std::move(stops)};
}

// Light from the top left, as every generated picture has it.
IconFill lit(const QRectF &bounds, const Ramp &ramp)
{
    // The same gradient that shade() in paint.cpp builds, kept as an IconFill so the SVG can
    // reproduce it. Its centre sits 32% across and 30% down the bounds, and its radius is three
    // quarters of the longer side, carried as the distance from `from` to `to`. For a 48 x 44
    // block at (40, 168) that gives centre (55.36, 181.2) and radius 36.
    const QPointF focus(bounds.left() + bounds.width() * 0.32,
                        bounds.top() + bounds.height() * 0.3);
    const double r = std::max(bounds.width(), bounds.height()) * 0.75;
    return {IconFill::Kind::radial,
            focus,
            focus + QPointF(r, 0),
            {{0.0, ramp.light}, {0.45, ramp.mid}, {1.0, ramp.dark}}};
}

// Each outlined shape is shaded by its own bounding box, so every part of a figure gets its own
// highlight.
IconShape outlined(const QPainterPath &path, const Ramp &ramp, double width = 6)
{
    return {path, lit(path.boundingRect(), ramp), palette::outline, width};
}

QPainterPath circle(QPointF centre, double r)
{
    QPainterPath p;
    p.addEllipse(centre, r, r);
    return p;
}

// The ground every icon stands on: a rounded square of night sky.
IconShape backdrop()
{
    QPainterPath p;
    // A 232-unit square inset 12 units on each side with 44-unit corner radii; the vertical
    // gradient runs from its top edge to its bottom edge.
    p.addRoundedRect(QRectF(12, 12, 232, 232), 44, 44);
    return {p,
            linear({128, 12}, {128, 244},
                   {{0.0, QColor(0x3a, 0x4f, 0x96)}, {1.0, QColor(0x14, 0x19, 0x36)}}),
            palette::outline, 6};
}

// A wizard standing on `base`, his hat's tip bent toward `facing` (+1 right, -1 left).
void addWizard(IconDrawing &d, double cx, double base, const Ramp &robe, int facing)
{
    // Robe: a trapezoid 84 units wide at the base, narrowing to 32 at base - 66, with its bottom
    // edge bowed below base by a quadratic curve through a control point 12 units lower.
    QPainterPath body;
    body.moveTo(cx - 42, base);
    body.quadTo(cx, base + 12, cx + 42, base);
    body.lineTo(cx + 16, base - 66);
    body.lineTo(cx - 16, base - 66);
    body.closeSubpath();
    d.push_back(outlined(body, robe));
    // The head (radius 20, bottom at base - 60) overlaps the robe's top by 6 units, and the hat
    // pushed after it covers the head above base - 88; reordering these pushes changes which part
    // shows.
    d.push_back(outlined(circle({cx, base - 80}, 20), palette::skin));
    d.push_back(outlined(
        polygon({{cx - 34, base - 88}, {cx + 34, base - 88}, {cx + facing * 24, base - 152}}),
        robe));
}

// The point `distance` along `direction` and `side` along `normal`; with unit vectors both are
// lengths in canvas units.
QPointF along(QPointF from, QPointF direction, double distance, QPointF normal, double side)
{
    return from + direction * distance + normal * side;
}

} // namespace

IconDrawing gameIcon()
{
    IconDrawing d{backdrop()};
    QPainterPath floor;
    floor.addEllipse(QPointF(128, 206), 100, 20);
    // A shadow ellipse at alpha 170 under both wizards, pushed first so their feet stand on it.
    d.push_back({floor, solid(withAlpha(palette::stone.dark, 170))});
    // Positive facing bends the left wizard's hat toward the right one and negative bends the
    // right one's back, so the two face each other.
    addWizard(d, 70, 204, palette::blue, +1);
    addWizard(d, 186, 204, palette::green, -1);
    // The spell between them, with its glow.
    d.push_back(
        {circle({128, 104}, 58),
         {IconFill::Kind::radial,
          {128, 104},
          {186, 104},
          {{0.0, withAlpha(palette::fire.mid, 230)}, {1.0, withAlpha(palette::fire.mid, 0)}}}});
    // A star of 16 vertices alternating radius 34 (even i) and 13 (odd i), which gives eight
    // spikes; i = 16 is even again, so the closing vertex matches the first.
    d.push_back(outlined(radialPath({128, 104}, 16, [](int i) { return i % 2 ? 13.0 : 34.0; }),
                         palette::fire, 5));
    return d;
}

IconDrawing editorIcon()
{
    IconDrawing d{backdrop()};
    // A pyramid of arena blocks: three below, two, one on top.
    const QPointF corners[] = {{40, 168}, {92, 168}, {144, 168}, {66, 122}, {118, 122}, {92, 76}};
    // Corners are top-left points: 48 x 44 blocks spaced 52 across and 46 down leave gaps of 4 and
    // 2 units, and the bottom row is pushed first so the upper rows overlap it.
    for (const QPointF &c : corners) {
        QPainterPath block;
        block.addRoundedRect(QRectF(c, QSizeF(48, 44)), 7, 7);
        d.push_back(outlined(block, palette::stone, 5));
    }
    // A pencil over them, its point down at the left.
    const QPointF tip(150, 176), end(222, 46);
    // Unit vector from tip to end (a length of about 148.6) and its perpendicular, so band
    // distances and widths are in canvas units.
    const QPointF axis = (end - tip) / QLineF(tip, end).length();
    const QPointF normal(-axis.y(), axis.x());
    const double w = 15;
    // A quadrilateral 2w = 30 units wide, covering distances `from` to `to` along the pencil's
    // axis.
    const auto band = [&](double from, double to) {
        return polygon({along(tip, axis, from, normal, -w), along(tip, axis, to, normal, -w),
                        along(tip, axis, to, normal, w), along(tip, axis, from, normal, w)});
    };
    // The bands follow each other along the axis, 34 to 112, 112 to 124, then 124 to 142, so the
    // shaft stops short of `end`.
    d.push_back(outlined(band(34, 112), palette::gold, 5));
    d.push_back(outlined(band(112, 124), palette::steel, 5));
    d.push_back(outlined(
        band(124, 142),
        {QColor(0xff, 0xb8, 0xc4), QColor(0xf0, 0x7c, 0x90), QColor(0x98, 0x34, 0x4a)}, 5));
    // The sharpened cone: a triangle from the tip widening to the full half-width w at distance
    // 34, where the first band starts.
    d.push_back(
        outlined(polygon({tip, along(tip, axis, 34, normal, -w), along(tip, axis, 34, normal, w)}),
                 palette::wood, 5));
    // The dark point scales the half-width by 12 / 34 at distance 12, about 5.3 units, so its
    // sides lie on the cone's sides.
    d.push_back({polygon({tip, along(tip, axis, 12, normal, -w * 12 / 34),
                          along(tip, axis, 12, normal, w * 12 / 34)}),
                 solid(palette::outline)});
    return d;
}

QImage iconPicture(const IconDrawing &drawing, int size)
{
    // Shapes are painted in list order with a fresh brush each; a radial gradient takes its radius
    // as the length from `from` to `to`, as lit() and IconFill define it.
    return painted(size, size, [&](QPainter &p) {
        p.scale(size / canvasSize, size / canvasSize);
        for (const IconShape &s : drawing) {
            QBrush brush;
            if (s.fill.kind == IconFill::Kind::solid) {
                brush = QBrush(s.fill.stops.front().second);
            } else {
                QGradient g = s.fill.kind == IconFill::Kind::linear
                                  ? QGradient(QLinearGradient(s.fill.from, s.fill.to))
                                  : QGradient(QRadialGradient(
                                        s.fill.from, QLineF(s.fill.from, s.fill.to).length()));
                for (const auto &[offset, colour] : s.fill.stops)
                    g.setColorAt(offset, colour);
                brush = QBrush(g);
            }
            p.setBrush(brush);
            // A transparent stroke means no outline, the same test iconSvg uses, so both outputs
            // agree.
            if (s.stroke.alpha() > 0) {
                QPen pen(s.stroke, s.strokeWidth);
                pen.setJoinStyle(Qt::RoundJoin);
                p.setPen(pen);
            } else {
                p.setPen(Qt::NoPen);
            }
            p.drawPath(s.path);
        }
    });
}

namespace {

QString number(double v)
{
    // Whole hundredths are plenty for 256 units; -0 prints as 0.
    const double rounded = std::round(v * 100) / 100;
    // Precision 8 in 'g' keeps every hundredth of a canvas value in plain notation; e.g. 55.356
    // becomes 55.36, and -0.001 rounds to -0 and prints as 0.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 8);
}

// Writes the colour as #rrggbb under the attribute `colour`; only a colour short of full alpha
// adds the `opacity` attribute, e.g. alpha 170 gives 0.67.
QString colourAttributes(const QColor &c, const char *colour, const char *opacity)
{
    QString s = QStringLiteral("%1=\"%2\"").arg(QLatin1String(colour), c.name(QColor::HexRgb));
    if (c.alpha() < 255)
        s += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(opacity), number(c.alphaF()));
    return s;
}

// Converts Qt path elements to SVG commands one for one: a curve becomes C followed by its two
// data points as plain coordinate pairs. A subpath gets Z when its last point equals its start, as
// closeSubpath and addEllipse leave it, so the stroke joins at the start instead of ending there.
QString pathData(const QPainterPath &path)
{
    QStringList parts;
    QPointF start, last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = number(e.x) + ' ' + number(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // Before a new subpath starts, the previous one is closed if it ended where it began.
            if (i > 0 && last == start)
                parts << QStringLiteral("Z");
            parts << QStringLiteral("M") + point;
            start = e;
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L") + point;
            break;
        case QPainterPath::CurveToElement:
            parts << QStringLiteral("C") + point;
            break;
        case QPainterPath::CurveToDataElement:
            parts << point;
            break;
        }
        // `last` is read by the next MoveTo and, after the loop, for the final subpath.
        last = e;
    }
    if (path.elementCount() > 0 && last == start)
        parts << QStringLiteral("Z");
    return parts.join(' ');
}

} // namespace

// Gradients go into defs with ids g1, g2, … numbered in the order their shapes appear, one per
// shape; userSpaceOnUse keeps their coordinates in the same 256-unit canvas as the paths. Shapes
// are written in list order, so the SVG stacks them as iconPicture does.
QByteArray iconSvg(const IconDrawing &drawing)
{
    QString defs, shapes;
    int gradients = 0;
    for (const IconShape &s : drawing) {
        QString fill;
        if (s.fill.kind == IconFill::Kind::solid) {
            fill = colourAttributes(s.fill.stops.front().second, "fill", "fill-opacity");
        } else {
            const QString id = QStringLiteral("g%1").arg(++gradients);
            QString stops;
            for (const auto &[offset, colour] : s.fill.stops)
                stops += QStringLiteral("      <stop offset=\"%1\" %2/>\n")
                             .arg(number(offset),
                                  colourAttributes(colour, "stop-color", "stop-opacity"));
            if (s.fill.kind == IconFill::Kind::linear)
                defs +=
                    QStringLiteral("    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse"
                                   "\" x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">\n")
                        .arg(id, number(s.fill.from.x()), number(s.fill.from.y()),
                             number(s.fill.to.x()), number(s.fill.to.y()));
            else
                defs +=
                    QStringLiteral("    <radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse"
                                   "\" cx=\"%2\" cy=\"%3\" r=\"%4\">\n")
                        .arg(id, number(s.fill.from.x()), number(s.fill.from.y()),
                             number(QLineF(s.fill.from, s.fill.to).length()));
            defs += stops;
            defs += s.fill.kind == IconFill::Kind::linear
                        ? QStringLiteral("    </linearGradient>\n")
                        : QStringLiteral("    </radialGradient>\n");
            fill = QStringLiteral("fill=\"url(#%1)\"").arg(id);
        }
        QString stroke;
        if (s.stroke.alpha() > 0)
            stroke = QStringLiteral(" %1 stroke-width=\"%2\" stroke-linejoin=\"round\"")
                         .arg(colourAttributes(s.stroke, "stroke", "stroke-opacity"),
                              number(s.strokeWidth));
        shapes += QStringLiteral("  <path d=\"%1\" %2%3/>\n").arg(pathData(s.path), fill, stroke);
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                          "viewBox=\"0 0 256 256\">\n"
                          "  <defs>\n%1  </defs>\n%2</svg>\n")
        .arg(defs, shapes)
        .toUtf8();
}

// Each file's parent folder is created on demand; a failed mkpath, a failed open or a short write
// throws Error naming the path, and files written before the failure stay on disk.
void writeIconTheme(const QString &folder, const QString &name, const IconDrawing &drawing)
{
    const QDir root(folder);
    const auto write = [&](const QString &subfolder, const QByteArray &bytes) {
        const QString path = root.filePath(subfolder);
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size())
            throw Error(QStringLiteral("Cannot write '%1'").arg(path));
    };
    for (int size : iconSizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Each PNG is encoded into memory and then written through `write`, so only the file write
        // is checked; size 48 gives hicolor/48x48/apps/NAME.png, with both %1 taking the size.
        iconPicture(drawing, size).save(&buffer, "PNG");
        write(QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(size).arg(name), png);
    }
    write(QStringLiteral("hicolor/scalable/apps/%1.svg").arg(name), iconSvg(drawing));
}
