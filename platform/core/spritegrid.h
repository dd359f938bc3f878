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
// Sprites are known by their engine slot. The grid keeps a copy of every sprite's whole-pixel
// rectangle in one dense table, so that a search reads 32 bytes per neighbour instead of the
// neighbour itself.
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
        TSprite *sprite;
        // The first cell the rectangle meets; unused for a large sprite.
        std::int16_t cellLeft, cellTop;
    };
    // The cells of a pixel span along one axis, clamped to the grid.
    struct Span
    {
        int first, last;
    };

    // Empties the grid and lays it over a surface of that size (any size, empty included).
    void reset(QSize surface);
    void insert(std::uint32_t slot, TSprite *sprite, int left, int top, int width, int height);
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

    // Calls visit(box) once for every sprite listed in a cell of those spans and for every
    // large sprite.
    template <class Visit> void search(Span across, Span down, Visit visit) const
    {
        for (int cy = down.first; cy <= down.last; ++cy) {
            const auto *row = &cells_[size_t(cy) * size_t(width_)];
            for (int cx = across.first; cx <= across.last; ++cx) {
                for (const std::uint32_t slot : row[cx]) {
                    const Box &b = boxes_[slot];
                    // A sprite of several cells is reported from the first of them the search
                    // reads.
                    if ((across.first < cx && b.cellLeft < cx) ||
                        (down.first < cy && b.cellTop < cy))
                        continue;
                    visit(b);
                }
            }
        }
        for (const std::uint32_t slot : big_)
            visit(boxes_[slot]);
    }

private:
    void place(std::uint32_t slot);
    void unplace(std::uint32_t slot);
    Span spanOf(long long first, long long last, long long origin, int cells) const;

    int shift_ = 6;                       // cells of 64 pixels, or larger on a huge surface
    int width_ = 0;                       // cells across
    int height_ = 0;                      // cells down
    long long originX_ = 0, originY_ = 0; // pixel at the top-left corner of cell (0, 0)
    std::vector<std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> big_;
    // The cells a sprite is listed in, inclusive, unless it is large.
    struct Place
    {
        std::int16_t right, bottom;
        bool big;
    };
    std::vector<Box> boxes_; // by slot
    std::vector<Place> places_;
};
