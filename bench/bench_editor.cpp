// The editor with a large arena: loading 2000 objects through the display's load (panel, lists
// and history included); one frame of the display at 1920 x 1080 while one object is dragged
// over 2000 others (the display draws again only where the object was and is), the whole frame
// of all of them, and a plain QPainter that draws every object through its own transform.
// Prints the medians and the ratios at the end.
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "platform/core/collection.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

using editor::Tstaticsprite;

namespace {

const QSize screen(1920, 1080);
// Every object is placed by its top-left at x below 1900 and y below 1060, so each one starts on
// this surface; the dragged object circles around its centre, (960, 540).
constexpr int objects = 2000;

// An opaque test picture whose colours shift with `seed`; a pixel is fully see-through where (x +
// y) % 17 == 0, as at (3, 14), so the display's drawing has alpha to blend.
QImage block(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y,
                qRgba((x * 7 + seed) & 255, (y * 5 + seed) & 255, 90, (x + y) % 17 == 0 ? 0 : 255));
    return image;
}

// A short mono 16-bit WAV of silence.
QByteArray silence()
{
    // Writes `v` little-endian in `bytes` bytes: le(16000, 4) gives 0x80, 0x3e, 0, 0.
    const auto le = [](quint32 v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char((v >> (8 * i)) & 0xff));
        return out;
    };
    const QByteArray samples(200, '\0');
    // The standard header of a WAV file: 36 + 200 = 236 counts the bytes after the size field,
    // then PCM (1), one channel, 8000 Hz, 16000 bytes a second (8000 x 2), two-byte frames of 16
    // bits, and the 200 zero bytes, which are 100 samples.
    return "RIFF" + le(36 + samples.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(samples.size(), 4) +
           samples;
}

// A program folder with a collection of a background and eight pictures of 24 to 96 pixels,
// and an arena of 2000 objects over 1920 x 1080, some turned or see-through, on four layers.
struct Folder
{
    // `dir` is built before this body runs, so the files can be written into it; the folder then
    // stays for the whole run, since the only Folder is the static one in folder().
    Folder()
    {
        std::vector<ImageRecord> pictures{ImageRecord{"back", block(512, 512, 1)}};
        // Picture i is (24 + 10i) x (96 - 8i): p0 is 24 x 96 and p7 is 94 x 40, so the objects
        // differ in size and shape.
        for (int i = 0; i < 8; ++i)
            pictures.push_back(
                ImageRecord{QStringLiteral("p%1").arg(i), block(24 + 10 * i, 96 - 8 * i, 10 * i)});
        writeImageCollection(dir.filePath("big.zki"), pictures);
        SoundRecord s;
        s.name = "tuk";
        s.data = silence();
        s.fileName = "s.wav";
        writeSoundCollection(dir.filePath("big.zks"), {s});
        // A fixed seed: every run loads and drags over the same arena.
        std::mt19937 random(99);
        std::vector<EnvObject> list;
        for (int i = 0; i < objects; ++i) {
            EnvObject o;
            o.sprite.image = QStringLiteral("p%1").arg(i % 8);
            o.sprite.x = int(random() % 1900);
            o.sprite.y = int(random() % 1060);
            // Layers -1 to 2.
            o.sprite.z = int(random() % 4) - 1;
            // One object in five is turned, by 0 to 255 steps of a full turn (drawPlain turns 64
            // into 90 degrees); one in seven is at half alpha, and object 0 is both.
            o.sprite.angle = i % 5 == 0 ? int(random() % 256) : 0;
            o.sprite.alpha = i % 7 == 0 ? 128 : 256;
            o.sprite.material = int(random() % 4);
            list.push_back(o);
        }
        writeEnvironment(dir.filePath("big.env"),
                         EnvHeader{"Veľká", "1", "bench", "big.zki", "big.zks", "back", ""}, list);
        // The arena's header names big.zki and big.zks bare, so they are looked up in the current
        // directory.
        QDir::setCurrent(dir.path());
    }
    QTemporaryDir dir;
};

Folder &folder()
{
    static Folder instance;
    return instance;
}

std::map<std::string, double> medians;

// Sorts its own copy and takes the upper of the two middle values for an even count (index 2 of
// 4); 0 when nothing was timed.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

