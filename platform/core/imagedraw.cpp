// Drawing of image entries into a surface. Unrotated pictures at their own size are blitted
// without a transform; stretched and rotated pictures are prepared once per entry, pattern, size
// and angle and kept in a cache of bounded size, so a frame of many turning sprites costs plain
// blits.
#include "platform/core/banddraw.h"
#include "platform/core/images.h"
#include "platform/core/pixelblend.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace {

// A prepared picture bigger than this is drawn through a transform every time instead.
constexpr qsizetype maxPreparedBytes = 16 << 20;
constexpr qsizetype cacheBudgetBytes = 96 << 20;
constexpr size_t cacheMaxRecords = 65536;

enum class Use { opacity, stretch, rotate };

struct Key
{
    qint64 picture; // QImage::cacheKey of the entry's picture: never reused within a run
    int pattern;
    int width;
    int height;
    int angle; // 0 to 255
    Use use;
    bool operator==(const Key &) const = default;
};

struct KeyHash
{
    size_t operator()(const Key &k) const
    {
        // std::hash of integers is the identity: mix properly, or the buckets pile up.
        quint64 h = quint64(k.picture) * 0x9e3779b97f4a7c15ull;
        for (int v : {k.pattern, k.width, k.height, k.angle, int(k.use)}) {
            h ^= quint32(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xbf58476d1ce4e5b9ull;
        }
        return size_t(h ^ (h >> 31));
    }
};

struct Prepared
{
    QImage image;  // the stretched or turned pattern
    QPoint offset; // of the image's top-left from the rotation centre
    bool opaque = false;
    std::vector<pixelblend::RowSpan> spans; // of the image's rows, for drawing it directly
    // The image's pixels, taken once it is made: a frame records thousands of drawings of
    // prepared pictures, and asking the image for them each time reads one more place.
    const std::uint32_t *pixels = nullptr;
    qsizetype words = 0; // from one row to the next
    QRect rect;          // the image's
};

// The pictures whose entries are gone, in the order they went: every drawing thread's cache
// frees their prepared pictures before it next draws, and a key is forgotten here once every
// cache has passed it. Without this, a run that loads collection after collection (match after
// match) would fill each cache with pictures nobody can ask for again, up to its budget.
class GonePictures
{
public:
    // Where a cache has read up to; registered for the cache's life.
    struct Reader
    {
        qint64 seen = 0;
    };

    void add(qint64 key)
    {
        const std::lock_guard lock(mutex_);
        keys_.push_back(key);
        end_.store(first_ + qint64(keys_.size()), std::memory_order_release);
    }
    bool hasNewFor(const Reader &r) const { return end_.load(std::memory_order_acquire) != r.seen; }
    // The keys gone since the reader last looked; it has seen them all afterwards.
    std::vector<qint64> takeNew(Reader &r)
    {
        const std::lock_guard lock(mutex_);
        const qint64 from = std::max(r.seen, first_);
        std::vector<qint64> fresh(keys_.begin() + (from - first_), keys_.end());
        r.seen = first_ + qint64(keys_.size());
        forgetSeen();
        return fresh;
    }
    void enrol(Reader &r)
    {
        const std::lock_guard lock(mutex_);
        r.seen = first_ + qint64(keys_.size()); // nothing of its own is gone yet
        readers_.push_back(&r);
    }
    void leave(Reader &r)
    {
        const std::lock_guard lock(mutex_);
        readers_.erase(std::remove(readers_.begin(), readers_.end(), &r), readers_.end());
        forgetSeen();
    }

private:
    void forgetSeen()
    {
        qint64 least = first_ + qint64(keys_.size());
        for (const Reader *r : readers_)
            least = std::min(least, r->seen);
        keys_.erase(keys_.begin(), keys_.begin() + (least - first_));
        first_ = least;
    }

    std::mutex mutex_;
    std::vector<qint64> keys_;
    qint64 first_ = 0; // the place of keys_[0] among every key ever gone
    std::atomic<qint64> end_{0};
    std::vector<Reader *> readers_;
};

// Raised to free every cache's prepared pictures at once (each cache when it next draws).
std::atomic<std::uint64_t> releaseAll{0};

GonePictures &gonePictures()
{
    // Never destroyed: entries held by objects of static duration go after everything else.
    static GonePictures *const instance = new GonePictures;
    return *instance;
}

// The prepared pictures, found by one probe of a flat table in the common case. When the pixels
// exceed the budget, records go in the order of a clock hand that spares, once, every record
// used since it last passed: pictures in use stay, the forgotten ones go. Each thread that draws
// has its own, so a lookup takes no lock (only the user-interface thread draws as a rule).
class DrawCache
{
public:
    DrawCache() { gonePictures().enrol(gone_); }
    ~DrawCache() { gonePictures().leave(gone_); }
    DrawCache(const DrawCache &) = delete;
    DrawCache &operator=(const DrawCache &) = delete;

