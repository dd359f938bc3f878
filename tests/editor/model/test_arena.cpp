// The arena being edited: finding, creating, changing, dragging and removing objects.
#include "platform/core/error.h"
#include "platform/core/units.h"
#include "tests/editor/model/arenafixture.h"

#include <climits>

using editor::Tfunct;
using editor::Tstaticsprite;

// topmostAt is checked on a wall at (100,100) of 40 x 30, which covers x 100..139 and y 100..129.
// It is overlapped by a box on a higher layer, and there are also two boxes on one spot and layer,
// and objects that are invisible or have no size.
TEST_F(ArenaTest, ClickFindsTheTopmostObject)
{
    Tstaticsprite *low = place("wall", 100, 100, 1);
    Tstaticsprite *high = place("box", 110, 110, 5);
    Tstaticsprite *first = place("box", 300, 300);
    Tstaticsprite *second = place("box", 300, 300); // same layer, later in the list
    Tstaticsprite *hidden = place("box", 500, 500, 9);
    // It lies on layer 9 over `under` at the same spot, so it would be found first if visibility
    // were not checked.
    hidden->visible = false;
    Tstaticsprite *under = place("wall", 500, 500, 1);
    Tstaticsprite *flat = place("box", 700, 700, 9);
    // Zero size on a high layer: a hit at its corner must pass through to nothing.
    flat->setSize(0, 0);

    const struct
    {
        QPoint at;
        Tstaticsprite *found;
    } cases[] = {
        {{115, 115}, high},    // the higher layer wins where they overlap
        {{100, 100}, low},     // its corner belongs to it
        {{139, 129}, low},     // the last pixel inside
        {{140, 100}, nullptr}, // the right edge is outside
        {{100, 130}, nullptr}, // so is the bottom edge
        {{305, 305}, first},   // equal layers: the first in the list
        {{505, 505}, under},   // an invisible object is never found
        {{700, 700}, nullptr}, // nor one without size
        {{0, 0}, nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(arena.topmostAt(c.at), c.found) << c.at.x() << "," << c.at.y();
    (void)second;
}

// dragged returns the corner that puts the object's centre on the pointer, that is the pointer
// minus half the size. The wall's 40 x 30 at (100,100) gives (80,85), and where the object was
// placed does not matter.
TEST_F(ArenaTest, DragPutsTheCentreUnderThePointer)
{
    const struct
    {
        QString picture;
        QPoint pointer;
        QPoint corner;
    } cases[] = {
        {"wall", {100, 100}, {80, 85}}, // 40 x 30
        {"box", {0, 0}, {-10, -10}},
        {"wall", {-7, 3}, {-27, -12}},
    };
    for (const auto &c : cases) {
        Tstaticsprite *o = place(c.picture, 5, 5);
        EXPECT_EQ(Arena::dragged(*o, c.pointer), c.corner) << c.picture.toStdString();
    }
    // An odd size: its half truncates toward zero, also for a negative size.
    Tstaticsprite *odd = place("box", 0, 0);
    // The halves are 20 and -15, so the pointer (100,100) gives (100 - 20, 100 + 15) = (80,115).
    odd->setSize(41, -31);
    EXPECT_EQ(Arena::dragged(*odd, QPoint(100, 100)), QPoint(80, 115));
}

// created takes the panel's point as the corner, the size from the picture, and the layer, live,
// material, gibs and push. It starts at angle 0 and alpha 255, unselected, with a marker function
// of zeros at layer 0 owned by the object.
TEST_F(ArenaTest, CreatedObjectTakesThePanelButNotItsAngleAlphaOrFunction)
{
    PanelValues p = panel("wall", 123, -45, 3);
    p.live = 7;
    p.hurt = 2;
    p.material = 2;
    p.onhit = "tuk";
    p.onbrake = "bum";
    p.gibs = "box";
    p.push = true;
    p.angle = 64;
    p.alpha = 10;
    // A non-zero row 0 shows that the panel's function rows are not taken.
    p.funclist[0] = "1";
    Tstaticsprite *o = arena.insert(arena.created(p));
    const ObjectState s = arena.stateOf(*o);
    EXPECT_EQ(QPoint(s.sprite.x, s.sprite.y), QPoint(123, -45)); // the corner is the point
    EXPECT_EQ(o->width(), 40);
    EXPECT_EQ(o->height(), 30);
    EXPECT_EQ(o->z(), 3);
    EXPECT_EQ(o->live, 7);
    EXPECT_EQ(o->material, 2);
    EXPECT_EQ(o->gibs, "box");
    EXPECT_TRUE(o->push);
    EXPECT_EQ(o->angle, 0);
    EXPECT_EQ(o->alpha, 255);
    EXPECT_FALSE(o->selected);
    ASSERT_NE(o->funct.get(), nullptr);
    EXPECT_EQ(o->funct->owner.get(), o);
    EXPECT_EQ(o->funct->values(), EnvFunct::zero());
    EXPECT_EQ(o->funct->z(), 0);
}

// Only the exact text <empty> becomes an empty name, through both created and changeset; the
// capitalised one is kept as typed.
TEST_F(ArenaTest, PlaceholderInANameFieldIsNoName)
{
    const struct
    {
        QString typed, kept;
    } cases[] = {{"<empty>", ""}, {"", ""}, {"tuk", "tuk"}, {"<EMPTY>", "<EMPTY>"}};
    for (const auto &c : cases) {
        PanelValues p = panel("wall", 0, 0);
        p.onhit = p.onbrake = p.gibs = c.typed;
        Tstaticsprite *created = arena.insert(arena.created(p));
        Tstaticsprite *changed = place("box", 50, 50);
        arena.changeset(*changed, p);
        for (const Tstaticsprite *o : {created, changed}) {
            EXPECT_EQ(o->onhit, c.kept) << c.typed.toStdString();
            EXPECT_EQ(o->onbrake, c.kept) << c.typed.toStdString();
            EXPECT_EQ(o->gibs, c.kept) << c.typed.toStdString();
        }
    }
}

TEST_F(ArenaTest, CreatingWithAMissingPictureLeavesNothing)
{
    // Counted first, so a sprite made and left behind by the failed creation would show.
    const int sprites = arena.Engine.spriteCount();
    try {
        arena.created(panel("nothing", 1, 1));
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), "Image 'nothing' not found");
    }
    EXPECT_EQ(arena.Engine.spriteCount(), sprites);
    EXPECT_TRUE(arena.objects().empty());
}

