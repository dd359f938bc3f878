#include "platform/core/pixelblend.h"

#include "platform/core/cpu.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

namespace pixelblend {
namespace {

bool enabled = true;

// Every byte of a pixel times a / 255, rounded as the raster engine rounds: exact for a of 0 and
// 255.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Source-over of premultiplied pixels; an opaque pixel replaces, a clear one leaves the surface.
void blendPlain(std::uint32_t *dst, const std::uint32_t *src, int count, int constAlpha)
{
    if (constAlpha >= 256) {
        for (int i = 0; i < count; ++i) {
            const std::uint32_t s = src[i];
            if (s >= 0xff000000u)
                dst[i] = s;
            else if (s != 0)
                dst[i] = s + byteMul(dst[i], 255 - (s >> 24));
        }
        return;
    }
    const std::uint32_t alpha = std::uint32_t(constAlpha * 255) >> 8;
    for (int i = 0; i < count; ++i) {
        std::uint32_t s = src[i];
        if (s == 0)
            continue;
        s = byteMul(s, alpha);
        dst[i] = s + byteMul(dst[i], 255 - (s >> 24));
    }
}

// The rows of one picture drawn into the surface: the row loop is kept inside the blending
// functions, since a sprite of a few pixels a row would otherwise pay a call and a dispatch for
// every row.
struct Rows
{
    std::uint32_t *dst;       // the first row's first pixel, at picture column `from`
    qsizetype dstWords;       // from one surface row to the next
    const std::uint32_t *src; // the first row's pixel at column 0 of the picture
    qsizetype srcWords;       // from one picture row to the next
    long long count;          // rows
    long long from, to;       // picture columns [from, to) land on the surface
    const RowSpan *spans;     // the first row's span, or null
    int constAlpha;
};

// The surface is far larger than the processor's nearer caches and a picture's rows lie a
// surface line apart, which no hardware prefetcher follows: the rows a little ahead are asked
// for, or every row waits for its pixels.
constexpr long long rowsAhead = 4;

// Calls blend(dst, src, count) for the part of every row worth reading, and asks for the
// surface's pixels of later rows first.
template <class Blend> inline void walkRows(const Rows &r, Blend blend)
{
    auto part = [&r](long long row, long long &a, long long &b) {
        a = r.from;
        b = r.to;
        if (r.spans) {
            a = std::max<long long>(a, r.spans[row].begin);
            b = std::min<long long>(b, r.spans[row].end);
        }
        return a < b;
    };
    auto prefetch = [&](long long row) {
        long long a, b;
        if (row >= r.count || !part(row, a, b))
            return;
        const auto *start = reinterpret_cast<const char *>(r.dst + row * r.dstWords + (a - r.from));
        const char *end = start + (b - a) * 4;
        for (const char *p = start; p < end; p += 64)
            __builtin_prefetch(p, 1);
        __builtin_prefetch(end - 1, 1);
    };
    for (long long row = 0; row < rowsAhead; ++row)
        prefetch(row);
    for (long long row = 0; row < r.count; ++row) {
        prefetch(row + rowsAhead);
        long long a, b;
        if (!part(row, a, b))
            continue;
        blend(r.dst + row * r.dstWords + (a - r.from), r.src + row * r.srcWords + a, int(b - a));
    }
}

void blendRowsPlain(const Rows &r)
{
    walkRows(r, [&r](std::uint32_t *dst, const std::uint32_t *src, int count) {
        blendPlain(dst, src, count, r.constAlpha);
    });
}

#ifdef ZK3_AVX2_CODE

// byteMul of eight pixels, each 16-bit half by its own multiplier.
__attribute__((target("avx2"))) inline __m256i byteMul8(__m256i v, __m256i a)
{
    const __m256i colours = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(v, 8), a);
    __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(v, colours), a);
    rb = _mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half);
    ag = _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half);
    return _mm256_or_si256(_mm256_andnot_si256(colours, ag), _mm256_srli_epi16(rb, 8));
}

// 255 - alpha of each pixel, in both of its 16-bit halves.
__attribute__((target("avx2"))) inline __m256i inverseAlpha8(__m256i s)
{
    const __m256i a = _mm256_srli_epi32(s, 24);
    return _mm256_sub_epi16(_mm256_set1_epi16(0xff), _mm256_or_si256(a, _mm256_slli_epi32(a, 16)));
}

// Up to eight pixels; `lanes` selects those of the row, and the rest are neither read nor
// written.
__attribute__((target("avx2"))) inline void blend8(std::uint32_t *dst, const std::uint32_t *src,
                                                   __m256i lanes, bool all, int constAlpha)
{
    const __m256i alphas = _mm256_set1_epi32(int(0xff000000u));
    auto *d = reinterpret_cast<__m256i *>(dst);
    __m256i s = all ? _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src))
                    : _mm256_maskload_epi32(reinterpret_cast<const int *>(src), lanes);
    // Clear pixels leave the surface as it is.
    if (_mm256_testz_si256(s, alphas))
        return;
    if (constAlpha >= 256) {
        if (all && _mm256_testc_si256(s, alphas)) {
            _mm256_storeu_si256(d, s);
            return;
        }
    } else {
        s = byteMul8(s, _mm256_set1_epi16(short((constAlpha * 255) >> 8)));
    }
    const __m256i under = all ? _mm256_loadu_si256(d)
                              : _mm256_maskload_epi32(reinterpret_cast<const int *>(dst), lanes);
    const __m256i result = _mm256_add_epi8(byteMul8(under, inverseAlpha8(s)), s);
    if (all)
        _mm256_storeu_si256(d, result);
    else
        _mm256_maskstore_epi32(reinterpret_cast<int *>(dst), lanes, result);
}