    const Prepared *find(const Key &key)
    {
        const size_t hash = KeyHash()(key);
        if (table_.empty())
            return nullptr;
        for (size_t i = hash & mask(); table_[i].record; i = (i + 1) & mask()) {
            Record &r = records_[table_[i].record - 1];
            if (table_[i].hash == hash && r.key == key) {
                r.used = true;
                return &r.prepared;
            }
        }
        return nullptr;
    }

    // Adds a record that find() did not have; valid until the next add.
    const Prepared &add(const Key &key, Prepared made)
    {
        bytes_ += made.image.sizeInBytes();
        if (kept_ == 0) {
            dropGone();
            trim(1);
        }
        if (table_.size() < 2 * (records_.size() + 1))
            rehash(std::max<size_t>(64, 4 * (records_.size() + 1)));
        const size_t hash = KeyHash()(key);
        records_.push_back({key, std::move(made), hash, true});
        size_t i = hash & mask();
        while (table_[i].record)
            i = (i + 1) & mask();
        table_[i] = {hash, std::uint32_t(records_.size())};
        return records_.back().prepared;
    }

    int count() const { return int(records_.size()); }

    // Nothing is evicted while kept: recorded drawing points into the pictures.
    void keep()
    {
        if (kept_++ == 0)
            dropGone();
    }
    void release()
    {
        if (--kept_ == 0)
            trim(0);
    }

private:
    // Frees the pictures prepared from entries that are gone, or all of them when asked to.
    void dropGone()
    {
        if (const std::uint64_t asked = releaseAll.load(std::memory_order_acquire);
            asked != released_) {
            released_ = asked;
            records_.clear();
            table_.clear();
            bytes_ = 0;
            hand_ = 0;
        }
        GonePictures &gone = gonePictures();
        if (!gone.hasNewFor(gone_))
            return;
        const std::vector<qint64> fresh = gone.takeNew(gone_);
        if (records_.empty())
            return;
        const std::unordered_set<qint64> keys(fresh.begin(), fresh.end());
        for (size_t i = 0; i < records_.size();) {
            if (keys.count(records_[i].key.picture))
                erase(i); // the last record moved into its place: look at it next
            else
                ++i;
        }
    }

    // Evicts until the pictures fit the budget with room for `adding` more records.
    void trim(size_t adding)
    {
        while (!records_.empty() &&
               (bytes_ > cacheBudgetBytes || records_.size() + adding > cacheMaxRecords))
            evictOne();
    }

    struct Record
    {
        Key key;
        Prepared prepared;
        size_t hash;
        bool used;
    };
    struct Slot
    {
        size_t hash;
        std::uint32_t record; // index + 1; 0 is an empty slot
    };

    size_t mask() const { return table_.size() - 1; }

    size_t slotOf(std::uint32_t record) const
    {
        size_t i = records_[record - 1].hash & mask();
        while (table_[i].record != record)
            i = (i + 1) & mask();
        return i;
    }

    void rehash(size_t atLeast)
    {
        size_t size = 64;
        while (size < atLeast)
            size *= 2;
        table_.assign(size, Slot{0, 0});
        for (size_t r = 0; r < records_.size(); ++r) {
            size_t i = records_[r].hash & mask();
            while (table_[i].record)
                i = (i + 1) & mask();
            table_[i] = {records_[r].hash, std::uint32_t(r + 1)};
        }
    }

    // Empties a slot of the table and moves later slots of the same run back into the gap, so
    // that every probe still finds its record.
    void eraseSlot(size_t gap)
    {
        for (size_t j = (gap + 1) & mask(); table_[j].record; j = (j + 1) & mask()) {
            const size_t home = table_[j].hash & mask();
            // The record at j may fill the gap unless its home lies after the gap, up to j.
            const bool stays = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
            if (stays)
                continue;
            table_[gap] = table_[j];
            gap = j;
        }
        table_[gap] = Slot{0, 0};
    }

    void evictOne()
    {
        for (;;) {
            if (hand_ >= records_.size())
                hand_ = 0;
            Record &r = records_[hand_];
            if (r.used) {
                r.used = false;
                ++hand_;
                continue;
            }
            erase(hand_);
            return;
        }
    }

    void erase(size_t index)
    {
        const std::uint32_t victim = std::uint32_t(index + 1);
        const std::uint32_t lastRecord = std::uint32_t(records_.size());
        eraseSlot(slotOf(victim));
        bytes_ -= records_[index].prepared.image.sizeInBytes();
        if (victim != lastRecord) {
            // The last record takes the freed place.
            table_[slotOf(lastRecord)].record = victim;
            records_[index] = std::move(records_.back());
        }
        records_.pop_back();
    }

