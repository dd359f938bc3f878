#include "platform/core/spritegrid.h"

#include "platform/core/cpu.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

// 64 pixels a cell: measured against 32 and 128 with the frame benchmark.
constexpr int smallestShift = 6;
// A bigger surface gets bigger cells, so that the grid never holds more cells than this a side.
constexpr int maxCellsAcross = 256;
// Cells around the surface: shots that leave it, sprites that are placed just outside.
constexpr int marginCells = 2;
// The area a grid covers without a surface.
constexpr QSize defaultArea(1024, 768);

bool wideScan = true;

// The boxes of [b, e) that overlap the query and whose rectangle's first pixels, along both
// axes, lie at or after (fromX, fromY), appended to out[n...]; returns the new count. The first
// pixel of a rectangle is its left edge, or its right one when its width is negative.
size_t scanPlain(const SpriteGrid::Box *b, const SpriteGrid::Box *e, const SpriteGrid::Query &q,
                 long long fromX, long long fromY, const SpriteGrid::Box **out, size_t n)
{
    for (; b < e; ++b) {
        const long long ol = b->left, ot = b->top;
        const long long orr = ol + b->width, ob = ot + b->height;
        out[n] = b;
        n += (q.left < orr) & (q.right > ol) & (q.top < ob) & (q.bottom > ot) & (ol >= fromX) &
             (orr >= fromX) & (ot >= fromY) & (ob >= fromY);
    }
    return n;
}

#ifdef ZK3_AVX2_CODE

// The query's edges and the first pixels a sprite may start at, in four lanes each.
struct Wide
{
    __m256i left, top, right, bottom, beforeX, beforeY;
};

// Whether each of four boxes overlaps the query and starts where it may (scanPlain's test), as
// the lowest four bits. Their rectangles are turned into four lanes of 64 bits: the same sums
// and comparisons.
__attribute__((target("avx2"), always_inline)) inline int
test4(const Wide &w, const SpriteGrid::Box *b0, const SpriteGrid::Box *b1,
      const SpriteGrid::Box *b2, const SpriteGrid::Box *b3)
{
    // Rows: left, top, width, height of each box.
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b0));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b1));
    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b2));
    const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b3));
    const __m128i lt01 = _mm_unpacklo_epi32(r0, r1), lt23 = _mm_unpacklo_epi32(r2, r3);
    const __m128i wh01 = _mm_unpackhi_epi32(r0, r1), wh23 = _mm_unpackhi_epi32(r2, r3);
    const __m256i ol = _mm256_cvtepi32_epi64(_mm_unpacklo_epi64(lt01, lt23));
    const __m256i ot = _mm256_cvtepi32_epi64(_mm_unpackhi_epi64(lt01, lt23));
    const __m256i orr = _mm256_add_epi64(ol, _mm256_cvtepi32_epi64(_mm_unpacklo_epi64(wh01, wh23)));
    const __m256i ob = _mm256_add_epi64(ot, _mm256_cvtepi32_epi64(_mm_unpackhi_epi64(wh01, wh23)));
    const __m256i overlap = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi64(orr, w.left), _mm256_cmpgt_epi64(w.right, ol)),
        _mm256_and_si256(_mm256_cmpgt_epi64(ob, w.top), _mm256_cmpgt_epi64(w.bottom, ot)));
    const __m256i from = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi64(ol, w.beforeX), _mm256_cmpgt_epi64(orr, w.beforeX)),
        _mm256_and_si256(_mm256_cmpgt_epi64(ot, w.beforeY), _mm256_cmpgt_epi64(ob, w.beforeY)));
    return _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_and_si256(overlap, from)));
}

// Writes the four boxes from b on and moves the end past those `mask` keeps.
inline size_t keep4(const SpriteGrid::Box *b, int mask, const SpriteGrid::Box **out, size_t n)
{
    out[n] = b;
    n += mask & 1;
    out[n] = b + 1;
    n += (mask >> 1) & 1;
    out[n] = b + 2;
    n += (mask >> 2) & 1;
    out[n] = b + 3;
    n += (mask >> 3) & 1;
    return n;
}

