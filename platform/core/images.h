#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

// One named picture of an image collection. A picture may hold several patterns of
// patternWidth x patternHeight laid out left to right, then top to bottom; 0 means the whole
// picture is one pattern. Entries are immutable and shared: a list that is reloaded never frees
// a picture that a sprite or a preview still shows.
class ImageEntry
{
public:
    ImageEntry(QString name, QImage picture, int patternWidth = 0, int patternHeight = 0,
               bool transparent = false, QRgb colorKey = 0);
    // Its prepared pictures go with it (each drawing thread frees them when it next draws).
    ~ImageEntry();
    ImageEntry(const ImageEntry &) = delete;
    ImageEntry &operator=(const ImageEntry &) = delete;

    const QString &name() const { return name_; }
    // The picture as stored in the collection (for writing it back, previews and sheets).
    const QImage &source() const { return source_; }
    // The picture as drawn: premultiplied ARGB with the colour key made see-through.
    const QImage &picture() const { return picture_; }
    int pictureWidth() const { return source_.width(); }
    int pictureHeight() const { return source_.height(); }
    int patternWidth() const { return patternWidth_; }
    int patternHeight() const { return patternHeight_; }
    bool transparent() const { return transparent_; }
    QRgb colorKey() const { return colorKey_; }

    // The size a sprite gets when its creator gives it the size of its image: the pattern size
    // when positive, else the picture size.
    int width() const { return width_; }
    int height() const { return height_; }
    int patternCount() const { return patternCount_; }
    // The source rectangle of a pattern in picture(); empty when the index is outside.
    QRect patternRect(int index) const
    {
        if (index < 0 || index >= patternCount_)
            return {};
        return QRect((index % columns_) * width_, (index / columns_) * height_, width_, height_);
    }
    // QImage::cacheKey of picture(): never the same for two pictures within a run.
    qint64 pictureKey() const { return pictureKey_; }

    // Drawing into a surface. A pattern index outside the entry draws nothing.
    void drawStretched(QPainter &p, const QRect &dest, int pattern) const;
    void drawBlended(QPainter &p, const QRect &dest, int pattern, int alpha) const;
    void drawRotated(QPainter &p, QPoint centre, int width, int height, int angle,
                     int pattern) const;
    void drawRotatedBlended(QPainter &p, QPoint centre, int width, int height, int angle,
                            int pattern, int alpha) const;
    void drawPlain(QPainter &p, QPoint topLeft, int pattern) const;

private:
    QString name_;
    QImage source_;
    QImage picture_;
    int patternWidth_;
    int patternHeight_;
    bool transparent_;
    QRgb colorKey_;
    // Drawing asks for these for every sprite of every frame.
    int width_;
    int height_;
    int columns_ = 0;
    int patternCount_ = 0;
    qint64 pictureKey_;
};

using ImagePtr = std::shared_ptr<const ImageEntry>;

// While one of these lives, no stretched or turned picture prepared for drawing is freed, so
// that drawing recorded now and done later in the frame still finds its pixels.
class PreparedPicturesKept
{
public:
    PreparedPicturesKept();
    ~PreparedPicturesKept();
    PreparedPicturesKept(const PreparedPicturesKept &) = delete;
    PreparedPicturesKept &operator=(const PreparedPicturesKept &) = delete;
};

// Frees every stretched or turned picture prepared for drawing, in every drawing thread (each one
// before it next draws). The end of a match calls it: the turns of its sprites are of no use to
// the next match, and a run of many matches would otherwise fill the caches to their budget.
void releasePreparedPictures();
// How many pictures this thread keeps prepared (for tests).
int preparedPictureCount();

// A list of named pictures loaded from an image collection (.zki).
class ImageList
{
public:
    // Replaces the contents with the collection's entries. Throws Error (naming the file and the
    // entry) when the file is not a readable collection; the list is then left unchanged.
    void loadFromFile(const QString &path);
    // Finds ignoring letter case; throws Error "Image '%s' not found".
    ImagePtr find(const QString &name) const;
    // nullptr when absent.
    ImagePtr tryFind(const QString &name) const;
    int count() const { return int(entries_.size()); }
    const ImagePtr &entry(int index) const { return entries_.at(index); }
    void append(ImagePtr entry) { entries_.push_back(std::move(entry)); }
    void clear()
    {
        entries_.clear();
        fingerprint_.clear();
    }
    // The fingerprint of the collection last loaded (collectionFingerprint); empty when none.
    // Pictures appended since do not change it: they are made from the loaded ones.
    const QByteArray &fingerprint() const { return fingerprint_; }

private:
    std::vector<ImagePtr> entries_;
    QByteArray fingerprint_;
};
