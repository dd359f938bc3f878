/*
 * Collects picture-blending jobs for one frame and draws them onto a surface, sharing the rows
 * between the calling thread and one worker thread. A Frame points its BandedDrawing at the
 * surface, sizes the recording device to match it, and makes that drawing the thread's active one.
 * Drawing code can then use recording to queue jobs through add, which tallies the pixel area of
 * each horizontal stripe. When the Frame ends, flush draws the jobs. Small or unthreaded frames
 * are drawn in one pass; otherwise the rows are split where the area is balanced, with the worker
 * taking the lower band. Two semaphores, start_ and done_, hand the work over and back.
 */
#include "platform/core/banddraw.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <system_error>

namespace {

// Below this many pixels a flush is drawn by the calling thread alone: waking the worker
// costs more than it saves.
constexpr long long minimumSharedArea = 16384;

// This is a process-wide switch, atomic because any thread may read it. setThreaded sets it, and
// startWorker turns it off when no thread can be created.
std::atomic<bool> threadedDrawing{true};

// The engine of the recording device: it draws nothing and only notes that it was asked to.
class NoticingEngine : public QPaintEngine
{
public:
    NoticingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRect *, int) override { painted = true; }
    void drawRects(const QRectF *, int) override { painted = true; }
    void drawLines(const QLine *, int) override { painted = true; }
    void drawLines(const QLineF *, int) override { painted = true; }
    void drawEllipse(const QRectF &) override { painted = true; }
    void drawEllipse(const QRect &) override { painted = true; }
    void drawPath(const QPainterPath &) override { painted = true; }
    void drawPoints(const QPointF *, int) override { painted = true; }
    void drawPoints(const QPoint *, int) override { painted = true; }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { painted = true; }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override { painted = true; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { painted = true; }
    void drawTextItem(const QPointF &, const QTextItem &) override { painted = true; }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override
    {
        painted = true;
    }
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        painted = true;
    }

    // Once set, the flag stays true until clearPainted. It shows whether any painter call reached
    // the device directly rather than going through add.
    bool painted = false;
};

} // namespace

// Measures like the surface it stands for, so that whatever the drawing code computes from the
// device is what it would compute from the surface.
class BandedDrawing::Device : public QPaintDevice
{
public:
    // The engine is mutable because paintEngine is const but must hand out a writable engine.
    QPaintEngine *paintEngine() const override { return &engine; }

