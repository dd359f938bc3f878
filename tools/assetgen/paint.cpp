/*
 * Shared drawing helpers for the generated pictures: a palette of three-tone ramps, a transparent
 * canvas with antialiased painting, gradient fills lit from the top left, outlines, glows, colour
 * arithmetic, and path builders for polygons and star-like shapes. Callers either open a painter
 * on canvas() through beginPaint or hand a drawing function to painted(), then use shadedPath,
 * glow and outlinedLine on that painter. imageRecord converts a finished picture to
 * non-premultiplied ARGB32 for storage.
 */
#include "tools/assetgen/paint.h"

#include <QFontDatabase>
#include <QRadialGradient>
#include <QtMath>

namespace palette {
// The dark line colour used by outlinePen, by outlinedLine and by the icons' strokes; each Ramp
// below holds light, mid and dark tones, used at gradient stops 0, 0.45 and 1.
const QColor outline(0x16, 0x12, 0x1e);
const Ramp blue{QColor(0x8c, 0xcc, 0xff), QColor(0x2e, 0x6f, 0xd6), QColor(0x16, 0x2f, 0x7a)};
const Ramp green{QColor(0xa8, 0xec, 0x78), QColor(0x3a, 0xa6, 0x3c), QColor(0x17, 0x55, 0x24)};
const Ramp skin{QColor(0xf6, 0xd2, 0xae), QColor(0xdb, 0xa2, 0x7a), QColor(0x9c, 0x64, 0x48)};
const Ramp gold{QColor(0xff, 0xe8, 0x8a), QColor(0xe2, 0xaa, 0x30), QColor(0x8a, 0x58, 0x14)};
const Ramp wood{QColor(0xd2, 0x9c, 0x5e), QColor(0x8e, 0x5c, 0x2e), QColor(0x4c, 0x2f, 0x18)};
const Ramp stone{QColor(0xc4, 0xbf, 0xb4), QColor(0x88, 0x84, 0x7c), QColor(0x4a, 0x47, 0x44)};
const Ramp mossStone{QColor(0x9c, 0xa8, 0x84), QColor(0x64, 0x6e, 0x56), QColor(0x34, 0x3a, 0x30)};
const Ramp steel{QColor(0xee, 0xf2, 0xf6), QColor(0x9c, 0xa8, 0xb4), QColor(0x50, 0x5a, 0x66)};
const Ramp water{QColor(0xa6, 0xe4, 0xff), QColor(0x3a, 0x98, 0xd6), QColor(0x18, 0x4a, 0x7e)};
const Ramp beard{QColor(0xfa, 0xfa, 0xf4), QColor(0xcc, 0xcc, 0xc4), QColor(0x86, 0x86, 0x82)};
const Ramp blood{QColor(0xf0, 0x50, 0x48), QColor(0xb0, 0x14, 0x18), QColor(0x58, 0x06, 0x0a)};
const Ramp fire{QColor(0xff, 0xf8, 0xc8), QColor(0xff, 0xb4, 0x34), QColor(0xd8, 0x46, 0x18)};
const Ramp ember{QColor(0xe0, 0x5a, 0x28), QColor(0x90, 0x26, 0x14), QColor(0x3c, 0x16, 0x12)};
const Ramp bone{QColor(0xf4, 0xee, 0xdc), QColor(0xc8, 0xbe, 0xa4), QColor(0x7a, 0x70, 0x5c)};
const Ramp leaf{QColor(0x86, 0xc8, 0x5a), QColor(0x3c, 0x84, 0x34), QColor(0x1a, 0x44, 0x1e)};
} // namespace palette

