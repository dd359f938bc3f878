#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <vector>

// The programs' icons: the game's (two wizards, blue and green, across a spell) and the
// editor's (arena blocks and a pencil). Each is one vector drawing on a 256 x 256 canvas, painted
// into pictures of any size and written as SVG, so that the sizes and the scalable icon agree.

// A colour ramp along a line, or around a centre (then `to` is a point on the outer circle).
struct IconFill
{
    enum class Kind { solid, linear, radial } kind = Kind::solid;
    QPointF from, to;
    std::vector<std::pair<double, QColor>> stops; // offset 0..1, colour; one stop for solid
};

struct IconShape
{
    QPainterPath path;
    IconFill fill;
    QColor stroke = Qt::transparent; // transparent: no outline
    double strokeWidth = 0;
};

using IconDrawing = std::vector<IconShape>;

IconDrawing gameIcon();
IconDrawing editorIcon();

// The drawing at size x size pixels.
QImage iconPicture(const IconDrawing &drawing, int size);
// The drawing as an SVG document of 256 x 256 units.
QByteArray iconSvg(const IconDrawing &drawing);

// The sizes of the pictures an icon theme gets.
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Writes FOLDER/hicolor/NxN/apps/NAME.png for every size and
// FOLDER/hicolor/scalable/apps/NAME.svg. Throws Error when a file cannot be written.
void writeIconTheme(const QString &folder, const QString &name, const IconDrawing &drawing);