    int width = 0, height = 0;
    mutable NoticingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return width;
        case PdmHeight:
            return height;
        case PdmWidthMM:
            // For example, a width of 960 pixels gives 254 mm.
            return width * 254 / 960; // at 96 dots per inch, as a new QImage
        case PdmHeightMM:
            return height * 254 / 960;
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

namespace {
// Each thread has its own active drawing. Frames nest, and each one restores the drawing that was
// active before it.
thread_local BandedDrawing *active = nullptr;
}

BandedDrawing::BandedDrawing() : device_(std::make_unique<Device>()) {}

BandedDrawing::~BandedDrawing()
{
    // A worker that was never started needs no stop. Otherwise stop_ is set before start_ is
    // released, so work() wakes, sees stop_ and returns before the join.
    if (!worker_.joinable())
        return;
    stop_ = true;
    start_.release();
    worker_.join();
}

BandedDrawing::Frame::Frame(BandedDrawing &drawing, const pixelblend::Surface &surface)
    : drawing_(drawing)
{
    drawing.surface_ = surface;
    drawing.device_->width = surface.width;
    drawing.device_->height = surface.height;
    // Rows per stripe are rounded up and are at least 1. For example, a height of 100 with 8
    // stripes gives 13 rows each, and the last stripe covers only 9.
    drawing.stripeRows_ = std::max(1, (surface.height + stripes - 1) / stripes);
    // Jobs and tallies left from an earlier frame are discarded.
    drawing.forget();
    drawing.previous_ = active;
    active = &drawing;
}

BandedDrawing::Frame::~Frame()
{
    drawing_.flush();
    active = drawing_.previous_;
}

QPaintDevice &BandedDrawing::device()
{
    return *device_;
}

BandedDrawing *BandedDrawing::recording(QPainter &painter)
{
    // Returns the active drawing only when the painter paints on that drawing's device. Other
    // painters get null and draw as usual.
    return active && painter.device() == active->device_.get() ? active : nullptr;
}

bool BandedDrawing::add(const QImage &picture, const QRect &source, QPoint at, int alpha,
                        const pixelblend::RowSpan *spans)
{
    pixelblend::Job job;
    // If makeJob refuses the job, nothing is queued and false is returned.
    return pixelblend::makeJob(picture, source, at, alpha, spans, job) && add(job);
}

bool BandedDrawing::add(const pixelblend::Job &job)
{
    // A fully transparent job is dropped but reported as accepted.
    if (job.constAlpha == 0)
        return true;
    jobs_.push_back(job);
    // The tally uses the full source width, not clipped sideways. Rows are clipped to the surface.
    // It only steers where the rows are split.
    const long long width = job.source.width();
    // The rows on the surface, by stripe.
    const QPoint at = job.at;
    const long long top = std::max(at.y(), 0);
    const long long bottom =
        std::min<long long>((long long)at.y() + job.source.height(), surface_.height);
    // The loop steps from one stripe boundary to the next. For example, with 13 rows per stripe,
    // rows 10 to 30 add 3 rows to stripe 0, 13 rows to stripe 1 and 4 rows to stripe 2.
    for (long long row = top; row < bottom;) {
        const long long stripe = row / stripeRows_;
        const long long end = std::min(bottom, (stripe + 1) * stripeRows_);
        stripeArea_[stripe] += width * (end - row);
        row = end;
    }
    return true;
}

void BandedDrawing::dropJobs(size_t count)
{
    // Only the queue is shortened; the stripe tallies stay as they were.
    if (count < jobs_.size())
        jobs_.resize(count);
}

bool BandedDrawing::painted() const
{
    return device_->engine.painted;
}

void BandedDrawing::clearPainted()
{
    device_->engine.painted = false;
}

void BandedDrawing::setThreaded(bool threaded)
{
    threadedDrawing = threaded;
}

void BandedDrawing::drawBand(int top, int bottom) const
{
    // Jobs are drawn in queue order, so within a band a later picture lies over an earlier one.
    // drawJob confines each job to the rows from top to bottom.
    for (const pixelblend::Job &job : jobs_) {
        // Most pictures lie wholly in one band.
        if (job.at.y() >= bottom || (long long)job.at.y() + job.source.height() <= top)
            continue;
        pixelblend::drawJob(surface_, job, top, bottom);
    }
}

// Returns the first stripe boundary at which the area above reaches half the total. For example,
// with tallies of 100, 300 and 50 (total 450), the half is reached after stripe 1, so the split
// falls at 2 * stripeRows_. The clamp keeps both bands at least one row high.
int BandedDrawing::balancedSplit(long long total) const
{
    long long above = 0;
    for (int stripe = 0; stripe < stripes; ++stripe) {
        above += stripeArea_[stripe];
        if (2 * above >= total)
            return std::clamp((stripe + 1) * stripeRows_, 1, surface_.height - 1);
    }
    return surface_.height / 2;
}

void BandedDrawing::work()
{
    for (;;) {
        start_.acquire();
        // stop_ is checked after every wake, so the wake from the destructor ends the loop instead
        // of drawing.
        if (stop_)
            return;
        drawBand(split_, surface_.height);
        done_.release();
    }
}

bool BandedDrawing::startWorker()
{
    if (worker_.joinable())
        return true;
    try {
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error &) {
        // No thread to be had (a process at its limit): one thread draws it all, as before.
        threadedDrawing = false;
        return false;
    }
    return true;
}

void BandedDrawing::flush()
{
    if (jobs_.empty())
        return;
    const int height = surface_.height;
    long long area = 0;
    for (long long a : stripeArea_)
        area += a;
    // The core count is read once, on the first flush.
    static const bool twoCores = std::thread::hardware_concurrency() >= 2;
    // A frame is drawn on one thread when threading is off, fewer than two cores are reported, the
    // tallied area is under minimumSharedArea, or the surface has fewer than 2 rows.
    if (!threadedDrawing || !twoCores || area < minimumSharedArea || height < 2) {
        drawBand(0, height);
    } else if (!startWorker()) {
        drawBand(0, height);
    } else {
        // split_ is written before start_ is released, so the worker reads it only after its
        // acquire. The calling thread waits on done_ before forget clears the jobs the worker is
        // still reading.
        split_ = balancedSplit(area);
        start_.release();
        drawBand(0, split_);
        done_.acquire();
    }
    forget();
}

void BandedDrawing::forget()
{
    jobs_.clear();
    std::fill(std::begin(stripeArea_), std::end(stripeArea_), 0);
}