QImage canvas(int width, int height)
{
    // Premultiplied ARGB, cleared to transparent so anything left unpainted stays see-through.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void beginPaint(QPainter &p, QImage &image)
{
    // Antialiasing smooths edges, and SmoothPixmapTransform filters images drawn scaled with this
    // painter.
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QImage painted(int width, int height, const std::function<void(QPainter &)> &draw)
{
    QImage image = canvas(width, height);
    QPainter p;
    beginPaint(p, image);
    // end() runs before returning, so painting into the image is finished when the caller receives
    // it.
    draw(p);
    p.end();
    return image;
}

QBrush shade(const QRectF &bounds, const Ramp &ramp)
{
    // Centre and focal point coincide 32% across and 30% down the bounds, and the radius is three
    // quarters of the longer side; 100 x 60 bounds give r = 75 and a focus 32 right of and 18
    // below the top left.
    const double r = std::max(bounds.width(), bounds.height()) * 0.75;
    const QPointF focus(bounds.left() + bounds.width() * 0.32,
                        bounds.top() + bounds.height() * 0.3);
    QRadialGradient g(focus, r, focus);
    g.setColorAt(0.0, ramp.light);
    g.setColorAt(0.45, ramp.mid);
    g.setColorAt(1.0, ramp.dark);
    return QBrush(g);
}

QPen outlinePen(double width)
{
    QPen pen(palette::outline, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void shadedPath(QPainter &p, const QPainterPath &path, const Ramp &ramp, double outline)
{
    p.setBrush(shade(path.boundingRect(), ramp));
    // An outline width of zero or less draws the fill alone.
    if (outline > 0)
        p.setPen(outlinePen(outline));
    else
        p.setPen(Qt::NoPen);
    p.drawPath(path);
}

void shadedEllipse(QPainter &p, const QRectF &rect, const Ramp &ramp, double outline)
{
    QPainterPath path;
    path.addEllipse(rect);
    shadedPath(p, path, ramp, outline);
}

void glow(QPainter &p, QPointF centre, double radius, QColor colour)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0.0, colour);
    // Alpha falls to a third halfway out and to zero at the radius, e.g. 255, 85, 0.
    g.setColorAt(0.5, withAlpha(colour, colour.alpha() / 3));
    g.setColorAt(1.0, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

QFont dejaVuBold(int pixelSize)
{
    // The font is loaded once, on the first call; when the file cannot be added, the family list
    // is empty and the name DejaVu Sans is requested instead.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString("DejaVu Sans") : families.first();
    }();
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor withAlpha(QColor c, int alpha)
{
    // Out-of-range alpha is clamped, so 300 gives 255 and -5 gives 0.
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // Adding 0.5 before truncation rounds these non-negative channels to the nearest value:
    // halfway between 0 and 255 gives 128; t = 0 returns a and t = 1 returns b.
    auto lerp = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

ImageRecord imageRecord(const QString &name, const QImage &picture)
{
    ImageRecord r;
    r.name = name;
    // Stored pictures are straight (non-premultiplied) ARGB32, whatever format they were painted
    // in.
    r.picture = picture.convertToFormat(QImage::Format_ARGB32);
    return r;
}

QPainterPath polygon(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    bool first = true;
    for (QPointF c : corners) {
        // The first corner starts the subpath, and closeSubpath joins the last corner back to it.
        first ? path.moveTo(c) : path.lineTo(c);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath radialPath(QPointF centre, int points, const std::function<double(int)> &radius)
{
    QPainterPath path;
    // The last point repeats the first angle, so the outline closes on itself.
    for (int i = 0; i <= points; ++i) {
        // Angle 0 points along +x and, with y down, grows clockwise on screen; radius sees the
        // vertex index, so the closing vertex at i = points uses radius(points) and meets the
        // start only if that equals radius(0).
        const double a = 2 * M_PI * i / points, r = radius(i);
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

void outlinedLine(QPainter &p, QPointF from, QPointF to, const QColor &colour, double width,
                  double outline)
{
    // The outline colour is drawn first at `outline` width and the colour over it at `width`, so a
    // border of (outline - width) / 2 shows on each side, e.g. 2 units for 8 and 4.
    p.setPen(QPen(palette::outline, outline, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}