// scanPlain, four boxes at a time.
__attribute__((target("avx2"))) size_t scanAvx2(const SpriteGrid::Box *b, const SpriteGrid::Box *e,
                                                const SpriteGrid::Query &q, long long fromX,
                                                long long fromY, const SpriteGrid::Box **out,
                                                size_t n)
{
    static_assert(sizeof(SpriteGrid::Box) == 32 && offsetof(SpriteGrid::Box, left) == 0 &&
                  offsetof(SpriteGrid::Box, height) == 12);
    // x >= from as x > from - 1; from is never the least value of 64 bits.
    const Wide w{_mm256_set1_epi64x(q.left),    _mm256_set1_epi64x(q.top),
                 _mm256_set1_epi64x(q.right),   _mm256_set1_epi64x(q.bottom),
                 _mm256_set1_epi64x(fromX - 1), _mm256_set1_epi64x(fromY - 1)};
    for (; e - b >= 4; b += 4)
        n = keep4(b, test4(w, b, b + 1, b + 2, b + 3), out, n);
    if (b < e) {
        // The last one to three, with a box that overlaps nothing in the other lanes: its
        // right and bottom edges lie below every 32-bit coordinate.
        static const SpriteGrid::Box nowhere{INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0, nullptr};
        const SpriteGrid::Box *b1 = e - b > 1 ? b + 1 : &nowhere;
        const SpriteGrid::Box *b2 = e - b > 2 ? b + 2 : &nowhere;
        n = keep4(b, test4(w, b, b1, b2, &nowhere), out, n);
    }
    // The rest of the program uses the narrower registers: their wide halves are cleared
    // before it runs again, or every one of its vector instructions pays for them.
    _mm256_zeroupper();
    return n;
}

#endif

} // namespace

void SpriteGrid::setWideScan(bool on)
{
    wideScan = on;
}

size_t SpriteGrid::overlapping(Span across, Span down, const Query &query, const Box **out) const
{
    auto scan = scanPlain;
#ifdef ZK3_AVX2_CODE
    if (wideScan && cpu::hasAvx2())
        scan = scanAvx2;
#endif
    // A sprite of several cells is reported from the first of them the search reads: one
    // whose first cell lies before this one was reported there. Its first cell is the one of
    // its first pixel, or the grid's first or last where that lies beyond: whether it lies
    // before a cell of the span but the first is told by that pixel alone.
    const long long anywhere = -(1LL << 62); // before every rectangle of whole 32-bit pixels
    auto startOf = [](int cell, long long origin, int shift) {
        return origin + ((long long)cell << shift);
    };
    size_t n = 0;
    for (int cy = down.first; cy <= down.last; ++cy) {
        const auto *row = &cells_[size_t(cy) * size_t(width_)];
        const long long fromY = down.first < cy ? startOf(cy, originY_, shift_) : anywhere;
        for (int cx = across.first; cx <= across.last; ++cx) {
            const long long fromX = across.first < cx ? startOf(cx, originX_, shift_) : anywhere;
            const auto &cell = row[cx];
            n = scan(cell.data(), cell.data() + cell.size(), query, fromX, fromY, out, n);
        }
    }
    for (const std::uint32_t slot : big_)
        n = scanPlain(&boxes_[slot], &boxes_[slot] + 1, query, anywhere, anywhere, out, n);
    return n;
}

void SpriteGrid::reset(QSize surface)
{
    if (surface.isEmpty())
        surface = defaultArea;
    shift_ = smallestShift;
    auto cellsFor = [this](int pixels) {
        return int(((long long)pixels + (1 << shift_) - 1) >> shift_) + 2 * marginCells;
    };
    while (cellsFor(surface.width()) > maxCellsAcross ||
           cellsFor(surface.height()) > maxCellsAcross)
        ++shift_;
    width_ = cellsFor(surface.width());
    height_ = cellsFor(surface.height());
    originX_ = originY_ = -((long long)marginCells << shift_);
    cells_.assign(size_t(width_) * size_t(height_), {});
    big_.clear();
    boxes_.clear();
    places_.clear();
}

