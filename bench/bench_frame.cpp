// One frame of a busy match: advance, purge and render of a 1920 x 1080 world, against a plain
// QPainter that draws every sprite through its own transform, and against the engine that tests
// every pair of sprites for collisions. Prints the median frame times and their ratios at the
// end.
#include "platform/core/spriteengine.h"
#include "platform/core/units.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <time.h>

namespace {

const QSize screen(1920, 1080);
// Read by Piece::onDraw and Back::onDraw; runFrames sets it for its variant and clears it at its
// end, so every other benchmark draws through the engine.
bool baseline = false; // draw every sprite through a transform, as a plain painter would

QImage dot(int size)
{
    // Premultiplied, with an antialiased red disc of alpha 220 on transparency, so its edges
    // blend.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 20, 20, 220));
    p.drawEllipse(QRectF(0, 0, size, size));
    return image;
}

// A shot pointing along +x, on a see-through or colour-keyed ground.
QImage shot(int w, int h, QColor colour, bool keyed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A keyed picture is filled with magenta rather than transparency; the "plamen" entry below is
    // the only one built with a key, and it is the same magenta.
    image.fill(keyed ? QColor(255, 0, 255) : QColor(Qt::transparent));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A bar from x = 0 to 0.7w between 0.3h and 0.7h ending in a point at (w, h/2): for 32 x 8, a
    // bar to 22.4 between 2.4 and 5.6, and a tip at (32, 4).
    const QPointF head[] = {
        {0, h * 0.3}, {w * 0.7, h * 0.3}, {double(w), h / 2.0}, {w * 0.7, h * 0.7}, {0, h * 0.7}};
    p.drawPolygon(head, 5);
    return image;
}

QImage block(int w, int h, int seed)
{
    // Fully opaque, unlike the marks and shots.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 5 + seed) & 255, 90));
    return image;
}

struct Pictures
{
    // Marks are discs of 4, 6 and 8 pixels, shots six kinds from 16 x 16 to 64 x 64, statics three
    // large blocks up to 256 x 256.
    std::vector<ImagePtr> marks, shots, statics;
    ImagePtr background;

