// The direct way of drawing pictures into the surface against the painter's own: not a single
// pixel may differ, for any alpha, picture, place or kind of sprite.
#include "platform/core/banddraw.h"
#include "platform/core/pixelblend.h"
#include "platform/core/spriteengine.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// A premultiplied pixel as the painter makes them: clear, opaque, or anything between.
QRgb randomPixel(std::mt19937 &random)
{
    // Kinds 0 and 1 force fully clear and fully opaque pixels about a quarter of the time each.
    // The blend's cases for alpha 0 and 255 then come up often, not one time in 256.
    const int kind = int(random() % 4);
    const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : int(random() % 256);
    // Premultiplying keeps each colour channel at or below alpha, as the premultiplied format
    // requires; alpha 0 gives an all-zero pixel.
    return qPremultiply(
        qRgba(int(random() % 256), int(random() % 256), int(random() % 256), alpha));
}

QImage randomPicture(std::mt19937 &random, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, randomPixel(random));
    return image;
}

// A row of every width up to three vectors and every alpha, over every kind of pixel.
TEST(PixelBlend, RowsBlendAsThePainterBlendsThem)
{
    std::mt19937 random(7);
    // Alpha runs from -1 to 256, one step past each end of 0..255, so out-of-range values are
    // tested along with every value in range.
    for (int alpha = -1; alpha <= 256; ++alpha) {
        for (int width = 1; width <= 25; ++width) {
            const QImage picture = randomPicture(random, width, 1);
            const QImage under = randomPicture(random, width, 1);
            QImage expected = under;
            {
                QPainter p(&expected);
                // Only alpha below 255 sets an opacity; at 255 and above the painter keeps its
                // default full opacity.
                if (alpha < 255)
                    p.setOpacity(1.0 * alpha / 255.0);
                p.drawImage(QPoint(0, 0), picture);
            }
            for (bool plain : {false, true}) {
                QImage drawn = under;
                // When constantAlpha gives 0 or less, nothing is blended. The row must then still
                // equal what the painter left.
                const int constAlpha = pixelblend::constantAlpha(alpha);
                if (constAlpha > 0)
                    pixelblend::blendRow(reinterpret_cast<std::uint32_t *>(drawn.bits()),
                                         reinterpret_cast<const std::uint32_t *>(picture.bits()),
                                         width, constAlpha, plain);
                ASSERT_EQ(drawn, expected) << "alpha " << alpha << " width " << width
                                           << (plain ? " one pixel at a time" : " vectors");
            }
        }
    }
}

TEST(PixelBlend, PicturesLandWhereThePainterPutsThemAndAreCutAtTheEdges)
{
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        QImage sheet = randomPicture(random, 1 + int(random() % 40), 1 + int(random() % 30));
        // Clear ends of rows, whole clear rows and clear pixels within: what the spans skip.
        for (int y = 0; y < sheet.height(); ++y) {
            // Each row gets a random clear stretch at each end, which may cover the whole row.
            // Every row with y % 7 == 3 is cleared entirely, so the spans meet both partial and
            // empty rows.
            const int clearLeft = int(random() % (sheet.width() + 1));
            const int clearRight = int(random() % (sheet.width() + 1));
            for (int x = 0; x < sheet.width(); ++x)
                if (x < clearLeft || x >= sheet.width() - clearRight || y % 7 == 3)
                    sheet.setPixel(x, y, 0);
        }
        // The rectangle starts at a random point and is cut to the sheet. For example, a 10×5
        // sheet starting at (7,3) gives a 3×2 source.
        const QRect source = QRect(int(random() % sheet.width()), int(random() % sheet.height()),
                                   sheet.width(), sheet.height()) &
                             sheet.rect();
        // The place may lie up to 30 pixels left of and 25 above the 50×40 target, or past its
        // right and bottom edges, so cutting is tested at every edge.
        const QPoint at(int(random() % 80) - 30, int(random() % 60) - 25);
        // Alpha spans -20 to 279, past both ends of 0..255.
        const int alpha = int(random() % 300) - 20;
        QImage expected = randomPicture(random, 50, 40);
        QImage drawn = expected;
        QImage drawnBySpans = expected;
        {
            QPainter p(&expected);
            if (alpha < 255)
                p.setOpacity(1.0 * alpha / 255.0);
            p.drawImage(at, sheet, source);
        }
        QPainter p(&drawn);
        const auto surface = pixelblend::plainSurface(p);
        ASSERT_TRUE(surface);
        ASSERT_TRUE(pixelblend::draw(*surface, sheet, source, at, alpha));
        p.end();
        ASSERT_EQ(drawn, expected) << "round " << round;
        QPainter bySpans(&drawnBySpans);
        // rowSpans describes the sheet's rows so that draw can skip their clear ends; drawing with
        // the spans must still match the painter exactly.
        const auto spans = pixelblend::rowSpans(sheet);
        ASSERT_TRUE(pixelblend::draw(*pixelblend::plainSurface(bySpans), sheet, source, at, alpha,
                                     spans.data()));
        bySpans.end();
        ASSERT_EQ(drawnBySpans, expected) << "round " << round << ", skipping clear ends";
    }
}

