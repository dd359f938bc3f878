/*
 * Checks an environment file's bytes the way the game reads them and returns the findings in the
 * editor's words. checkArena parses the header and objects with the environment readers, keeps a
 * copy of each object within the play limits, and loads both collections once through Lists, whose
 * constructor records an unreadable collection as a fatal problem for the whole arena. Missing
 * names are reported as fatal, the arena's own first and then each object's, followed by warnings
 * about placement, empty trigger boxes, falling objects and optional pictures. A stable sort then
 * puts the fatal ones first, and problemLine, checkSummary and hasFatal only read the resulting
 * vector.
 */
#include "editor/model/arenacheck.h"

#include "environment/arenanames.h"
#include "environment/envfile.h"
#include "platform/core/error.h"
#include "platform/core/images.h"
#include "platform/core/ini.h"
#include "platform/core/sound.h"

#include <QRect>
#include <algorithm>

namespace {

QString quoted(const QString &name)
{
    return QStringLiteral("„%1“").arg(name);
}

// Objects are numbered from 1 for the reader while ArenaProblem::object keeps the index from 0:
// index 0 prints as 1.
QString objectLabel(int index, const EnvObject &o)
{
    return QStringLiteral("Objekt %1 (%2)").arg(index + 1).arg(o.sprite.image);
}

// What a missing name is, in words: "obrázok gibs „trieska“".
QString nameLabel(const NeededName &n)
{
    const QString kind =
        n.list == NeededName::List::images ? QStringLiteral("obrázok") : QStringLiteral("zvuk");
    // An empty key leaves only the kind; an empty name is worded as not given rather than quoted
    // as an empty pair of marks.
    const QString what = n.key.isEmpty() ? kind : kind + QLatin1Char(' ') + n.key;
    return n.name.isEmpty() ? what + QStringLiteral(" nie je zadaný")
                            : what + QLatin1Char(' ') + quoted(n.name);
}

// When the game meets a missing name, in words, for the names it does not look up as it reads
// the arena.
QString whenLabel(NeededName::When when)
{
    switch (when) {
    case NeededName::When::arena:
        // Names the game looks up while reading the arena need no note on when, so this case gives
        // the empty string below.
        break;
    case NeededName::When::laterStep:
        return QStringLiteral(" Hra ho hľadá až pri vytváraní dorážačiek a zápas nespustí.");
    case NeededName::When::match:
        return QStringLiteral(" Hra ho hľadá až počas zápasu, keď dorážačka letí s efektom "
                              "lietania: každý taký krok hry zlyhá.");
    }
    return QString();
}

QString listLabel(NeededName::List list)
{
    return list == NeededName::List::images ? QStringLiteral("v kolekcii obrázkov")
                                            : QStringLiteral("v kolekcii zvukov");
}

class Lists
{
public:
    // Each collection is loaded in its own try, so a failure of one still lets the other be read.
    // A failure adds a fatal problem for the whole arena (object -1) with the exception's text and
    // leaves that list's read flag false.
    Lists(const EnvHeader &header, std::vector<ArenaProblem> &problems)
    {
        try {
            images_.loadFromFile(header.source);
            imagesRead_ = true;
        } catch (const std::exception &e) {
            problems.push_back({true, -1,
                                QStringLiteral("Kolekciu obrázkov %1 nemožno načítať: %2")
                                    .arg(quoted(header.source), QString::fromUtf8(e.what()))});
        }
        try {
            sounds_.loadFromFile(header.sound);
            soundsRead_ = true;
        } catch (const std::exception &e) {
            problems.push_back({true, -1,
                                QStringLiteral("Kolekciu zvukov %1 nemožno načítať: %2")
                                    .arg(quoted(header.sound), QString::fromUtf8(e.what()))});
        }
    }
    // Whether the list could be read (when not, its names are not reported one by one).
    bool read(NeededName::List list) const
    {
        return list == NeededName::List::images ? imagesRead_ : soundsRead_;
    }
    // Looks the name up in the list it belongs to. Callers ask read() first, as an unread list
    // would report every name as missing.
    bool has(const NeededName &n) const
    {
        return n.list == NeededName::List::images ? images_.tryFind(n.name) != nullptr
                                                  : sounds_.tryFind(n.name) != nullptr;
    }
    ImagePtr picture(const QString &name) const { return images_.tryFind(name); }

private:
    ImageList images_;
    WaveList sounds_;
    bool imagesRead_ = false, soundsRead_ = false;
};

// The rectangle the game gives an object: the file's size, else its picture's.
QRect objectRect(const EnvObject &o, const Lists &lists)
{
    const ImagePtr picture = lists.picture(o.sprite.image);
    // Without a size in the file and without the picture the size is 0, and a negative size
    // becomes 0: width unset with a 64 × 32 picture gives a 64-wide rectangle.
    const int w = o.sprite.width.value_or(picture ? picture->width() : 0);
    const int h = o.sprite.height.value_or(picture ? picture->height() : 0);
    return QRect(o.sprite.x, o.sprite.y, std::max(w, 0), std::max(h, 0));
}

bool overlapsAcross(const QRect &a, const QRect &b)
{
    // Compares the horizontal spans only, in long long so that left plus width cannot overflow
    // int. Touching edges do not count: a at 0, width 10 and b at 10 give 10 > 10, false.
    const long long al = a.left(), ar = al + a.width(), bl = b.left(), br = bl + b.width();
    return al < br && ar > bl;
}

} // namespace

