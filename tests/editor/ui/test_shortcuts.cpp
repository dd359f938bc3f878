// The editor's keys, snapping, zoom and pan, the reach of every turret, the arena check's list
// and play-testing.
#include "editor/ui/tproblems.h"
#include "platform/ui/surfaceview.h"
#include "tests/editor/ui/editorfixture.h"

#include <QListWidget>
#include <QWheelEvent>
#include <csignal>
#include <sys/types.h>

using editor::Tstaticsprite;

class ShortcutTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        loadCollections();
        showBoth();
    }
    QPointF at(const Tstaticsprite *o) const { return QPointF(o->x(), o->y()); }
    int steps() const { return display->arena.history.index(); }
};

TEST_F(ShortcutTest, KeysActOnTheSelectedObjectInBothWindows)
{
    Tstaticsprite *o = createAt("box", QPoint(100, 100));
    click(QPoint(105, 105));
    activate(display.get());
    const int before = steps();
    QTest::keyClick(display.get(), Qt::Key_Right);
    QTest::keyClick(display.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(at(o), QPointF(101, 110));
    EXPECT_EQ(steps(), before + 2); // each move one step
    EXPECT_EQ(panel->Yspin->value(), 110);

    // From the panel, while a button has the keyboard.
    activate(panel.get());
    panel->Button7->setFocus();
    QTest::keyClick(panel->Button7, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(at(o), QPointF(91, 110));
    QTest::keyClick(panel->Button7, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(at(o), QPointF(101, 110));
    QTest::keyClick(panel->Button7, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(at(o), QPointF(91, 110));
    QTest::keyClick(panel->Button7, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(at(o), QPointF(91, 110)); // nothing left to redo

    // Ctrl+D: a copy 16 pixels down and right with the function values, and it is selected.
    EnvFunct f = EnvFunct::zero();
    f.img = "box";
    f.tright = 77;
    o->funct->setValues(f);
    activate(display.get());
    QTest::keyClick(display.get(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(display->arena.objects().size(), 2u);
    Tstaticsprite *copy = display->arena.objects().back();
    EXPECT_EQ(at(copy), QPointF(107, 126));
    EXPECT_EQ(copy->funct->values(), o->funct->values());
    EXPECT_EQ(display->arena.selected(), copy);
    EXPECT_EQ(panel->Xspin->value(), 107);
    EXPECT_TRUE(panel->Button2->isEnabled());

    // Escape ends the selection; Delete then removes nothing; selected again, it does.
    QTest::keyClick(display.get(), Qt::Key_Escape);
    EXPECT_EQ(display->arena.selected(), nullptr);
    EXPECT_FALSE(panel->Button2->isEnabled());
    QTest::keyClick(display.get(), Qt::Key_Delete);
    EXPECT_EQ(display->arena.objects().size(), 2u);
    click(QPoint(110, 130));
    ASSERT_EQ(display->arena.selected(), copy);
    QTest::keyClick(display.get(), Qt::Key_Delete);
    EXPECT_EQ(display->arena.objects().size(), 1u);
    QTest::keyClick(display.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(display->arena.objects().size(), 2u);
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
}

TEST_F(ShortcutTest, NoKeyActsWhileAFieldIsEdited)
{
    Tstaticsprite *o = createAt("box", QPoint(100, 100));
    click(QPoint(105, 105));
    activate(panel.get());
    const int before = steps();
    const struct
    {
        QWidget *field;
        const char *name;
    } fields[] = {{panel->Medit, "Medit"},
                  {panel->Xspin, "Xspin"},
                  {panel->Piclist, "Piclist"},
                  {panel->Addmem, "Addmem"}};
    for (const auto &f : fields) {
        f.field->setFocus();
        ASSERT_TRUE(panel->typing()) << f.name;
        QTest::keyClick(f.field, Qt::Key_End); // Delete then has nothing to take
        QTest::keyClick(f.field, Qt::Key_Delete);
        QTest::keyClick(f.field, Qt::Key_Left);
        QTest::keyClick(f.field, Qt::Key_Escape);
        QTest::keyClick(f.field, Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(f.field, Qt::Key_G);
        QTest::keyClick(f.field, Qt::Key_T);
        EXPECT_EQ(display->arena.objects().size(), 1u) << f.name;
        EXPECT_EQ(display->arena.selected(), o) << f.name;
        EXPECT_EQ(display->grid(), 0) << f.name;
        EXPECT_FALSE(display->arena.markers.everyReach) << f.name;
    }
    EXPECT_EQ(at(o), QPointF(100, 100));
    // The letters went into the fields (the memo took its text as a header change).
    EXPECT_TRUE(panel->Medit->text().contains("gt")) << panel->Medit->text().toStdString();
    (void)before;

    // A cell of the function list being edited takes the keys too.
    panel->Button7->click();
    panel->funclist->setCurrentCell(3, 1);
    panel->funclist->editItem(panel->funclist->item(3, 1));
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(panel->typing());
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(display->arena.objects().size(), 1u);
    EXPECT_EQ(display->arena.selected(), o);
}

TEST_F(ShortcutTest, SnappingAtEachGridSize)
{
    EXPECT_EQ(display->grid(), 0); // off at start
    activate(display.get());
    QTest::keyClick(display.get(), Qt::Key_G);
    EXPECT_EQ(display->grid(), 16);
    const int sizes[] = {32, 8, 16, 32};
    for (int size : sizes) {
        QTest::keyClick(display.get(), Qt::Key_G, Qt::ShiftModifier);
        ASSERT_EQ(display->grid(), size);
        EXPECT_TRUE(panel->findChildren<QAction *>().size() > 0);
        // Creating: the clicked cell's corner.
        Tstaticsprite *o = createAt("wall", QPoint(8 * 37 + 3, 8 * 45 + 5));
        ASSERT_NE(o, nullptr);
        const QPoint cell((8 * 37 + 3) / size * size, (8 * 45 + 5) / size * size);
        EXPECT_EQ(at(o), QPointF(cell)) << size;
        // Dragging: the corner to the nearest line (40 x 30: centre under the pointer).
        display->outputMouseDown(cell + QPoint(1, 1));
        display->outputMouseMove(QPoint(500 + 20 + size / 2 - 1, 400 + 15 + size / 2 + 1));
        display->outputMouseUp();
        const auto nearest = [size](int v) { return int(std::round(double(v) / size)) * size; };
        EXPECT_EQ(at(o), QPointF(nearest(500 + size / 2 - 1), nearest(400 + size / 2 + 1))) << size;
        EXPECT_EQ(int(o->x()) % size, 0);
        EXPECT_EQ(int(o->y()) % size, 0);
        display->arena.history.undo();
        display->arena.history.undo();
    }
    QTest::keyClick(display.get(), Qt::Key_G);
    EXPECT_EQ(display->grid(), 0);
    // Off, the Parts' rules hold exactly.
    Tstaticsprite *o = createAt("wall", QPoint(301, 203));
    EXPECT_EQ(at(o), QPointF(301, 203));
    // The menu sets the size too.
    panel->grid8->trigger();
    EXPECT_EQ(display->grid(), 8);
    EXPECT_TRUE(panel->grid8->isChecked());
}

TEST_F(ShortcutTest, MouseRulesAtEveryZoomAndPan)
{
    panel->Zspin->setValue(0);
    Tstaticsprite *low = createAt("wall", QPoint(100, 100)); // 40 x 30
    Tstaticsprite *high = createAt("box", QPoint(120, 110));
    high->setZ(5);
    const struct
    {
        double zoom;
        QPoint pan;
    } views[] = {{0.5, {30, -20}}, {1.0, {0, 0}}, {1.0, {-55, 40}}, {2.0, {-150, 70}}};
    for (const auto &v : views) {
        display->view.zoom = v.zoom;
        display->view.pan = v.pan;
        // The view pixel of an arena pixel (at 50 % one view pixel shows two: even ones here).
        const auto viewPoint = [&](QPoint world) {
            return QPoint(int(std::floor(world.x() * v.zoom)) + v.pan.x(),
                          int(std::floor(world.y() * v.zoom)) + v.pan.y());
        };
        const std::string what = std::to_string(v.zoom) + " " + std::to_string(v.pan.x());
        ASSERT_EQ(display->view.toWorld(viewPoint(QPoint(124, 114))), QPoint(124, 114)) << what;
        // The higher layer wins the click; elsewhere the click names the arena point.
        QTest::mouseClick(display->output, Qt::LeftButton, {}, viewPoint(QPoint(124, 114)));
        EXPECT_EQ(display->arena.selected(), high) << what;
        QTest::mouseClick(display->output, Qt::LeftButton, {}, viewPoint(QPoint(102, 125)));
        EXPECT_EQ(display->arena.selected(), low) << what;
        QTest::mouseClick(display->output, Qt::LeftButton, {}, viewPoint(QPoint(300, 250)));
        EXPECT_EQ(display->arena.selected(), nullptr) << what;
        EXPECT_EQ(QPoint(panel->Xspin->value(), panel->Yspin->value()), QPoint(300, 250)) << what;
        // Dragging 40 x 30 with the pointer at arena (100, 100) puts its corner at (80, 85).
        QTest::mousePress(display->output, Qt::LeftButton, {}, viewPoint(QPoint(102, 125)));
        QTest::mouseMove(display->output, viewPoint(QPoint(100, 100)));
        QTest::mouseRelease(display->output, Qt::LeftButton, {}, viewPoint(QPoint(100, 100)));
        EXPECT_EQ(at(low), QPointF(80, 85)) << what;
        display->undo();
        EXPECT_EQ(at(low), QPointF(100, 100)) << what;
    }

    // Ctrl + wheel zooms about the pointer; the middle button pans.
    display->resetView();
    const QPoint pointer(400, 300);
    QWheelEvent in(pointer, display->output->mapToGlobal(pointer), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(display->output, &in);
    EXPECT_DOUBLE_EQ(display->view.zoom, 1.25);
    EXPECT_EQ(display->view.toWorld(pointer), QPoint(400, 300));
    for (int i = 0; i < 20; ++i)
        QApplication::sendEvent(display->output, &in);
    EXPECT_DOUBLE_EQ(display->view.zoom, 4.0);
    const Tstaticsprite *selected = display->arena.selected();
    QTest::mousePress(display->output, Qt::MiddleButton, {}, QPoint(100, 100));
    QTest::mouseMove(display->output, QPoint(130, 80));
    QTest::mouseRelease(display->output, Qt::MiddleButton, {}, QPoint(130, 80));
    const QPoint pan = display->view.pan;
    QTest::mousePress(display->output, Qt::MiddleButton, {}, QPoint(100, 100));
    QTest::mouseMove(display->output, QPoint(90, 100));
    QTest::mouseRelease(display->output, Qt::MiddleButton, {}, QPoint(90, 100));
    EXPECT_EQ(display->view.pan, pan + QPoint(-10, 0));
    EXPECT_EQ(display->arena.selected(), selected); // the middle button selects nothing
    // Space and the left button pan as well.
    display->setSpaceHeld(true);
    QTest::mousePress(display->output, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(display->output, QPoint(200, 230));
    QTest::mouseRelease(display->output, Qt::LeftButton, {}, QPoint(200, 230));
    display->setSpaceHeld(false);
    EXPECT_EQ(display->view.pan, pan + QPoint(-10, 30));
    EXPECT_EQ(display->arena.selected(), selected);
}

TEST_F(ShortcutTest, EveryReachToggles)
{
    activate(display.get());
    QTest::keyClick(display.get(), Qt::Key_T);
    EXPECT_TRUE(display->arena.markers.everyReach);
    EXPECT_TRUE(panel->reach->isChecked());
    QTest::keyClick(display.get(), Qt::Key_T);
    EXPECT_FALSE(display->arena.markers.everyReach);
}

TEST_F(ShortcutTest, CheckListsProblemsAndSelectsTheirObjects)
{
    Tstaticsprite *a = createAt("box", QPoint(10, 10));
    Tstaticsprite *b = createAt("wall", QPoint(100, 10));
    b->material = 2; // destructible without debris
    activate(display.get());
    QTest::keyClick(display.get(), Qt::Key_F7);
    TProblems *p = display->problems;
    ASSERT_TRUE(p->isVisible());
    const std::vector<ArenaProblem> &found = p->problems();
    const auto of = [&](int object) {
        return std::count_if(found.begin(), found.end(),
                             [&](const ArenaProblem &x) { return x.object == object && x.fatal; });
    };
    EXPECT_EQ(of(1), 1);  // the wall has no debris (and, left without sounds, needs none)
    EXPECT_GE(of(-1), 3); // Blabel, doraz, drbod (and no background named)
    EXPECT_EQ(of(0), 0);
    ASSERT_EQ(p->list->count(), int(found.size()));
    for (int i = 0; i < p->list->count(); ++i)
        if (found[size_t(i)].object == 1) {
            emit p->list->itemDoubleClicked(p->list->item(i));
            break;
        }
    EXPECT_EQ(display->arena.selected(), b);
    EXPECT_EQ(panel->Piclist->currentText(), "wall");
    (void)a;
}

TEST_F(ShortcutTest, PlayTestingSavesThenStartsTheGameWithTheArena)
{
    QStringList started;
    display->launch = [&](const QString &program, const QStringList &arguments,
                          const QString &folder) {
        started << program << arguments << folder;
        return true;
    };
    createAt("box", QPoint(10, 10));
    activate(display.get());
    // The first time it asks for a name; a cancel plays nothing.
    answers.answers = {std::nullopt};
    QTest::keyClick(display.get(), Qt::Key_F5);
    EXPECT_TRUE(started.isEmpty());
    // Saved although the game would refuse it, without a question, then played.
    answers.answers = {file("hra.env")};
    QTest::keyClick(display.get(), Qt::Key_F5);
    EXPECT_EQ(started,
              (QStringList{programDir + "zk3", "--arena", file("hra.env"), QDir::currentPath()}));
    EXPECT_TRUE(QFile::exists(file("hra.env")));
    EXPECT_TRUE(answers.questions.isEmpty());
    // Then without asking for a name.
    started.clear();
    const size_t dialogs = answers.asked.size();
    QTest::keyClick(display.get(), Qt::Key_F5);
    EXPECT_EQ(started.size(), 4);
    EXPECT_EQ(answers.asked.size(), dialogs);
    // A game that cannot be started says so.
    display->launch = [](const QString &, const QStringList &, const QString &) { return false; };
    QTest::keyClick(display.get(), Qt::Key_F5);
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_TRUE(answers.errors[0].contains("zk3"));
}

TEST_F(ShortcutTest, PlayTestingAgainClosesTheGameItStarted)
{
    // A stand-in for the game that notes its process and waits to be closed.
    writeBytes(file("zk3"), "#!/bin/sh\necho $$ >> started.txt\nexec sleep 60\n");
    QFile::setPermissions(file("zk3"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto started = [this] {
        QList<pid_t> pids;
        QFile notes(file("started.txt"));
        if (!notes.open(QIODevice::ReadOnly))
            return pids;
        for (const QByteArray &line : notes.readAll().split('\n'))
            if (!line.isEmpty())
                pids << pid_t(line.toLongLong());
        return pids;
    };
    const auto runs = [](pid_t pid) { return ::kill(pid, 0) == 0; };
    // The stand-in writes its note as it starts: wait for it.
    const auto waitFor = [&](int count) {
        for (int i = 0; i < 500 && started().size() < count; ++i)
            QTest::qWait(10);
        return started().size() == count;
    };
    createAt("box", QPoint(10, 10));
    activate(display.get());
    answers.answers = {file("hra.env")};
    QTest::keyClick(display.get(), Qt::Key_F5);
    ASSERT_TRUE(waitFor(1));
    const pid_t first = started()[0];
    EXPECT_TRUE(runs(first));
    // Again while it runs: that one is closed, a new one opens.
    QTest::keyClick(display.get(), Qt::Key_F5);
    ASSERT_TRUE(waitFor(2));
    const pid_t second = started()[1];
    EXPECT_FALSE(runs(first));
    EXPECT_TRUE(runs(second));
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
    // The editor closing leaves the game open, as a game started on its own stays.
    display.reset();
    EXPECT_TRUE(runs(second));
    ::kill(second, SIGKILL);
}