TEST(PixelBlend, OnlyAPlainPainterOnAPremultipliedPictureIsDrawnDirectly)
{
    QImage premultiplied(20, 20, QImage::Format_ARGB32_Premultiplied);
    QImage straight(20, 20, QImage::Format_ARGB32);
    const struct
    {
        const char *what;
        QImage *image;
        std::function<void(QPainter &)> set;
        bool direct;
    } cases[] = {
        {"plain", &premultiplied, [](QPainter &) {}, true},
        {"straight alpha", &straight, [](QPainter &) {}, false},
        {"translated", &premultiplied, [](QPainter &p) { p.translate(1, 0); }, false},
        {"clipped", &premultiplied, [](QPainter &p) { p.setClipRect(0, 0, 5, 5); }, false},
        {"half opaque", &premultiplied, [](QPainter &p) { p.setOpacity(0.5); }, false},
        {"copying", &premultiplied,
         [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Source); }, false},
    };
    // Only the untouched painter on the premultiplied image yields a surface. A straight-alpha
    // image, a translation, a clip, partial opacity or a non-default composition mode each make
    // plainSurface return none.
    for (const auto &c : cases) {
        QPainter p(c.image);
        c.set(p);
        EXPECT_EQ(pixelblend::plainSurface(p).has_value(), c.direct) << c.what;
    }
}

// A sprite that paints over its picture through the painter, as a status bar does.
class Labelled : public TImageSpriteEx
{
public:
    using TImageSpriteEx::TImageSpriteEx;
    void onDraw(QPainter &canvas) override
    {
        // The count lets the test see how many times the engine calls this sprite's onDraw.
        ++draws;
        TImageSpriteEx::onDraw(canvas);
        // The translucent fill is painted through the painter on top of the picture, inset by two
        // pixels on each side.
        canvas.fillRect(boundsRect().adjusted(2, 2, -2, -2), QColor(20, 40, 200, 120));
    }
    int draws = 0;
};

// A world of every kind of sprite and picture, drawn by the painter, directly on one thread and
// directly in two bands on two threads, twice over.
TEST(PixelBlend, WorldsRenderTheSamePixelsEitherWay)
{
    std::mt19937 random(5);
    // Converted to straight alpha, with row 4 set to magenta, the key colour given to the keyed
    // entry below.
    QImage keyedPicture = randomPicture(random, 12, 10).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 12; ++x)
        keyedPicture.setPixel(x, 4, qRgb(255, 0, 255));
    QImage opaquePicture = randomPicture(random, 9, 7);
    // The fill makes every pixel opaque, so this entry is a fully opaque picture.
    opaquePicture.fill(qRgb(30, 200, 90));
    const std::vector<ImagePtr> pictures{
        std::make_shared<ImageEntry>("marks", randomPicture(random, 6, 6)),
        std::make_shared<ImageEntry>("shot", randomPicture(random, 32, 8)),
        std::make_shared<ImageEntry>("sheet", randomPicture(random, 16, 8), 8, 8),
        std::make_shared<ImageEntry>("keyed", keyedPicture, 0, 0, true, qRgb(255, 0, 255)),
        std::make_shared<ImageEntry>("opaque", opaquePicture),
    };
    for (int world = 0; world < 30; ++world) {
        QImage frames[3];
        for (int way = 0; way < 3; ++way) {
            // Each way reseeds with the world number, so all three ways build the same sprites in
            // the same order and their frames can be compared.
            std::mt19937 again{unsigned(world)};
            // Way 0 draws through the painter only, way 1 draws directly on one thread, and way 2
            // draws directly in bands on two threads.
            pixelblend::setEnabled(way != 0);
            BandedDrawing::setThreaded(way == 2);
            TSpriteEngine engine(QSize(300, 200));
            auto *background = engine.create<TBackgroundSprite>();
            background->image = pictures[again() % pictures.size()];
            background->tiled = again() % 2;
            background->setPosition(int(again() % 30) - 15, int(again() % 30) - 15);
            background->setZ(-2);
            std::vector<Labelled *> labelled;
            for (int i = 0; i < 200; ++i) {
                const ImagePtr &picture = pictures[again() % pictures.size()];
                TImageSprite *s = nullptr;
                if (again() % 40 == 0) {
                    labelled.push_back(engine.create<Labelled>());
                    s = labelled.back();
                } else if (again() % 4 == 0) {
                    s = engine.create<TImageSprite>();
                } else {
                    auto *turning = engine.create<TImageSpriteEx>();
                    // Fixed angles and alphas, including 0, 256 and out-of-range values, are mixed
                    // with one random value. The random value is drawn even when it is not picked.
                    const int angles[] = {0, 256, 64, 13, int(again() % 1000) - 500};
                    turning->angle = angles[again() % 5];
                    const int alphas[] = {255, 256, 0, 1, 128, int(again() % 300)};
                    turning->alpha = alphas[again() % 6];
                    s = turning;
                }
                s->image = picture;
                s->frameStart = int(again() % 3);
                // Positions fall on half pixels and may lie up to 20.5 pixels outside the 300×200
                // surface on any side.
                s->setPosition(double(int(again() % 340)) - 20.5,
                               double(int(again() % 240)) - 20.5);
                const bool natural = again() % 2;
                // Half the sprites keep their picture's size; the rest are stretched or shrunk to
                // 1..40 pixels each way.
                s->setSize(natural ? picture->width() : 1 + int(again() % 40),
                           natural ? picture->height() : 1 + int(again() % 40));
            }
            // The surface starts clear, so each way renders onto the same pixels.
            engine.surface().fill(qRgba(0, 0, 0, 0));
            engine.render();
            // A second frame is rendered so the comparison and the draw counts below cover a frame
            // after the first.
            engine.render();
            frames[way] = engine.surface().copy();
            // Noticed painting through the recording painter in the first frame, it is drawn
            // once more then and only once a frame from then on.
            for (Labelled *l : labelled)
                EXPECT_EQ(l->draws, way == 0 ? 2 : 3) << "world " << world;
        }
        // Restored before the asserts, since a failing ASSERT leaves the test at once.
        pixelblend::setEnabled(true);
        BandedDrawing::setThreaded(true);
        ASSERT_EQ(frames[0], frames[1]) << "world " << world;
        ASSERT_EQ(frames[0], frames[2]) << "world " << world;
    }
}

} // namespace