// changeset stops at the first bad value and throws, keeping everything set before it. Here the
// picture, place, layer, angle, alpha and rows 0 to 18 are applied, row 19 throws, and row 20 is
// never reached, so ysp stays 0.
TEST_F(ArenaTest, ChangesetAppliesInOrderAndKeepsWhatWasAppliedBeforeAFailure)
{
    Tstaticsprite *o = place("wall", 10, 20);
    // Changing the picture resets this size to the box's, so the width becomes 20.
    o->setSize(99, 99); // a size from the file
    PanelValues p = panel("box", 30, 40, 4);
    p.angle = 32;
    p.alpha = 100;
    p.funclist[0] = "1";   // active
    p.funclist[5] = "sip"; // img
    p.funclist[17] = "77"; // x of the launch point
    p.funclist[19] = "x1"; // y: not an integer
    p.funclist[20] = "5";  // ysp, after the failure
    try {
        arena.changeset(*o, p);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.text().contains("'x1'")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("y")) << e.text().toStdString();
    }
    EXPECT_EQ(o->image->name(), "box");
    EXPECT_EQ(o->width(), 20); // the picture's size: any other size is lost
    EXPECT_EQ(QPointF(o->x(), o->y()), QPointF(30, 40));
    EXPECT_EQ(o->z(), 4);
    EXPECT_EQ(o->angle, 32);
    EXPECT_EQ(o->alpha, 100);
    const Tfunct &f = *o->funct;
    EXPECT_EQ(f.active, 1);
    EXPECT_EQ(f.img, "sip");
    EXPECT_EQ(f.x(), 77);
    EXPECT_EQ(f.y(), 0);
    EXPECT_EQ(f.ysp, 0);

    // A missing picture stops at the first step: nothing changes.
    const ObjectState before = arena.stateOf(*o);
    p.picture = "nothing";
    p.x = 500;
    // The picture is checked before anything else, so even x does not move to 500.
    EXPECT_THROW(arena.changeset(*o, p), Error);
    EXPECT_EQ(arena.stateOf(*o), before);
}