SpriteGrid::Span SpriteGrid::spanOf(long long first, long long last, long long origin,
                                    int cells) const
{
    // Arithmetic shifts round toward minus infinity, as cells do.
    const long long a = (first - origin) >> shift_;
    const long long b = (last - origin) >> shift_;
    return {int(std::clamp<long long>(a, 0, cells - 1)),
            int(std::clamp<long long>(b, 0, cells - 1))};
}

SpriteGrid::Span SpriteGrid::columns(long long first, long long last) const
{
    return spanOf(first, last, originX_, width_);
}

SpriteGrid::Span SpriteGrid::rows(long long first, long long last) const
{
    return spanOf(first, last, originY_, height_);
}

void SpriteGrid::place(std::uint32_t slot)
{
    Box &b = boxes_[slot];
    Place &p = places_[slot];
    long long first, last;
    pixelSpan(b.left, b.width, first, last);
    const Span across = columns(first, last);
    pixelSpan(b.top, b.height, first, last);
    const Span down = rows(first, last);
    p.left = std::int16_t(across.first);
    p.top = std::int16_t(down.first);
    p.right = std::int16_t(across.last);
    p.bottom = std::int16_t(down.last);
    const long long cells =
        (long long)(across.last - across.first + 1) * (down.last - down.first + 1);
    p.big = cells > maxCellsOfSprite;
    if (p.big) {
        big_.push_back(slot);
        return;
    }
    int k = 0;
    for (int cy = down.first; cy <= down.last; ++cy) {
        for (int cx = across.first; cx <= across.last; ++cx, ++k) {
            auto &cell = cells_[size_t(cy) * size_t(width_) + size_t(cx)];
            p.at[k] = std::uint32_t(cell.size());
            cell.push_back(b);
        }
    }
}

void SpriteGrid::unplace(std::uint32_t slot)
{
    const Place &p = places_[slot];
    if (p.big) {
        auto it = std::find(big_.begin(), big_.end(), slot);
        if (it != big_.end()) {
            *it = big_.back();
            big_.pop_back();
        }
        return;
    }
    int k = 0;
    for (int cy = p.top; cy <= p.bottom; ++cy) {
        for (int cx = p.left; cx <= p.right; ++cx, ++k) {
            auto &cell = cells_[size_t(cy) * size_t(width_) + size_t(cx)];
            const std::uint32_t at = p.at[k];
            if (at + 1 != cell.size()) {
                // The last entry takes the freed place; its sprite learns where it went.
                const Box &moved = cell[at] = cell.back();
                Place &q = places_[moved.slot()];
                q.at[cellNumber(cx, cy, q.left, q.top, q.right)] = at;
            }
            cell.pop_back();
        }
    }
}

void SpriteGrid::insert(TSprite *sprite, std::uint32_t slot, std::uint64_t serial, int left,
                        int top, int width, int height)
{
    if (boxes_.size() <= slot) {
        boxes_.resize(size_t(slot) + 1);
        places_.resize(size_t(slot) + 1);
    }
    boxes_[slot] = Box{left, top, width, height, serial << slotBits | slot, sprite};
    places_[slot] = Place{-1, -1, -1, -1, false, {}};
    place(slot);
}

void SpriteGrid::remove(std::uint32_t slot)
{
    unplace(slot);
}

void SpriteGrid::update(std::uint32_t slot, int left, int top, int width, int height)
{
    Box &b = boxes_[slot];
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    long long first, last;
    pixelSpan(left, width, first, last);
    const Span across = columns(first, last);
    pixelSpan(top, height, first, last);
    const Span down = rows(first, last);
    const Place &p = places_[slot];
    if (across.first != p.left || across.last != p.right || down.first != p.top ||
        down.last != p.bottom) {
        unplace(slot);
        place(slot);
        return;
    }
    // Most moves stay within the same cells: only the copies change.
    if (p.big)
        return;
    int k = 0;
    for (int cy = down.first; cy <= down.last; ++cy)
        for (int cx = across.first; cx <= across.last; ++cx, ++k)
            cells_[size_t(cy) * size_t(width_) + size_t(cx)][p.at[k]] = b;
}
