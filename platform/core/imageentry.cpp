/*
 * Builds an image entry's drawable picture and its pattern grid. The constructor converts the
 * stored picture once to ARGB32, clears pixels whose colour matches the key when transparent, then
 * premultiplies. The pattern size falls back to the picture size, and the grid counts only whole
 * patterns.
 */
#include "platform/core/images.h"

namespace {

// The colour key makes every pixel of exactly that colour see-through, on top of the picture's
// own alpha.
QImage drawablePicture(const QImage &source, bool transparent, QRgb colorKey)
{
    QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    if (transparent) {
        // Only the RGB bits are compared, so a pixel's own alpha never stops the key from
        // matching.
        const QRgb key = colorKey & 0x00ffffff;
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if ((line[x] & 0x00ffffff) == key)
                    line[x] = 0;
            }
        }
    }
    // Premultiplying after keying leaves the cleared pixels at zero.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

ImageEntry::ImageEntry(QString name, QImage picture, int patternWidth, int patternHeight,
                       bool transparent, QRgb colorKey)
    : name_(std::move(name)), source_(std::move(picture)),
      picture_(drawablePicture(source_, transparent, colorKey)),
      patternWidth_(patternWidth < 0 ? 0 : patternWidth),
      patternHeight_(patternHeight < 0 ? 0 : patternHeight), transparent_(transparent),
      colorKey_(colorKey), width_(patternWidth_ > 0 ? patternWidth_ : pictureWidth()),
      height_(patternHeight_ > 0 ? patternHeight_ : pictureHeight()),
      pictureKey_(picture_.cacheKey())
{
    // A null picture or zero size keeps patternCount_ at 0 and avoids dividing by zero, so
    // patternRect is empty for every index.
    if (source_.isNull() || width_ <= 0 || height_ <= 0)
        return;
    columns_ = pictureWidth() / width_;
    // Leftover pixels form no pattern. For example, a 100x50 picture with 32x32 patterns gives 3
    // columns, 1 row and 3 patterns.
    patternCount_ = columns_ * (pictureHeight() / height_);
}
