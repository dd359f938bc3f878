#include "platform/core/spritegrid.h"

#include <algorithm>

namespace {

// 64 pixels a cell: measured against 32 and 128 with the frame benchmark.
constexpr int smallestShift = 6;
// A bigger surface gets bigger cells, so that the grid never holds more cells than this a side.
constexpr int maxCellsAcross = 256;
// Cells around the surface: shots that leave it, sprites that are placed just outside.
constexpr int marginCells = 2;
// The area a grid covers without a surface.
constexpr QSize defaultArea(1024, 768);

} // namespace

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
    b.cellLeft = std::int16_t(across.first);
    b.cellTop = std::int16_t(down.first);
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
    const Box &b = boxes_[slot];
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
    for (int cy = b.cellTop; cy <= p.bottom; ++cy) {
        for (int cx = b.cellLeft; cx <= p.right; ++cx, ++k) {
            auto &cell = cells_[size_t(cy) * size_t(width_) + size_t(cx)];
            const std::uint32_t at = p.at[k];
            if (at + 1 != cell.size()) {
                // The last entry takes the freed place; its sprite learns where it went.
                const Box &moved = cell[at] = cell.back();
                const Place &q = places_[moved.slot];
                places_[moved.slot].at[cellNumber(cx, cy, moved.cellLeft, moved.cellTop, q.right)] =
                    at;
            }
            cell.pop_back();
        }
    }
}

void SpriteGrid::insert(std::uint32_t slot, std::uint64_t serial, int left, int top, int width,
                        int height)
{
    if (boxes_.size() <= slot) {
        boxes_.resize(size_t(slot) + 1);
        places_.resize(size_t(slot) + 1);
    }
    boxes_[slot] = Box{left, top, width, height, serial, 0, 0, slot};
    places_[slot] = Place{-1, -1, false, {}};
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
    if (across.first != b.cellLeft || across.last != p.right || down.first != b.cellTop ||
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