std::vector<ArenaProblem> checkArena(const QByteArray &environment)
{
    std::vector<ArenaProblem> problems;
    const IniFile ini(environment, QStringLiteral("prostredie"));
    const EnvHeader header = readEnvHeader(ini, EnvHeader::gameDefaults());
    const std::vector<EnvObject> objects = readEnvObjects(ini);
    // Places and sizes as the game takes them, within its bounds.
    std::vector<EnvObject> played;
    // played keeps the same indices as objects, so the warnings below can pair a clamped object
    // with its place in the file.
    for (const EnvObject &o : objects)
        played.push_back(withinPlayLimits(o));
    const Lists lists(header, problems);

    // A name in a list that could not be read is skipped, since that collection was already
    // reported as a whole.
    for (const NeededName &n : arenaNames(header, ArenaNeeds{})) {
        if (!lists.read(n.list) || lists.has(n))
            continue;
        // An empty key marks a name the game takes straight from the environment's collection; a
        // keyed name is worded through nameLabel.
        const QString text =
            n.key.isEmpty()
                ? QStringLiteral("Obrázok %1, ktorý hra berie z kolekcie prostredia, %2 chýba.")
                      .arg(quoted(n.name), listLabel(n.list))
                : QStringLiteral("Pozadie: %1 chýba %2.").arg(nameLabel(n), listLabel(n.list));
        // The when is kept so that checkSummary can tell failures that come only while the match
        // runs.
        problems.push_back({true, -1, text + whenLabel(n.when), n.when});
    }
    for (size_t i = 0; i < objects.size(); ++i)
        for (const NeededName &n : objectNames(objects[i])) {
            if (!lists.read(n.list) || lists.has(n))
                continue;
            problems.push_back(
                {true, int(i),
                 QStringLiteral("%1: %2 chýba %3.")
                         .arg(objectLabel(int(i), objects[i]), nameLabel(n), listLabel(n.list)) +
                     whenLabel(n.when),
                 n.when});
        }

    // Warnings: nothing the game refuses, but likely not what was meant.
    const QRect screen(0, 0, checkScreenWidth, checkScreenHeight);
    for (size_t i = 0; i < objects.size(); ++i) {
        // The warnings measure the object as the game places it, within the play limits, while the
        // label still comes from the same index.
        const EnvObject &o = played[i];
        const QRect r = objectRect(o, lists);
        const QString label = objectLabel(int(i), o);
        // QRect::intersects is false for an empty rectangle, so an object of zero width or height
        // is always reported as off screen.
        if (!r.intersects(screen))
            problems.push_back({false, int(i),
                                QStringLiteral("%1 leží celý mimo obrazovky %2 × %3.")
                                    .arg(label)
                                    .arg(checkScreenWidth)
                                    .arg(checkScreenHeight)});
        // Only an active function with a picture is checked. Its trigger box is empty when right ≤
        // left or bottom ≤ top, e.g. tleft 10 and tright 10.
        if (o.funct && o.funct->active != 0 && !o.funct->img.isEmpty() &&
            (o.funct->tright <= o.funct->tleft || o.funct->tbottom <= o.funct->ttop))
            problems.push_back({false, int(i),
                                QStringLiteral("%1: aktívna funkcia má prázdne pole spúšťania, "
                                               "nikdy nevystrelí.")
                                    .arg(label)});
        if (o.sprite.push) {
            // It falls until it touches a solid object whose top lies below its own; an
            // intangible one touches nothing.
            bool rests = false;
            // An intangible falling object skips the search, so rests stays false and it is always
            // warned about.
            if (materialFromFile(o.sprite.material) != Material::intangible)
                for (size_t j = 0; j < objects.size() && !rests; ++j) {
                    const EnvObject &other = played[j];
                    if (j == i || materialFromFile(other.sprite.material) == Material::intangible)
                        continue;
                    const QRect below = objectRect(other, lists);
                    // The other top must lie strictly lower: an object with the same top does not
                    // count. It must share some horizontal span and have a non-empty size.
                    rests = below.top() > r.top() && overlapsAcross(r, below) &&
                            below.width() > 0 && below.height() > 0;
                }
            if (!rests)
                problems.push_back(
                    {false, int(i),
                     QStringLiteral("%1 padá a pod ním nie je nič, na čom by pristál.")
                         .arg(label)});
        }
    }
    // Optional pictures are looked for only when the image list was read; they give warnings for
    // the whole arena.
    if (lists.read(NeededName::List::images))
        for (const NeededName &n : optionalNames())
            if (!lists.has(n))
                problems.push_back({false, -1,
                                    QStringLiteral("Obrázok %1 %2 chýba: hra ho bez neho vynechá.")
                                        .arg(quoted(n.name), listLabel(n.list))});
    // Sorting on a.fatal > b.fatal puts true before false, and stability keeps each group in the
    // order added, so fatal problems stay arena-first, then file order.
    std::stable_sort(
        problems.begin(), problems.end(),
        [](const ArenaProblem &a, const ArenaProblem &b) { return a.fatal > b.fatal; });
    return problems;
}