// Pins the names and order of the 23 rows as functrows::name, cell and setCell index them. Rows 5
// and 9 (img, snd) take text and the others integers; row r gets r + 100 here, so tbottom at row
// 13 holds 113.
TEST_F(ArenaTest, FunctionRowsInThePanelsOrder)
{
    const QStringList names{"active",   "allowmain", "atack",    "atcinterval", "fire",   "img",
                            "interval", "pwr",       "rottospr", "snd",         "spin",   "spinmax",
                            "spinmin",  "tbottom",   "tleft",    "tright",      "ttop",   "x",
                            "xsp",      "y",         "ysp",      "liv",         "rotmain"};
    ASSERT_EQ(names.size(), functrows::count);
    EnvFunct f = EnvFunct::zero();
    for (int row = 0; row < functrows::count; ++row) {
        EXPECT_EQ(functrows::name(row), names[row]);
        functrows::setCell(
            f, row, row == 5 || row == 9 ? "t" + QString::number(row) : QString::number(row + 100));
    }
    EXPECT_EQ(f.active, 100);
    EXPECT_EQ(f.img, "t5");
    EXPECT_EQ(f.snd, "t9");
    EXPECT_EQ(f.tbottom, 113);
    EXPECT_EQ(f.rotmain, 122);
    EXPECT_EQ(functrows::cell(f, 17), "117");
    // Spaces around a number are accepted.
    functrows::setCell(f, 0, " -3 ");
    EXPECT_EQ(f.active, -3);
    // An empty cell, letters, a fraction and a number beyond int each throw and leave -3 in place.
    for (const char *bad : {"", "abc", "1.5", "99999999999"})
        EXPECT_THROW(functrows::setCell(f, 0, bad), Error) << bad;
    EXPECT_EQ(f.active, -3);
}

TEST_F(ArenaTest, PanelShowsTheObjectAndItsMarker)
{
    Tstaticsprite *o = place("wall", 10, 20, -1);
    EnvFunct f = EnvFunct::zero();
    f.img = "sip";
    f.x = 5;
    f.y = 6;
    f.tbottom = 300;
    o->funct->setValues(f);
    o->live = 3;
    // Rows 5, 13, 17 and 19 carry the marker's img, tbottom, x and y as text.
    const PanelValues p = arena.panelValues(*o);
    EXPECT_EQ(p.picture, "wall");
    EXPECT_EQ(QPoint(p.x, p.y), QPoint(10, 20));
    EXPECT_EQ(p.z, -1);
    EXPECT_EQ(p.live, 3);
    ASSERT_EQ(p.funclist.size(), functrows::count);
    EXPECT_EQ(p.funclist[5], "sip");
    EXPECT_EQ(p.funclist[13], "300");
    EXPECT_EQ(p.funclist[17], "5");
    EXPECT_EQ(p.funclist[19], "6");
}

