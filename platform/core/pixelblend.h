#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

// Drawing a premultiplied picture at whole pixels into a premultiplied surface without a painter
// call per picture: what QPainter::drawImage does with the raster engine in the plain case
// (source-over, no clip, no transform), with the same arithmetic, pixel for pixel. A frame of
// thousands of small sprites otherwise spends most of its time in the painter's machinery
// rather than in their pixels.
namespace pixelblend {

struct Surface
{
    std::uint32_t *bits;
    qsizetype wordsPerLine;
    int width, height;
};

// The surface under the painter when a picture drawn by it would be blended plainly: a raster
// painter on an ARGB32 premultiplied image, source-over, opacity 1, no clip, no transform.
// Nothing otherwise, or while the direct way is switched off.
std::optional<Surface> plainSurface(QPainter &painter);
// Whether the painter's state alone lets a picture be blended plainly: source-over, opacity 1,
// no clip, no transform.
bool plainState(QPainter &painter);

// The columns [begin, end) of one row of a picture outside which every pixel is 0 (clear, and
// so leaving the surface as it is); begin == end for a row with nothing to draw.
struct RowSpan
{
    std::uint32_t begin, end;
};
// One span for each row of the picture (ARGB32 premultiplied).
std::vector<RowSpan> rowSpans(const QImage &picture);

// Draws `source` of `picture` (ARGB32 premultiplied) with its top-left at `at`, as the painter
// would after setOpacity(alpha / 255.0); alpha 255 and above draws opaque, 0 and below nothing.
// With `spans` (from rowSpans of this picture) the clear ends of its rows are not even read.
// False, having drawn nothing, for a picture of another format or a source outside it.
bool draw(const Surface &surface, const QImage &picture, const QRect &source, QPoint at, int alpha,
          const RowSpan *spans = nullptr);

// What draw() does, taken apart so that the same picture can be drawn later, a band of the
// surface's rows at a time (by several threads, each its own rows).
struct Job
{
    const std::uint32_t *pixels; // the picture's first row
    qsizetype words;             // from one picture row to the next
    QRect source;
    QPoint at;
    int constAlpha;       // 0 draws nothing
    const RowSpan *spans; // of the whole picture, or null
};
// The job for draw()'s arguments; false for a picture draw() refuses.
bool makeJob(const QImage &picture, const QRect &source, QPoint at, int alpha, const RowSpan *spans,
             Job &job);
// The job's pixels on the surface rows [bandTop, bandBottom).
void drawJob(const Surface &surface, const Job &job, int bandTop, int bandBottom);

// The painter's constant alpha for an opacity of alpha / 255: 256 is opaque.
int constantAlpha(int alpha);
// One row: `count` pixels of src over dst with a constant alpha of 0 to 256, by the widest
// instructions the processor has unless `plain` asks for the one-pixel-at-a-time loop.
void blendRow(std::uint32_t *dst, const std::uint32_t *src, int count, int constAlpha,
              bool plain = false);

// Switches the direct way off (for tests that compare it with the painter's) or back on.
void setEnabled(bool enabled);

} // namespace pixelblend