QString problemLine(const ArenaProblem &p)
{
    return (p.fatal ? QStringLiteral("Chyba: ") : QStringLiteral("Upozornenie: ")) + p.text;
}

QString checkSummary(const std::vector<ArenaProblem> &problems)
{
    // Each bool adds 0 or 1; inMatch counts the fatal problems met only while the match runs.
    int fatal = 0, inMatch = 0;
    for (const ArenaProblem &p : problems) {
        fatal += p.fatal;
        inMatch += p.fatal && p.when == NeededName::When::match;
    }
    const int warnings = int(problems.size()) - fatal;
    if (problems.empty())
        return QStringLiteral("Hra prostredie otvorí. Nič ďalšie nechýba.");
    if (fatal == 0)
        return QStringLiteral("Hra prostredie otvorí. Upozornenia: %1.").arg(warnings);
    // When every fatal problem is a match-time one, the game still opens the arena and fails only
    // during play; any other fatal problem means it refuses.
    if (fatal == inMatch)
        return QStringLiteral("Hra prostredie otvorí, ale počas zápasu zlyhá: chyby %1, "
                              "upozornenia %2.")
            .arg(fatal)
            .arg(warnings);
    return QStringLiteral("Hra prostredie neotvorí: chyby %1, upozornenia %2.")
        .arg(fatal)
        .arg(warnings);
}

bool hasFatal(const std::vector<ArenaProblem> &problems)
{
    return std::any_of(problems.begin(), problems.end(),
                       [](const ArenaProblem &p) { return p.fatal; });
}
