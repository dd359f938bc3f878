// The display's operations: selection, dragging, creating, deleting, the collections and the
// background, the marker and the drawing.
#include "platform/ui/surfaceview.h"
#include "tests/editor/ui/editorfixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

using editor::Tstaticsprite;

namespace {

// The enabled states of the panel's Button1, Button2 and Button4, which the test comments call
// Create, Delete and select none.
struct Buttons
{
    bool create, remove, none;
    // The defaulted == lets EXPECT_EQ compare whole triples. The << below prints them as three
    // digits, e.g. {false, true, true} as "011".
    bool operator==(const Buttons &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Buttons &b)
{
    return out << b.create << b.remove << b.none;
}

} // namespace

class DisplayTest : public EditorTest
{
protected:
    // Reads the three buttons in the field order create, remove, none.
    Buttons buttons() const
    {
        return {panel->Button1->isEnabled(), panel->Button2->isEnabled(),
                panel->Button4->isEnabled()};
    }
};

// The wall covers 100..139 by 100..129 and the box covers 110..129 by 110..129. So (115, 115) hits
// both, (101, 101) only the wall, and (500, 400) neither.
TEST_F(DisplayTest, ClickSelectsTheTopmostObjectAndFillsThePanel)
{
    loadCollections();
    showBoth();
    Tstaticsprite *low = createAt("wall", QPoint(100, 100));
    Tstaticsprite *high = createAt("box", QPoint(110, 110)); // later in the list, layer above
    ASSERT_TRUE(low && high && low != high);
    high->setZ(3);
    // Non-default values on the box, its marker included, so that each panel field filled on
    // selection can be checked against its own value.
    EnvFunct f = EnvFunct::zero();
    f.img = "sip";
    f.x = 12;
    f.tbottom = -4;
    high->funct->setValues(f);
    high->live = 9;
    high->onhit = "tuk";
    high->angle = 7;
    high->alpha = 200;
    high->push = true;

    const struct
    {
        QPoint at;
        Tstaticsprite *selected;
        Buttons after;
    } clicks[] = {
        {{115, 115}, high, {false, true, true}}, // the higher layer wins
        {{101, 101}, low, {false, true, true}},
        {{500, 400}, nullptr, {true, false, false}},
    };
    // A real mouse click goes through press and release, so mouseHeld must be false afterwards.
    // Each object's own selected flag must agree with the arena's choice, so at most one is set.
    for (const auto &c : clicks) {
        QTest::mouseClick(display->output, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(display->arena.selected(), c.selected);
        EXPECT_EQ(buttons(), c.after);
        EXPECT_FALSE(display->mouseHeld);
        for (Tstaticsprite *o : {low, high})
            EXPECT_EQ(o->selected, o == c.selected);
    }
    // Elsewhere the click names the point for the next object.
    EXPECT_EQ(QPoint(panel->Xspin->value(), panel->Yspin->value()), QPoint(500, 400));

    // Any button selects.
    QTest::mouseClick(display->output, Qt::RightButton, {}, QPoint(115, 115));
    // The right button selected the box. Every panel field below must now show the box's values,
    // not the wall's.
    ASSERT_EQ(display->arena.selected(), high);
    EXPECT_EQ(panel->Piclist->currentText(), "box");
    EXPECT_EQ(QPoint(panel->Xspin->value(), panel->Yspin->value()), QPoint(110, 110));
    EXPECT_EQ(panel->Zspin->value(), 3);
    EXPECT_EQ(panel->Lspin->value(), 9);
    EXPECT_EQ(panel->Ohedit->currentText(), "tuk");
    EXPECT_EQ(panel->angbox->value(), 7);
    EXPECT_EQ(panel->aspin->value(), 200);
    EXPECT_TRUE(panel->Pushbox->isChecked());
    EXPECT_FALSE(panel->sprimg->pixmap().isNull());
    // Column 1 of funclist holds the marker's values: row 0 one left as EnvFunct::zero gave it,
    // rows 5, 13 and 17 the img, tbottom and x set above.
    EXPECT_EQ(cell(0), "0");
    EXPECT_EQ(cell(5), "sip");
    EXPECT_EQ(cell(13), "-4");
    EXPECT_EQ(cell(17), "12");

    // select none, then Delete, then a new selection and Delete.
    panel->Button4->click();
    EXPECT_EQ(display->arena.selected(), nullptr);
    EXPECT_FALSE(high->selected);
    EXPECT_EQ(buttons(), (Buttons{true, false, false}));
    QTest::mouseClick(display->output, Qt::LeftButton, {}, QPoint(115, 115));
    // The box is selected again by the click. The count is taken just before Delete, so the drop
    // of two comes from Delete alone.
    const int sprites = display->arena.Engine.spriteCount();
    panel->Button2->click();
    // After Delete, Create and select none are enabled and Delete is not.
    EXPECT_EQ(buttons(), (Buttons{true, false, true}));
    EXPECT_EQ(display->arena.Engine.spriteCount(), sprites - 2); // the object and its marker
    EXPECT_EQ(display->arena.objects(), std::vector<Tstaticsprite *>{low});
    EXPECT_EQ(display->arena.selected(), nullptr);
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
}

// Pressed on the wall and moved, the object follows so that its centre sits under the pointer. For
// the 40 x 30 wall at (100, 100) that gives x = 100 - 20 = 80 and y = 100 - 15 = 85, and the
// panel's spins show the same.
TEST_F(DisplayTest, DragMovesTheCentreUnderThePointerUntilRelease)
{
    loadCollections();
    showBoth();
    Tstaticsprite *o = createAt("wall", QPoint(10, 10)); // 40 x 30
    ASSERT_NE(o, nullptr);
    QTest::mousePress(display->output, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(display->output, QPoint(100, 100));
    EXPECT_EQ(QPointF(o->x(), o->y()), QPointF(80, 85));
    EXPECT_EQ(QPoint(panel->Xspin->value(), panel->Yspin->value()), QPoint(80, 85));
    // The marker's launch point stays where it was.
    EXPECT_EQ(QPointF(o->funct->x(), o->funct->y()), QPointF(0, 0));
    QTest::mouseRelease(display->output, Qt::LeftButton, {}, QPoint(100, 100));
    // After release, movement without a held button must leave the object at (80, 85).
    display->outputMouseMove(QPoint(300, 300)); // no button held: nothing moves
    EXPECT_EQ(QPointF(o->x(), o->y()), QPointF(80, 85));
    // Pressed on empty ground, a move drags nothing.
    display->outputMouseDown(QPoint(600, 500));
    display->outputMouseMove(QPoint(700, 500));
    display->outputMouseUp();
    EXPECT_EQ(QPointF(o->x(), o->y()), QPointF(80, 85));
}

TEST_F(DisplayTest, CreatedObjectHasItsCornerAtTheClickedPoint)
{
    loadCollections();
    // The points run from the origin to (799, 599). Each new object keeps the clicked point as its
    // corner, stays unselected and has alpha 255.
    for (const QPoint at : {QPoint(0, 0), QPoint(123, 45), QPoint(799, 599)}) {
        Tstaticsprite *o = createAt("box", at);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(QPointF(o->x(), o->y()), QPointF(at));
        EXPECT_FALSE(o->selected);
        EXPECT_EQ(o->alpha, 255);
    }
    // A name the list lacks: the error shows and nothing is left in the world.
    const int sprites = display->arena.Engine.spriteCount();
    click(QPoint(300, 300));
    panel->Piclist->setEditText("nothing");
    panel->Button1->click();
    EXPECT_EQ(answers.errors, QStringList{"Image 'nothing' not found"});
    EXPECT_EQ(display->arena.Engine.spriteCount(), sprites);
}

TEST_F(DisplayTest, CollectionsFillThePanelsLists)
{
    // The panel's browser lists pictures in collection order and shows the second, "wall". The
    // background field shows "<empty>" while none is set.
    loadCollections("a.zki");
    EXPECT_EQ(items(panel->list), (QStringList{"back", "wall", "box"}));
    // The second picture is shown and previewed.
    EXPECT_EQ(panel->list->currentText(), "wall");
    EXPECT_EQ(panel->Piclist->currentText(), "wall");
    EXPECT_FALSE(panel->prev->pixmap().isNull());
    EXPECT_EQ(panel->Bedit->currentText(), "<empty>");

    // A second collection: the names of both stay, Piclist sorted.
    panel->Iedit->setText("b.zki");
    panel->IeditExit();
    const QStringList both{"back", "wall", "box", "kamen", "strom"};
    EXPECT_EQ(items(panel->list), both);
    EXPECT_EQ(items(panel->Bedit), both);
    EXPECT_EQ(items(panel->Gedit), both);
    EXPECT_EQ(items(panel->Piclist), (QStringList{"back", "box", "kamen", "strom", "wall"}));
    EXPECT_EQ(panel->Piclist->currentText(), "strom");
    EXPECT_EQ(display->arena.imageNames(), (QStringList{"kamen", "strom"}));
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
}

TEST_F(DisplayTest, CollectionKeepsTheSelectedObjectsPictureWhereItHoldsIt)
{
    loadCollections();
    // c.zki holds the box under the spelling "BOX" and in red, so the later checks can tell which
    // collection the object's picture came from.
    writeImageCollection(file("c.zki"), {pictureRecord("back", 8, 8, Qt::blue),
                                         pictureRecord("BOX", 20, 20, Qt::red)});
    writeBytes(file("a.env"), "[ZK3 enviroment]\nsource=a.zki\nsound=a.zks\n");
    showBoth();
    Tstaticsprite *o = createAt("box", QPoint(5, 5));
    click(QPoint(6, 6));
    ASSERT_EQ(display->arena.selected(), o);
    // Reloading reads the collection again, so the picture entry differs. Below only its name is
    // checked, then it is swapped for the old one before the whole state is compared.
    const ObjectState before = display->arena.stateOf(*o);
    // The same collection again, and the arena file naming it: nothing changes but the
    // picture's entry (the collection was read again).
    for (const char *how : {"typed", "loaded"}) {
        if (QByteArray(how) == "typed") {
            // "typed" sends Return in the images field; "loaded" opens a.env through Button5, with
            // the scripted dialog giving its path.
            QTest::keyClick(panel->Iedit, Qt::Key_Return);
        } else {
            answers.answers = {file("a.env")};
            panel->Button5->click();
        }
        ObjectState now = display->arena.stateOf(*o);
        EXPECT_EQ(now.picture->name(), "box") << how;
        now.picture = before.picture;
        EXPECT_EQ(now, before) << how;
        EXPECT_EQ(panel->Piclist->currentText(), "box") << how;
        EXPECT_EQ(panel->list->currentText(), "wall") << how; // the browser as ever
    }
    // A collection that holds it under another spelling gives it that picture.
    panel->Iedit->setText("c.zki");
    panel->IeditExit();
    // The name matched despite its spelling, and the red pixel proves the picture is c.zki's, not
    // the old one.
    EXPECT_EQ(o->image->name(), "BOX");
    EXPECT_EQ(o->image->source().pixel(0, 0), QColor(Qt::red).rgb());
    // One that lacks it gives it its second picture, as ever.
    panel->Iedit->setText("b.zki");
    panel->IeditExit();
    EXPECT_EQ(o->image->name(), "strom");
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
}

TEST_F(DisplayTest, CollectionOfOnePictureOrNoneLoads)
{
    writeImageCollection(file("one.zki"), {pictureRecord("jediny", 8, 8, Qt::blue)});
    // An image collection with no pictures at all, which must load without error.
    writeImageCollection(file("none.zki"), {});
    panel->Iedit->setText("one.zki");
    panel->IeditExit();
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
    EXPECT_EQ(panel->Piclist->currentText(), "jediny");
    EXPECT_EQ(panel->list->currentText(), "jediny");
    panel->Iedit->setText("none.zki");
    panel->IeditExit();
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
    EXPECT_EQ(panel->Piclist->currentText(), "jediny"); // the texts stay
    // The empty collection leaves the arena with no pictures, while the panel's texts keep the
    // last names.
    EXPECT_EQ(display->arena.imglist.count(), 0);
}

TEST_F(DisplayTest, CollectionThatCannotBeReadChangesNothing)
{
    loadCollections();
    Tstaticsprite *o = createAt("box", QPoint(5, 5));
    const ObjectState before = display->arena.stateOf(*o);
    // Bytes that start like a zip but are not one. Next to it a sound collection under an image
    // name; the loop also tries a missing file and a sound collection by its own name.
    writeBytes(file("bad.zki"), "PK\3\4 not really a zip");
    writeBytes(file("sound.zki"), readBytes(file("a.zks"))); // a collection of the other kind
    for (const char *name : {"bad.zki", "missing.zki", "sound.zki", "a.zks"}) {
        answers.errors.clear();
        panel->Iedit->setText(name);
        panel->IeditExit();
        // Each failure gives exactly one error naming the file, and leaves the arena's names, the
        // browser and the object as they were.
        ASSERT_EQ(answers.errors.size(), 1) << name;
        EXPECT_TRUE(answers.errors[0].contains(name)) << answers.errors[0].toStdString();
        EXPECT_EQ(display->arena.imageNames(), (QStringList{"back", "wall", "box"}));
        EXPECT_EQ(items(panel->list).size(), 3);
        EXPECT_EQ(display->arena.stateOf(*o), before);
    }
    answers.errors.clear();
    // The reverse case: an image collection given as sounds. It raises one error, and the sounds
    // loaded before are kept.
    panel->Sedit->setText("a.zki");
    panel->SeditExit();
    EXPECT_EQ(answers.errors.size(), 1);
    EXPECT_EQ(display->arena.soundNames(), (QStringList{"tuk", "bum"}));
}

TEST_F(DisplayTest, BackgroundNameCanBeTypedLetterByLetter)
{
    loadCollections();
    showBoth();
    activate(panel.get());
    panel->Bedit->setFocus();
    panel->Bedit->lineEdit()->selectAll();
    // "bac" names no picture. While typing, that shows no error and sets no background.
    QTest::keyClicks(panel->Bedit, "bac");
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
    EXPECT_EQ(display->arena.background(), nullptr);
    QTest::keyClicks(panel->Bedit, "k");
    ASSERT_NE(display->arena.backgroundPicture(), nullptr);
    EXPECT_EQ(display->arena.backgroundPicture()->name(), "back");
    // The completed name sets the background at layer -2, tiled.
    EXPECT_EQ(display->arena.background()->z(), -2);
    EXPECT_TRUE(display->arena.background()->tiled);

    // A name that is no picture: Enter shows the error once, leaving the field adds none.
    QTest::keyClicks(panel->Bedit, "x");
    EXPECT_TRUE(answers.errors.isEmpty());
    // "backx" raised nothing while typing. Only Return reports it, and moving focus to Medit must
    // not report it a second time.
    QTest::keyClick(panel->Bedit, Qt::Key_Return);
    EXPECT_EQ(answers.errors, QStringList{"Image 'backx' not found"});
    panel->Medit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(answers.errors.size(), 1);
    EXPECT_EQ(display->arena.backgroundPicture()->name(), "back"); // the old picture stays

    // Picking a name from the list sets it at once.
    panel->Bedit->setFocus();
    const int wall = panel->Bedit->findText("wall");
    ASSERT_GE(wall, 0);
    panel->Bedit->setCurrentIndex(wall);
    // Setting the index and emitting textActivated stands for a pick from the drop-down, which
    // changes the background without Return.
    emit panel->Bedit->textActivated("wall");
    EXPECT_EQ(display->arena.backgroundPicture()->name(), "wall");

    // The picture lists behave alike: typing shows nothing until the name exists.
    answers.errors.clear();
    panel->Piclist->setFocus();
    panel->Piclist->lineEdit()->selectAll();
    QTest::keyClicks(panel->Piclist, "bo");
    EXPECT_TRUE(answers.errors.isEmpty());
    // "bo" names no picture, so the preview still has the wall's 40 x 30 size. "box" then switches
    // it to 20 x 20 without any error.
    EXPECT_EQ(panel->sprimg->pixmap().size(), QSize(40, 30)); // still the wall
    QTest::keyClicks(panel->Piclist, "x");
    EXPECT_TRUE(answers.errors.isEmpty());
    EXPECT_EQ(panel->sprimg->pixmap().size(), QSize(20, 20));
}

TEST_F(DisplayTest, DrawsOnlyAfterAChangeAndShowsTheSelectedMarker)
{
    loadCollections();
    showBoth();
    // The first wait lets the drawing at startup finish. After that, 200 ms with no change must
    // add no frames.
    QTest::qWait(100);
    const int idle = display->framesDrawn();
    QTest::qWait(200);
    EXPECT_EQ(display->framesDrawn(), idle); // nothing changed: nothing drawn

    Tstaticsprite *o = createAt("box", QPoint(20, 20));
    EnvFunct f = EnvFunct::zero();
    f.tleft = 200;
    f.ttop = 200;
    f.tright = 300;
    f.tbottom = 300;
    o->funct->setValues(f);
    QTest::qWait(50);
    const QImage *frame = display->output->frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), display->size());
    // The box covers 20..39, so (25, 25) is yellow. The box is not selected yet, so its marker's
    // area around (250, 250) is not drawn in pure blue.
    EXPECT_EQ(frame->pixelColor(25, 25), QColor(Qt::yellow));
    EXPECT_NE(frame->pixelColor(250, 250).blue(), 255);
    const int drawn = display->framesDrawn();
    EXPECT_GT(drawn, idle);

    click(QPoint(25, 25));
    QTest::qWait(50);
    int hatch = 0;
    // The diagonal from (200, 200) to (299, 299) crosses the marker box. Counting pure-blue pixels
    // on it detects the hatch drawn once the box is selected.
    for (int x = 200; x < 300; ++x)
        hatch += display->output->frame()->pixelColor(x, x).blue() == 255;
    EXPECT_GT(hatch, 10);
    // A click on empty ground clears the selection, so the hatch must be gone from the next frame.
    click(QPoint(600, 500));
    QTest::qWait(50);
    hatch = 0;
    for (int x = 200; x < 300; ++x)
        hatch += display->output->frame()->pixelColor(x, x).blue() == 255;
    EXPECT_EQ(hatch, 0);
}

TEST_F(DisplayTest, ClosingEitherWindowEndsTheProgram)
{
    // Each window has its own closed signal. The spies count it once per close.
    QSignalSpy displayClosed(display.get(), &TDisplay::closed);
    QSignalSpy panelClosed(panel.get(), &TMain::closed);
    showBoth();
    display->close();
    EXPECT_EQ(displayClosed.count(), 1);
    // Button6 closes the panel, which emits closed and hides it.
    panel->Button6->click();
    EXPECT_EQ(panelClosed.count(), 1);
    EXPECT_FALSE(panel->isVisible());
}
