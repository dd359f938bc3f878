#pragma once

#include <QSize>
#include <cstdint>
#include <vector>

class TSprite;

// Where the sprites of an engine lie, so that a collision pass reads only its neighbours: a
// uniform grid of square cells over the surface and a margin around it, each cell listing the
// sprites whose rectangle meets it. Places beyond the grid fall into its border cells. A sprite
// that would fill many cells (a wall, a background-sized object) is kept in one list of large
// sprites that every search reads, so it costs one test per search, not hundreds of entries.
//
// Sprites are known by their engine slot. Every cell holds a copy of the whole-pixel rectangle
// of each sprite it lists, its creation order and the sprite's address, so that a search reads
// its cells' entries one after another, 32 bytes per neighbour, and reaches the few it finds
// without looking anything up.
//
// A sprite's cells cover every pixel a strict overlap can share with it, zero and negative
// sizes included, so a search returns every sprite that may overlap the searched rectangle
// (and some that do not; the caller tests them).
class SpriteGrid
{
public:
    // What a search reads of a sprite: half a cache line.
    struct alignas(32) Box
    {
        int left, top, width, height;
        // The sprite's creation order above its slot: ordered as the creation order.
        std::uint64_t key;
        TSprite *sprite;

        std::uint64_t serial() const { return key >> slotBits; }
        std::uint32_t slot() const { return std::uint32_t(key & maxSlot); }
    };
    static constexpr int slotBits = 24;
    static constexpr std::uint32_t maxSlot = (1u << slotBits) - 1;
    static constexpr std::uint64_t maxSerial = (std::uint64_t(1) << (64 - slotBits)) - 1;
    // Whether a sprite's key can hold its creation order and slot: a trillion sprites made and
    // sixteen million alive at once. The engine stops using the grid beyond.
    static bool keeps(std::uint64_t serial, std::uint32_t slot)
    {
        return serial <= maxSerial && slot <= maxSlot;
    }
    // The cells of a pixel span along one axis, clamped to the grid.
    struct Span
    {
        int first, last;
    };

    // Empties the grid and lays it over a surface of that size (any size, empty included).
    void reset(QSize surface);
    // A sprite that keeps() its serial and slot.
    void insert(TSprite *sprite, std::uint32_t slot, std::uint64_t serial, int left, int top,
                int width, int height);
    void remove(std::uint32_t slot);
    // After the sprite's whole-pixel rectangle changed.
    void update(std::uint32_t slot, int left, int top, int width, int height);

    Span columns(long long first, long long last) const;
    Span rows(long long first, long long last) const;
    // The pixels of a rectangle that a strict overlap can touch along one axis: [start, start +
    // size - 1] for a positive size, else the points between start + size and start.
    static void pixelSpan(int start, int size, long long &first, long long &last)
    {
        if (size > 0) {
            first = start;
            last = (long long)start + size - 1;
        } else {
            first = (long long)start + size;
            last = start;
        }
    }

    // How many entries a search of those spans reads.
    size_t entries(Span across, Span down) const
    {
        size_t n = big_.size();
        for (int cy = down.first; cy <= down.last; ++cy) {
            const auto *row = &cells_[size_t(cy) * size_t(width_)];
            for (int cx = across.first; cx <= across.last; ++cx)
                n += row[cx].size();
        }
        return n;
    }

    // The rectangle [left, right) x [top, bottom) a search looks for, in 64 bits so that no
    // edge can overflow.
    struct Query
    {
        long long left, top, right, bottom;
    };

    // Writes to `out` the box of every sprite listed in a cell of those spans, once each, and
    // of every large sprite, whose rectangle overlaps the query's strictly; returns how many.
    // `out` must have room for entries(across, down) + outSlack boxes: the last few of a cell
    // are tested four at a time too.
    //
    // Without a branch on any entry: whether one overlaps is as good as random, and a wrong
    // guess costs more than the test. Every entry is written and the end moves on past the
    // overlapping ones only; four entries are tested at once where the processor can.
    size_t overlapping(Span across, Span down, const Query &query, const Box **out) const;
    static constexpr size_t outSlack = 3;
    // Whether overlapping() may test several entries at once (tests compare both ways).
    static void setWideScan(bool on);

private:
    void place(std::uint32_t slot);
    void unplace(std::uint32_t slot);
    // Where the entry of a sprite spanning the cells from (left, top) to the column `right`
    // lies for the cell (cx, cy): its number among the sprite's cells, row by row.
    static int cellNumber(int cx, int cy, int left, int top, int right)
    {
        return (cy - top) * (right - left + 1) + (cx - left);
    }
    Span spanOf(long long first, long long last, long long origin, int cells) const;

    // A sprite meeting more cells than this goes to the list of large sprites.
    static constexpr int maxCellsOfSprite = 16;

    int shift_ = 6;                       // cells of 64 pixels, or larger on a huge surface
    int width_ = 0;                       // cells across
    int height_ = 0;                      // cells down
    long long originX_ = 0, originY_ = 0; // pixel at the top-left corner of cell (0, 0)
    std::vector<std::vector<Box>> cells_;
    std::vector<std::uint32_t> big_;
    // The cells a sprite is listed in, inclusive, unless it is large, and where in each cell.
    struct Place
    {
        std::int16_t left, top, right, bottom;
        bool big;
        std::uint32_t at[maxCellsOfSprite]; // by cellNumber
    };
    std::vector<Box> boxes_; // by slot: the rectangle the cells copy
    std::vector<Place> places_;
};