// Removing b drops two sprites from the engine, itself and its marker, and clears its selection.
// insert with the saved state, index 1 and the old id puts it back between a and c with an equal
// state.
TEST_F(ArenaTest, RemovedObjectTakesItsMarkerAndComesBackInItsPlace)
{
    Tstaticsprite *a = place("box", 0, 0);
    Tstaticsprite *b = place("box", 5, 5);
    Tstaticsprite *c = place("box", 10, 10);
    const int sprites = arena.Engine.spriteCount();
    const std::vector<TSprite *> drawn = arena.Engine.drawList();
    const ObjectState state = arena.stateOf(*b);
    const ObjectId id = b->id;
    arena.select(b);
    arena.remove(id);
    EXPECT_EQ(arena.Engine.spriteCount(), sprites - 2);
    EXPECT_EQ(arena.selected(), nullptr);
    EXPECT_EQ(arena.objects(), (std::vector<Tstaticsprite *>{a, c}));

    Tstaticsprite *back = arena.insert(state, 1, id);
    EXPECT_EQ(back->id, id);
    EXPECT_EQ(arena.objects(), (std::vector<Tstaticsprite *>{a, back, c}));
    EXPECT_EQ(arena.stateOf(*back), state);
    // The same drawing order as before: among equal layers the later ones lie beneath.
    std::vector<TSprite *> objectsDrawn;
    // Only objects are compared; markers and any other sprites in the draw list are skipped.
    for (TSprite *s : arena.Engine.drawList())
        if (dynamic_cast<Tstaticsprite *>(s))
            objectsDrawn.push_back(s);
    EXPECT_EQ(objectsDrawn, (std::vector<TSprite *>{c, back, a}));
    (void)drawn;
    // A new object never takes an id that was given before.
    EXPECT_GT(place("box", 1, 1)->id, c->id);
}

// loadedState matches the picture name without regard to case and takes a missing width or height
// from the picture. It keeps the world place and size within plus or minus 2^20 (1048576), while
// the record keeps the file's numbers.
TEST_F(ArenaTest, FileObjectsAreKeptWithinTheGamesBoundsAndWrittenBackAsRead)
{
    const auto fromFile = [](const QString &image, int x, int y, std::optional<int> w,
                             std::optional<int> h) {
        EnvObject o;
        o.sprite.image = image;
        o.sprite.x = x;
        o.sprite.y = y;
        o.sprite.width = w;
        o.sprite.height = h;
        return o;
    };
    const int big = 2000000000, side = 1 << 20;
    const struct
    {
        EnvObject in;
        QRect world; // where it lies: x, y, width, height
    } cases[] = {
        {fromFile("wall", 0, 0, std::nullopt, std::nullopt), {0, 0, 40, 30}},
        {fromFile("WALL", -5, 7, 3, std::nullopt), {-5, 7, 3, 30}},
        {fromFile("wall", big, -big, -7, big), {side, -side, -7, side}},
        {fromFile("wall", INT_MAX, INT_MIN, 1, 1), {side, -side, 1, 1}},
        {fromFile("wall", 5000000, side, 1, 1), {side, side, 1, 1}},
    };
    for (const auto &c : cases) {
        const ObjectState s = arena.loadedState(c.in);
        EXPECT_EQ(s.sprite.image, "wall");
        EXPECT_EQ(s.funct, EnvFunct::zero()); // no function section: a marker of zeros
        Tstaticsprite *o = arena.insert(s);
        // x() and y() are floating, so they are rounded before the comparison with the expected
        // rectangle.
        EXPECT_EQ(QRect(Round(o->x()), Round(o->y()), o->width(), o->height()), c.world);
        // Not edited, it is written back at the file's place.
        const EnvSprite written = arena.records().back().sprite;
        EXPECT_EQ(QPoint(written.x, written.y), QPoint(c.in.sprite.x, c.in.sprite.y));
        // Applying the panel as it shows the object keeps the place; a place typed anew, or
        // a move, is where it lies from then on.
        arena.changeset(*o, arena.panelValues(*o));
        // E.g. the third case keeps x at 2000000000 here, not the 1048576 it lies at.
        EXPECT_EQ(arena.stateOf(*o).sprite.x, c.in.sprite.x);
        PanelValues moved = arena.panelValues(*o);
        moved.y = 12;
        arena.changeset(*o, moved);
        EXPECT_EQ(QPoint(arena.stateOf(*o).sprite.x, arena.stateOf(*o).sprite.y),
                  QPoint(c.in.sprite.x, 12));
        // A direct move replaces the file's x as well.
        o->setPosition(-3, 12);
        EXPECT_EQ(arena.stateOf(*o).sprite.x, -3);
    }
    // An unknown picture is an Error here too.
    EXPECT_THROW(arena.loadedState(fromFile("nothing", 0, 0, 1, 1)), Error);
}