    Pictures()
    {
        for (int size : {4, 6, 8})
            marks.push_back(std::make_shared<ImageEntry>("bod", dot(size)));
        shots.push_back(std::make_shared<ImageEntry>("strela", shot(32, 8, Qt::yellow, false)));
        shots.push_back(std::make_shared<ImageEntry>("plamen", shot(16, 16, Qt::red, true), 0, 0,
                                                     true, qRgb(255, 0, 255)));
        shots.push_back(std::make_shared<ImageEntry>("axe", shot(32, 32, Qt::gray, false)));
        shots.push_back(std::make_shared<ImageEntry>("pulz", shot(64, 16, Qt::cyan, false)));
        shots.push_back(std::make_shared<ImageEntry>("ghost", shot(48, 48, Qt::white, false)));
        shots.push_back(std::make_shared<ImageEntry>("mine", shot(64, 64, Qt::green, false)));
        statics.push_back(std::make_shared<ImageEntry>("wall", block(128, 128, 1)));
        statics.push_back(std::make_shared<ImageEntry>("rock", block(200, 100, 2)));
        statics.push_back(std::make_shared<ImageEntry>("tower", block(256, 256, 3)));
        background = std::make_shared<ImageEntry>("back", block(256, 256, 4));
    }
};

const Pictures &pictures()
{
    // Made once at first use and shared by every benchmark; the marks, shots and statics all point
    // into these entries.
    static Pictures instance;
    return instance;
}

// The picture turned about the rectangle's centre through a transform set up for this sprite,
// sampled as smoothly as the engine's prepared pictures are.
void drawThroughTransform(QPainter &p, const TImageSpriteEx &s)
{
    // Draws only patternRect(0) of the picture, and nothing for an alpha of zero or below, which a
    // mark reaches just before it is killed.
    if (!s.image || s.alpha <= 0)
        return;
    const QRect r = s.boundsRect();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The bounds' centre in integer arithmetic, as in the editor's plain painter; the picture is
    // then drawn centred on the origin, so the turn is about that point.
    p.translate((r.left() + r.left() + s.width()) / 2, (r.top() + r.top() + s.height()) / 2);
    p.rotate((s.angle & 0xff) * 360.0 / 256.0);
    p.setOpacity(std::min(s.alpha, 255) / 255.0);
    p.drawImage(QRectF(-s.width() / 2.0, -s.height() / 2.0, s.width(), s.height()),
                s.image->picture(), s.image->patternRect(0));
    p.restore();
}

class Piece : public TImageSpriteEx
{
public:
    // The sprite takes its size from its picture, so its collision and draw bounds match it.
    Piece(TSpriteEngine &engine, ImagePtr picture) : TImageSpriteEx(engine)
    {
        image = std::move(picture);
        setWidth(image->width());
        setHeight(image->height());
    }
    // The global `baseline` chooses, for every Piece in the engine at once, between the engine's
    // own drawing and a transform per sprite.
    void onDraw(QPainter &canvas) override
    {
        if (baseline)
            drawThroughTransform(canvas, *this);
        else
            TImageSpriteEx::onDraw(canvas);
    }
};

// Flies straight on, wrapping at the screen's edges; tests its collisions every move.
class Shot : public Piece
{
public:
    Shot(TSpriteEngine &engine, ImagePtr picture, int heading) : Piece(engine, std::move(picture))
    {
        // Heading 0 to 255 as the build passes it; z 2, the statics' layer.
        angle = heading;
        setZ(2);
    }
    void onMove(int moveCount) override
    {
        // Tests at the place it reached last move, before moving on.
        collide();
        // 0.4 px a unit: 6.4 px for the 16 units of each frame.
        const QPointF d = directionOf(angle) * (moveCount * 0.4);
        // fmod's result lies in [0, size + 64), so each coordinate stays in [-64, size).
        setX(std::fmod(x() + d.x() + screen.width() + 64, screen.width() + 64.0) - 64);
        setY(std::fmod(y() + d.y() + screen.height() + 64, screen.height() + 64.0) - 64);
    }
    // Counts only other sprites of positive width.
    void onHit(TSprite &other) override { hits += other.width() > 0; }
    int hits = 0;
};

// Fades, spins and drifts for its lifetime, testing its collisions every move.
class Mark : public Piece
{
public:
    Mark(TSpriteEngine &engine, ImagePtr picture, int life, int spin)
        : Piece(engine, std::move(picture)), lifetime(life), spinRate(spin)
    {
    }
    void onMove(int moveCount) override
    {
        collide();
        age += moveCount;
        // Fades linearly: with lifetime 800 and age 400, alpha is 256 - 128 = 128; past its
        // lifetime it goes a little below 0 before kill() takes it.
        alpha = 256 - Round(double(age) * 256 / lifetime);
        // Drifts down 0.8 px for a move of 16.
        setY(y() + (moveCount / 20.0));
        if (age > lifetime)
            kill();
        // A spin of -4 to 4 steps a move.
        angle += spinRate;
    }
    void onHit(TSprite &) override { vx = -vx; }
    int age = 0;
    int lifetime;
    int spinRate;
    double vx = 0;
};

class Back : public TBackgroundSprite
{
public:
    // Tiled at z -2, below everything the build makes.
    explicit Back(TSpriteEngine &engine) : TBackgroundSprite(engine)
    {
        image = pictures().background;
        tiled = true;
        setZ(-2);
    }
    void onDraw(QPainter &canvas) override
    {
        if (!baseline) {
            TBackgroundSprite::onDraw(canvas);
            return;
        }
        // The baseline places 256 x 256 tiles from (0, 0): 8 columns and 5 rows over 1920 x 1080,
        // 40 drawImage calls.
        for (int y = 0; y < screen.height(); y += image->height())
            for (int x = 0; x < screen.width(); x += image->width())
                canvas.drawImage(QPoint(x, y), image->picture());
    }
};

// Keeps the world at its size: replaces the marks that faded out.
class Spawner : public TSprite
{
public:
    // Neither drawn nor tested for collisions: it only keeps the number of live marks at `wanted`.
    Spawner(TSpriteEngine &engine, int marks) : TSprite(engine), wanted(marks)
    {
        collides = false;
        visible = false;
    }
    void onMove(int) override
    {
        int alive = 0;
        // A scan of every sprite each move, counting marks not yet dead.
        for (TSprite *s : engine().sprites())
            alive += !s->dead() && dynamic_cast<Mark *>(s) != nullptr;
        for (; alive < wanted; ++alive)
            makeMark();
    }
    void makeMark()
    {
        const auto &marks = pictures().marks;
        // Lifetime 400 to 1599, spin -4 to 4; a starting age of 0 to 399 stays below every
        // lifetime, so no new mark is already past it, and the marks do not all fade together.
        auto *m = engine().create<Mark>(marks[random() % marks.size()], 400 + int(random() % 1200),
                                        int(random() % 9) - 4);
        m->setX(random() % screen.width());
        m->setY(random() % screen.height());
        m->age = int(random() % 400);
    }
    int wanted;
    // Its own fixed seed: the same marks come and go in every run.
    std::mt19937 random{12345};
};

// A match-like world of `total` sprites: the background, a few large static sprites, shots and
// marks.
void build(TSpriteEngine &engine, int total)
{
    std::mt19937 random(777);
    engine.create<Back>();
    const int statics = 8;
    const int shots = total * 2 / 5;
    // The 2 are the background and the spawner; for 2000 that leaves 8 statics, 800 shots and 2000
    // - 8 - 800 - 2 = 1190 marks, 2000 sprites in all.
    const int marks = total - statics - shots - 2;
    for (int i = 0; i < statics; ++i) {
        auto *s = engine.create<Piece>(pictures().statics[i % 3]);
        // Each step moves a static over by 240 and down by 130, wrapped so a 256-pixel picture
        // ends inside the screen: i = 7 gives (1680 % 1664, 910 % 824) = (16, 86).
        s->setX((i * 240) % (screen.width() - 256));
        s->setY((i * 130) % (screen.height() - 256));
        s->alpha = 256;
        s->setZ(2);
    }
    for (int i = 0; i < shots; ++i) {
        const auto &kinds = pictures().shots;
        auto *s = engine.create<Shot>(kinds[i % kinds.size()], int(random() % 256));
        s->setX(random() % screen.width());
        s->setY(random() % screen.height());
    }
    auto *spawner = engine.create<Spawner>(marks);
    for (int i = 0; i < marks; ++i)
        spawner->makeMark();
}

// Both keyed by benchmark name and size; only runFrames fills processorMedians.
std::map<std::string, double> medians, processorMedians;

double threadMilliseconds()
{
    timespec t{};
    // The processor time used by the calling thread alone, turned into milliseconds.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

enum class Variant { engine, transformEverySprite, allPairs };

const char *nameOf(Variant v)
{
    switch (v) {
    case Variant::engine:
        return "BM_Frame/";
    case Variant::transformEverySprite:
        return "BM_FrameBaseline/";
    case Variant::allPairs:
        return "BM_FrameAllPairs/";
    }
    return "";
}

void runFrames(benchmark::State &state, Variant variant)
{
    baseline = variant == Variant::transformEverySprite;
    TSpriteEngine engine(screen);
    if (variant == Variant::allPairs)
        engine.setCollisionSearch(CollisionSearch::allPairs);
    build(engine, int(state.range(0)));
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> times, moving, drawing, processor;
    // advance and purge are timed as moving and render as drawing; their sum is the frame's time.
    auto frame = [&] {
        const double cpuStart = threadMilliseconds();
        const auto start = Clock::now();
        engine.advance(16);
        engine.purge();
        const auto moved = Clock::now();
        engine.render();
        const auto end = Clock::now();
        processor.push_back(threadMilliseconds() - cpuStart);
        times.push_back(ms(start, end));
        moving.push_back(ms(start, moved));
        drawing.push_back(ms(moved, end));
    };
    for (int i = 0; i < 60; ++i)
        frame(); // every angle a mark turns through is seen once, as in a running match
    // The warm-up frames' figures are dropped.
    times.clear();
    moving.clear();
    drawing.clear();
    processor.clear();
    for (auto _ : state)
        frame();
    // Sorts in place; the upper middle value for even counts, 0 when empty.
    auto medianOf = [](std::vector<double> &v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const double median = medianOf(times);
    state.counters["median_ms"] = median;
    state.counters["move_ms"] = medianOf(moving);
    state.counters["draw_ms"] = medianOf(drawing);
    // The processor time of this thread alone: steadier than the clock on a busy machine.
    state.counters["cpu_ms"] = medianOf(processor);
    // Under the same name as `medians`, so main can print the two side by side.
    processorMedians[nameOf(variant) + std::to_string(state.range(0))] = medianOf(processor);
    state.counters["sprites"] = engine.spriteCount();
    state.counters["drawn"] = engine.drawCount();
    medians[nameOf(variant) + std::to_string(state.range(0))] = median;
    baseline = false;
}

void BM_Frame(benchmark::State &state)
{
    runFrames(state, Variant::engine);
}

void BM_FrameBaseline(benchmark::State &state)
{
    runFrames(state, Variant::transformEverySprite);
}

void BM_FrameAllPairs(benchmark::State &state)
{
    runFrames(state, Variant::allPairs);
}

// A sprite that only counts what its collision passes find.
class Counter : public TImageSpriteEx
{
public:
    using TImageSpriteEx::TImageSpriteEx;
    void onHit(TSprite &) override { ++hits; }
    long long hits = 0;
};

// The collision passes alone: every sprite of a world of the frame's sizes and places runs its
// pass once, by the grid or by testing every pair.
void runPasses(benchmark::State &state, CollisionSearch search)
{
    // No advance in this benchmark: no sprite moves, so every pass tests the same world.
    TSpriteEngine engine(screen);
    engine.setCollisionSearch(search);
    std::mt19937 random(4321);
    const int count = int(state.range(0));
    std::vector<Counter *> all;
    for (int i = 0; i < count; ++i) {
        auto *s = engine.create<Counter>();
        // Two in five are shots of 8 to 64 pixels, the rest marks of 4 to 8.
        const int size = i % 5 < 2 ? 8 + int(random() % 57) : 4 + int(random() % 5);
        // A shot of width 40 is 40 x 20, one of 10 is 10 x 8 (height at least 8); marks are
        // square.
        s->setSize(size, i % 5 < 2 ? std::max(8, size / 2) : size);
        // x from -64.3 to 1982.7 and y from -64.7 to 1142.3: some sprites lie partly or wholly off
        // the screen, and none sits on a whole pixel.
        s->setPosition(double(random() % (screen.width() + 128)) - 64.3,
                       double(random() % (screen.height() + 128)) - 64.7);
        all.push_back(s);
    }
    std::vector<double> times;
    long long found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (Counter *s : all)
            found += s->collide();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["median_ms"] = median;
    // What collide() returned, per sprite per pass: 2000 sprites over 10 passes finding 30000 give
    // 1.5.
    state.counters["found_per_pass"] = double(found) / double(times.size() * all.size());
    medians[std::string(search == CollisionSearch::grid ? "BM_Passes/" : "BM_PassesAllPairs/") +
            std::to_string(count)] = median;
}

void BM_Passes(benchmark::State &state)
{
    runPasses(state, CollisionSearch::grid);
}

void BM_PassesAllPairs(benchmark::State &state)
{
    runPasses(state, CollisionSearch::allPairs);
}

// The render alone of many sprites of one kind, turning and (marks) fading as they do, for the
// cost of one sprite.
void runRender(benchmark::State &state, const std::vector<ImagePtr> &kinds, bool fading,
               const char *name)
{
    TSpriteEngine engine(screen);
    // Filled once; only render() runs in the loop.
    engine.surface().fill(Qt::darkGray);
    std::mt19937 random(99);
    const int count = int(state.range(0));
    std::vector<Piece *> pieces;
    for (int i = 0; i < count; ++i) {
        auto *m = engine.create<Piece>(kinds[random() % kinds.size()]);
        m->setPosition(random() % screen.width(), random() % screen.height());
        pieces.push_back(m);
    }
    std::vector<double> times;
    // The first 300 rounds run untimed, and `||` keeps KeepRunning() from being called for them;
    // angle round + i takes each sprite through all 256 angles before timing starts.
    for (int round = 0; round < 300 || state.KeepRunning(); ++round) {
        // Every angle once before timing, as in a running match.
        for (size_t i = 0; i < pieces.size(); ++i) {
            pieces[i]->angle = int(round + i);
            // Fading alpha cycles through 1 to 255, never 0, so every mark is drawn; shots stay at
            // 255.
            pieces[i]->alpha = fading ? 1 + int((round * 7 + i) % 255) : 255;
        }
        const auto start = std::chrono::steady_clock::now();
        engine.render();
        if (round >= 300)
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["median_ms"] = median;
    // The median cost of one sprite: 2 ms over 2000 sprites is 1000 ns.
    state.counters["ns_per_sprite"] = median * 1e6 / count;
    medians[std::string(name) + std::to_string(count)] = median;
}

void BM_Marks(benchmark::State &state)
{
    runRender(state, pictures().marks, true, "BM_Marks/");
}

void BM_Shots(benchmark::State &state)
{
    runRender(state, pictures().shots, false, "BM_Shots/");
}

} // namespace

BENCHMARK(BM_Passes)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
// The all-pairs and baseline variants do not run at 10000.
BENCHMARK(BM_PassesAllPairs)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Marks)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shots)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAllPairs)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBaseline)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Entries whose benchmark kept no processor time print it as 0.
    for (const auto &[name, median] : medians) {
        const auto cpu = processorMedians.find(name);
        std::printf("%-24s median %.3f ms per frame (processor %.3f ms)\n", name.c_str(), median,
                    cpu == processorMedians.end() ? 0.0 : cpu->second);
    }
    // The all-pairs ratio divides by BM_Frame, the engine's own collision search; a size with no
    // BM_Frame median is skipped.
    for (const char *n : {"500", "2000", "10000"}) {
        const auto ours = medians.find(std::string("BM_Frame/") + n);
        if (ours == medians.end() || ours->second <= 0)
            continue;
        const auto plain = medians.find(std::string("BM_FrameBaseline/") + n);
        if (plain != medians.end())
            std::printf("%s sprites: baseline / engine = %.2fx\n", n, plain->second / ours->second);
        const auto pairs = medians.find(std::string("BM_FrameAllPairs/") + n);
        if (pairs != medians.end())
            std::printf("%s sprites: all pairs / grid = %.2fx\n", n, pairs->second / ours->second);
    }
    return 0;
}