double elapsedMs(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Each iteration starts from a new panel and display, so every load fills an empty arena; only
// display.load() is timed.
void BM_Load(benchmark::State &state)
{
    const QString path = folder().dir.filePath("big.env");
    std::vector<double> times;
    for (auto _ : state) {
        ScriptedDialogs answers;
        DialogsOverride installed(answers);
        TMain panel(folder().dir.path() + '/');
        TDisplay display(panel, folder().dir.path() + '/');
        panel.setDisplay(&display);
        // load() is handed this path; the check below treats anything left in `messages` as a
        // failed load.
        answers.answers = {path};
        const auto start = std::chrono::steady_clock::now();
        display.load();
        times.push_back(elapsedMs(start));
        if (display.arena.objects().size() != size_t(objects) || !answers.messages.isEmpty())
            state.SkipWithError("the arena did not load");
    }
    // Kept in `medians` as well, for the summary main prints after all benchmarks.
    medians["BM_Load/2000"] = state.counters["median_ms"] = median(times);
}

// The plain painter: the background tiled, then every object in layer order through a
// transform of its own.
void drawPlain(Arena &arena, QImage &target)
{
    target.fill(Qt::black);
    QPainter p(&target);
    // A brush of the background picture tiles it over the whole target.
    p.fillRect(target.rect(), QBrush(arena.backgroundPicture()->picture()));
    for (TSprite *s : arena.Engine.drawList()) {
        const auto *o = dynamic_cast<const Tstaticsprite *>(s);
        if (!o || !o->image)
            continue;
        const QRect r = o->boundsRect();
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The object's centre in integer arithmetic: left 10 and width 25 give 45 / 2 = 22;
        // drawing centred on the origin then turns it about that point.
        p.translate((r.left() + r.left() + o->width()) / 2, (r.top() + r.top() + o->height()) / 2);
        p.rotate((o->angle & 0xff) * 360.0 / 256.0);
        // Alpha 256 is capped to an opacity of 1; 128 gives about 0.5.
        p.setOpacity(std::min(o->alpha, 255) / 255.0);
        p.drawImage(QRectF(-o->width() / 2.0, -o->height() / 2.0, o->width(), o->height()),
                    o->image->picture());
        p.restore();
    }
}

// The order matches `names` in runDrag, which is indexed by int(drawing).
enum class Drawing { part, whole, plain };

void runDrag(benchmark::State &state, Drawing drawing)
{
    ScriptedDialogs answers;
    DialogsOverride installed(answers);
    TMain panel(folder().dir.path() + '/');
    TDisplay display(panel, folder().dir.path() + '/');
    panel.setDisplay(&display);
    answers.answers = {folder().dir.filePath("big.env")};
    display.load();
    Arena &arena = display.arena;
    // The surface is set to 1920 x 1080 before any frame, so all three kinds of drawing fill the
    // same size.
    arena.Engine.setSurfaceSize(screen);
    QImage &surface = arena.Engine.surface();
    // One object selected (its marker drawn) and dragged in a circle over the others.
    Tstaticsprite *dragged = arena.objects()[objects / 2];
    arena.select(dragged);
    ArenaRenderer renderer;
    // A whole first frame: the partial renders below redraw only their rectangle and rely on the
    // rest already being on the surface.
    renderer.render(arena, surface, display.view);
    int step = 0;
    auto frame = [&] {
        // 0.05 radians a frame, about 126 frames to a full circle.
        const double a = step++ * 0.05;
        // Taken before the move: uniting the old and new bounds gives a rectangle that both clears
        // the old place and draws the new one.
        const QRect was = ArenaRenderer::viewBounds(*dragged, display.view);
        // An ellipse of 400 x 300 around the screen's centre; at a = 0 the object is at (1360,
        // 540).
        dragged->setPosition(960 + 400 * std::cos(a), 540 + 300 * std::sin(a));
        switch (drawing) {
        case Drawing::part:
            renderer.render(arena, surface, display.view,
                            was.united(ArenaRenderer::viewBounds(*dragged, display.view)));
            break;
        case Drawing::whole:
            renderer.render(arena, surface, display.view);
            break;
        case Drawing::plain:
            drawPlain(arena, surface);
            break;
        }
    };
    // Ten untimed frames before timing.
    for (int i = 0; i < 10; ++i)
        frame();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(elapsedMs(start));
    }
    const char *names[] = {"BM_Drag/2000", "BM_WholeFrame/2000", "BM_DragBaseline/2000"};
    medians[names[int(drawing)]] = state.counters["median_ms"] = median(times);
}

void BM_Drag(benchmark::State &state)
{
    runDrag(state, Drawing::part);
}

void BM_WholeFrame(benchmark::State &state)
{
    runDrag(state, Drawing::whole);
}

void BM_DragBaseline(benchmark::State &state)
{
    runDrag(state, Drawing::plain);
}

} // namespace

// Loading is fixed at five iterations; the other three let the library choose how many.
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Drag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt's offscreen platform, unless one is already set, so the benchmark needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The map is ordered by name, so the medians print alphabetically.
    for (const auto &[name, value] : medians)
        std::printf("%-22s median %.3f ms\n", name.c_str(), value);
    const auto plain = medians.find("BM_DragBaseline/2000");
    for (const char *name : {"BM_Drag/2000", "BM_WholeFrame/2000"}) {
        const auto ours = medians.find(name);
        // Both must have run, as a filter may skip either, and the divisor must be positive;
        // baseline 12 ms over display 3 ms prints 4.00x, so above 1 the display is faster.
        if (ours != medians.end() && plain != medians.end() && ours->second > 0)
            std::printf("%s: baseline / display = %.2fx\n", name, plain->second / ours->second);
    }
    return 0;
}
