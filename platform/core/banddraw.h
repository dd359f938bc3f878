#pragma once

#include "platform/core/images.h"
#include "platform/core/pixelblend.h"

#include <QPaintDevice>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

class QPainter;

// A frame's pictures drawn on two cores. While a frame is recorded, the drawing code gets a
// painter on this object's own device instead of the surface's: the pictures it would blend
// straight into the surface are kept as jobs, and a flush draws them in their order, the top
// rows of the surface by the calling thread and the bottom rows by a worker. Every pixel sees
// the same blends in the same order as when drawn one by one, so the frame is the same to the
// bit.
//
// Whatever paints through the painter itself (text, shapes, a picture through a transform) is
// only noticed, never drawn: the caller drops that sprite's jobs, flushes, and draws the sprite
// again with the surface's own painter.
class BandedDrawing
{
public:
    BandedDrawing();
    ~BandedDrawing();
    BandedDrawing(const BandedDrawing &) = delete;
    BandedDrawing &operator=(const BandedDrawing &) = delete;

    // Records into the surface from its construction to its destruction, which flushes. The
    // pictures prepared for drawing are kept meanwhile, as the jobs point into them.
    class Frame
    {
    public:
        Frame(BandedDrawing &drawing, const pixelblend::Surface &surface);
        ~Frame();
        Frame(const Frame &) = delete;
        Frame &operator=(const Frame &) = delete;

    private:
        BandedDrawing &drawing_;
        PreparedPicturesKept keep_;
    };

    // The device the recording painter paints on.
    QPaintDevice &device();
    // The recording whose device `painter` paints on, or null.
    static BandedDrawing *recording(QPainter &painter);

    // Keeps a picture to draw as pixelblend::draw would; false, keeping nothing, for a picture
    // that draw() refuses.
    bool add(const QImage &picture, const QRect &source, QPoint at, int alpha,
             const pixelblend::RowSpan *spans);
    // Keeps a job made for a picture that draw() takes; true.
    bool add(const pixelblend::Job &job);
    size_t jobCount() const { return jobs_.size(); }
    // Forgets the jobs after the first `count`.
    void dropJobs(size_t count);
    // Whether the recording painter was asked to paint since the last clearPainted().
    bool painted() const;
    void clearPainted();
    // Draws the jobs kept so far and forgets them.
    void flush();

    // Draws on one thread only (for tests that compare the two ways).
    static void setThreaded(bool threaded);

private:
    class Device;
    void work();
    bool startWorker();
    void drawBand(int top, int bottom) const;
    int balancedSplit(long long total) const;
    void forget();

    std::unique_ptr<Device> device_;
    pixelblend::Surface surface_{};
    std::vector<pixelblend::Job> jobs_;
    // The pixels of the jobs kept, roughly, by stripes of the surface's rows: small flushes stay
    // on one thread, and the two bands get about the same work however the sprites crowd.
    static constexpr int stripes = 64;
    long long stripeArea_[stripes] = {};
    int stripeRows_ = 1;
    BandedDrawing *previous_ = nullptr;

    std::thread worker_;
    std::binary_semaphore start_{0}, done_{0};
    bool stop_ = false;
    int split_ = 0; // the first row the worker draws
};