    std::vector<Record> records_;
    std::vector<Slot> table_; // a power of two, at most half full
    size_t hand_ = 0;
    qsizetype bytes_ = 0; // of the records, and of the one being added
    int kept_ = 0;
    GonePictures::Reader gone_;
    std::uint64_t released_ = releaseAll.load();
};

DrawCache &cache()
{
    thread_local DrawCache instance;
    return instance;
}

bool fullyOpaque(const QImage &picture, const QRect &source)
{
    for (int y = source.top(); y <= source.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = source.left(); x <= source.right(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

double degreesOf(int angle)
{
    return double(angle & 0xff) * 360.0 / 256.0;
}

// The pattern stretched to width x height with its centre at (0, 0), turned by angle units in
// the screen's sense (+x toward +y).
QRectF centredTarget(int width, int height)
{
    return QRectF(-width / 2.0, -height / 2.0, width, height);
}

// The pixel bounds of the turned target, relative to the centre.
QRect turnedBounds(int width, int height, int angle)
{
    QTransform turn;
    turn.rotate(degreesOf(angle));
    const QRectF turned = turn.mapRect(centredTarget(width, height));
    const QPoint topLeft(int(std::floor(turned.left() + 1e-9)),
                         int(std::floor(turned.top() + 1e-9)));
    const QPoint end(int(std::ceil(turned.right() - 1e-9)), int(std::ceil(turned.bottom() - 1e-9)));
    return QRect(topLeft, end - QPoint(1, 1));
}

bool tooBig(const QRect &bounds)
{
    return qsizetype(bounds.width()) * bounds.height() * 4 > maxPreparedBytes;
}

// Draws with the given opacity (0 to 255) on top of the painter's own, then restores it.
template <class Draw> void withAlpha(QPainter &p, int alpha, Draw draw)
{
    if (alpha >= 255) {
        draw();
        return;
    }
    const qreal previous = p.opacity();
    p.setOpacity(previous * alpha / 255.0);
    draw();
    p.setOpacity(previous);
}

// An opaque picture drawn over anything replaces it; copying is much cheaper than blending.
template <class Draw> void withCopyIfOpaque(QPainter &p, bool opaque, Draw draw)
{
    if (!opaque || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        p.opacity() < 1.0 || p.transform().type() > QTransform::TxTranslate) {
        draw();
        return;
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    draw();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawTurnedDirect(QPainter &p, const QImage &picture, const QRect &source, QPoint centre,
                      int width, int height, int angle)
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(centre);
    p.rotate(degreesOf(angle));
    p.drawImage(centredTarget(width, height), picture, source);
    p.restore();
}

// Stretched (angle 0) or turned versions of a pattern, from the cache.
const Prepared *preparedPattern(const ImageEntry &entry, const QRect &source, int pattern,
                                int width, int height, int angle)
{
    const Use use = angle == 0 ? Use::stretch : Use::rotate;
    // A picture too large to prepare is drawn straight through the painter. Test the size before
    // turning it: the turned bounds of a huge sprite do not fit an int.
    if (double(width) * double(height) * 4 > double(maxPreparedBytes))
        return nullptr;
    const Key key{entry.pictureKey(), pattern, width, height, angle, use};
    if (const Prepared *found = cache().find(key))
        return found;
    const QRect bounds =
        use == Use::stretch ? QRect(0, 0, width, height) : turnedBounds(width, height, angle);
    if (tooBig(bounds))
        return nullptr;
    Prepared made;
    made.offset = bounds.topLeft();
    made.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    QPainter p(&made.image);
    if (use == Use::stretch) {
        p.drawImage(QRect(0, 0, width, height), entry.picture(), source);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(-bounds.left(), -bounds.top());
        p.rotate(degreesOf(angle));
        p.drawImage(centredTarget(width, height), entry.picture(), source);
    }
    p.end();
    made.opaque = use == Use::stretch && fullyOpaque(made.image, made.image.rect());
    made.spans = pixelblend::rowSpans(made.image);
    made.pixels = reinterpret_cast<const std::uint32_t *>(made.image.constBits());
    made.words = made.image.bytesPerLine() / 4;
    made.rect = made.image.rect();
    return &cache().add(key, std::move(made));
}

bool patternOpaque(const ImageEntry &entry, int pattern)
{
    const Key key{entry.pictureKey(), pattern, 0, 0, 0, Use::opacity};
    if (const Prepared *found = cache().find(key))
        return found->opaque;
    Prepared made;
    made.opaque = fullyOpaque(entry.picture(), entry.patternRect(pattern));
    return cache().add(key, std::move(made)).opaque;
}

// A picture at whole pixels, blended straight into the surface when the painter is in its plain
// state (the same pixels, without the painter's cost per call); false when it is not.
bool drawDirect(QPainter &p, const QImage &picture, const QRect &source, QPoint at, int alpha,
                const pixelblend::RowSpan *spans = nullptr)
{
    if (BandedDrawing *recording = BandedDrawing::recording(p))
        return pixelblend::plainState(p) && recording->add(picture, source, at, alpha, spans);
    const auto surface = pixelblend::plainSurface(p);
    return surface && pixelblend::draw(*surface, picture, source, at, alpha, spans);
}

bool drawDirect(QPainter &p, const Prepared &prepared, QPoint at, int alpha)
{
    if (BandedDrawing *recording = BandedDrawing::recording(p)) {
        // Made here in the format the blend takes, and drawn whole: nothing to check.
        const QRect &whole = prepared.rect;
        return pixelblend::plainState(p) &&
               recording->add(pixelblend::Job{
                   prepared.pixels, prepared.words, whole, at,
                   whole.isEmpty() ? 0 : pixelblend::constantAlpha(alpha), prepared.spans.data()});
    }
    return drawDirect(p, prepared.image, prepared.rect, at, alpha, prepared.spans.data());
}

} // namespace

int preparedPictureCount()
{
    return cache().count();
}

void releasePreparedPictures()
{
    releaseAll.fetch_add(1, std::memory_order_release);
}

ImageEntry::~ImageEntry()
{
    gonePictures().add(pictureKey_);
}

PreparedPicturesKept::PreparedPicturesKept()
{
    cache().keep();
}

PreparedPicturesKept::~PreparedPicturesKept()
{
    cache().release();
}

void ImageEntry::drawPlain(QPainter &p, QPoint topLeft, int pattern) const
{
    const QRect source = patternRect(pattern);
    if (source.isEmpty() || drawDirect(p, picture_, source, topLeft, 255))
        return;
    withCopyIfOpaque(p, patternOpaque(*this, pattern),
                     [&] { p.drawImage(topLeft, picture_, source); });
}

void ImageEntry::drawStretched(QPainter &p, const QRect &dest, int pattern) const
{
    drawBlended(p, dest, pattern, 255);
}

void ImageEntry::drawBlended(QPainter &p, const QRect &dest, int pattern, int alpha) const
{
    const QRect source = patternRect(pattern);
    if (source.isEmpty() || dest.width() <= 0 || dest.height() <= 0 || alpha <= 0)
        return;
    if (dest.size() == source.size()) {
        // Drawn at the painter's opacity, whatever the alpha.
        if (drawDirect(p, picture_, source, dest.topLeft(), 255))
            return;
        const bool opaque = alpha >= 255 && patternOpaque(*this, pattern);
        withCopyIfOpaque(p, opaque, [&] { p.drawImage(dest.topLeft(), picture_, source); });
        return;
    }
    const Prepared *prepared =
        preparedPattern(*this, source, pattern, dest.width(), dest.height(), 0);
    if (prepared && drawDirect(p, *prepared, dest.topLeft(), alpha))
        return;
    withAlpha(p, alpha, [&] {
        if (!prepared) {
            p.drawImage(dest, picture_, source);
            return;
        }
        withCopyIfOpaque(p, prepared->opaque,
                         [&] { p.drawImage(dest.topLeft(), prepared->image); });
    });
}

void ImageEntry::drawRotated(QPainter &p, QPoint centre, int width, int height, int angle,
                             int pattern) const
{
    drawRotatedBlended(p, centre, width, height, angle, pattern, 255);
}

void ImageEntry::drawRotatedBlended(QPainter &p, QPoint centre, int width, int height, int angle,
                                    int pattern, int alpha) const
{
    const QRect source = patternRect(pattern);
    if (source.isEmpty() || width <= 0 || height <= 0 || alpha <= 0)
        return;
    const int turn = angle & 0xff;
    if (turn == 0) {
        const QRect dest(centre.x() - width / 2, centre.y() - height / 2, width, height);
        drawBlended(p, dest, pattern, alpha);
        return;
    }
    const Prepared *prepared = preparedPattern(*this, source, pattern, width, height, turn);
    if (prepared && drawDirect(p, *prepared, centre + prepared->offset, alpha))
        return;
    withAlpha(p, alpha, [&] {
        if (prepared)
            p.drawImage(centre + prepared->offset, prepared->image);
        else
            drawTurnedDirect(p, picture_, source, centre, width, height, turn);
    });
}