__attribute__((target("avx2"))) inline void blendAvx2(std::uint32_t *dst, const std::uint32_t *src,
                                                      int count, int constAlpha)
{
    int i = 0;
    const __m256i every = _mm256_set1_epi32(-1);
    for (; i + 8 <= count; i += 8)
        blend8(dst + i, src + i, every, true, constAlpha);
    if (i < count) {
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lane);
        blend8(dst + i, src + i, lanes, false, constAlpha);
    }
}

__attribute__((target("avx2"))) void blendRowsAvx2(const Rows &r)
{
    walkRows(r, [&r](std::uint32_t *dst, const std::uint32_t *src, int count) {
        blendAvx2(dst, src, count, r.constAlpha);
    });
}

#endif

// The rows by the widest instructions the processor has, unless `plain` asks for the
// one-pixel-at-a-time loop.
void blendRows(const Rows &rows, bool plain)
{
#ifdef ZK3_AVX2_CODE
    if (!plain && cpu::hasAvx2()) {
        blendRowsAvx2(rows);
        return;
    }
#endif
    (void)plain;
    blendRowsPlain(rows);
}

} // namespace

void setEnabled(bool on)
{
    enabled = on;
}

int constantAlpha(int alpha)
{
    if (alpha >= 255)
        return 256;
    if (alpha <= 0)
        return 0;
    // QPainter::setOpacity(1.0 * alpha / 255.0), as the raster engine keeps it.
    const double opacity = 1.0 * alpha / 255.0;
    return int(opacity * 256);
}

void blendRow(std::uint32_t *dst, const std::uint32_t *src, int count, int constAlpha, bool plain)
{
    blendRows(Rows{dst, 0, src, 0, 1, 0, count, nullptr, constAlpha}, plain);
}

bool plainState(QPainter &p)
{
    return p.compositionMode() == QPainter::CompositionMode_SourceOver && !p.hasClipping() &&
           p.opacity() == 1.0 && p.deviceTransform().type() == QTransform::TxNone;
}

std::optional<Surface> plainSurface(QPainter &p)
{
    if (!enabled || !p.isActive())
        return std::nullopt;
    const QPaintEngine *engine = p.paintEngine();
    QPaintDevice *device = p.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device ||
        device->devType() != QInternal::Image)
        return std::nullopt;
    auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied ||
        image->devicePixelRatio() != 1.0 || image->bytesPerLine() % 4 != 0)
        return std::nullopt;
    if (!plainState(p))
        return std::nullopt;
    // The painter writes into these very pixels; taking them must not detach the picture.
    auto *bits = reinterpret_cast<std::uint32_t *>(const_cast<uchar *>(image->constBits()));
    return Surface{bits, image->bytesPerLine() / 4, image->width(), image->height()};
}

std::vector<RowSpan> rowSpans(const QImage &picture)
{
    std::vector<RowSpan> spans(size_t(std::max(picture.height(), 0)), RowSpan{0, 0});
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return spans;
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y));
        int begin = 0, end = w;
        while (begin < w && line[begin] == 0)
            ++begin;
        while (end > begin && line[end - 1] == 0)
            --end;
        spans[size_t(y)] = {std::uint32_t(begin), std::uint32_t(begin < end ? end : begin)};
    }
    return spans;
}

bool makeJob(const QImage &picture, const QRect &source, QPoint at, int alpha, const RowSpan *spans,
             Job &job)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied || !picture.rect().contains(source))
        return false;
    job = Job{reinterpret_cast<const std::uint32_t *>(picture.constBits()),
              picture.bytesPerLine() / 4,
              source,
              at,
              source.isEmpty() ? 0 : constantAlpha(alpha),
              spans};
    return true;
}

void drawJob(const Surface &surface, const Job &job, int bandTop, int bandBottom)
{
    if (job.constAlpha == 0)
        return;
    const QPoint at = job.at;
    const QRect &source = job.source;
    // What of the picture lands on the band.
    const long long left = std::max<long long>(at.x(), 0);
    const long long top = std::max<long long>(at.y(), std::max(bandTop, 0));
    const long long right = std::min<long long>((long long)at.x() + source.width(), surface.width);
    const long long bottom = std::min<long long>((long long)at.y() + source.height(),
                                                 std::min(bandBottom, surface.height));
    if (left >= right || top >= bottom)
        return;
    const long long from = source.left() + (left - at.x());
    const long long firstRow = source.top() + (top - at.y());
    const Rows rows{surface.bits + top * surface.wordsPerLine + left,
                    surface.wordsPerLine,
                    job.pixels + firstRow * job.words,
                    job.words,
                    bottom - top,
                    from,
                    from + (right - left),
                    job.spans ? job.spans + firstRow : nullptr,
                    job.constAlpha};
    blendRows(rows, false);
}

bool draw(const Surface &surface, const QImage &picture, const QRect &source, QPoint at, int alpha,
          const RowSpan *spans)
{
    Job job;
    if (!makeJob(picture, source, at, alpha, spans, job))
        return false;
    drawJob(surface, job, 0, surface.height);
    return true;
}

} // namespace pixelblend
