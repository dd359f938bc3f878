// Undo and redo: every kind of change singly, and long random sequences that end by undoing
// everything, after which a save writes the bytes of the arena as it was loaded.
#include "editor/model/commands.h"
#include "editor/model/functrows.h"
#include "platform/core/ini.h"
#include "tests/editor/ui/editorfixture.h"

#include <QFile>
#include <random>

using editor::Tstaticsprite;

class HistoryTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        for (const char *name : {"zem.env", "veza.env", "zem.zki", "zem.zks"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZK3_PROGRAM_DIR "/") + name, file(name)));
        answers.answers = {file("zem.env")};
        panel->Button5->click();
        ASSERT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
        ASSERT_TRUE(history().isClean());
        start = bytes();
        ASSERT_EQ(start, readBytes(file("zem.env")));
    }

    QUndoStack &history() { return display->arena.history; }
    // What a save would write now.
    QByteArray bytes() const
    {
        return environmentBytes(display->header(), display->arena.records());
    }
    Arena &arena() { return display->arena; }
    Tstaticsprite *object(int i)
    {
        return arena().objects().at(size_t(i) % arena().objects().size());
    }
    QPoint inside(const Tstaticsprite *o) const
    {
        return QPoint(int(o->x()) + o->width() / 2, int(o->y()) + o->height() / 2);
    }
    // Selects an object as a click does (on top of it, whatever lies higher there).
    void select(Tstaticsprite *o) { display->selectObject(o); }

    // One change of each kind, as the user makes it; `r` picks what and where.
    void change(int kind, std::mt19937 &r)
    {
        const auto pick = [&r](int n) { return int(r() % unsigned(n)); };
        const QStringList pictures{"stena", "debna", "vez", "sud", "balvan"};
        switch (kind) {
        case 0: { // create
            display->selnon();
            const TMain::Filling typed(*panel);
            panel->Xspin->setValue(pick(1000));
            panel->Yspin->setValue(pick(700));
            panel->Zspin->setValue(pick(5) - 2);
            panel->Piclist->setEditText(pictures[pick(pictures.size())]);
            panel->Button1->click();
            break;
        }
        case 1: // delete
            select(object(pick(1000)));
            panel->Button2->click();
            break;
        case 2: { // drag: pressed on an object, moved twice, released
            QPoint at;
            for (int tries = 0; tries < 100 && !arena().topmostAt(at); ++tries)
                at = inside(object(pick(1000)));
            display->outputMouseDown(at);
            display->outputMouseMove(QPoint(pick(1000), pick(700)));
            display->outputMouseMove(QPoint(pick(1000), pick(700)) + QPoint(1, 1));
            display->outputMouseUp();
            break;
        }
        case 3: { // the panel applied, function values included
            select(object(pick(1000)));
            PanelValues v = panel->values();
            v.x += pick(50) - 25;
            v.live = pick(9);
            v.material = pick(4);
            v.angle = pick(257);
            v.gibs = pictures[pick(pictures.size())];
            v.funclist[0] = QString::number(pick(2));
            v.funclist[14] = QString::number(pick(500));
            panel->showValues(v);
            display->changeset(pick(3) == 0 ? -1 : fieldMergeKey + pick(3));
            break;
        }
        case 4: // background
            panel->Bedit->setEditText(panel->Bedit->currentText() == "back" ? "stena" : "back");
            panel->BeditExit();
            break;
        case 5: // a header field
            panel->Medit->setText(QStringLiteral("Meno %1").arg(pick(100)));
            panel->Addmem->setPlainText(QStringLiteral("a\nb %1").arg(pick(100)));
            panel->commitHeader();
            break;
        case 6: // arrows
            select(object(pick(1000)));
            display->moveSelected(pick(21) - 10, pick(21) - 10);
            break;
        case 7: // duplicate
            select(object(pick(1000)));
            display->duplicateSelected();
            break;
        case 8: // load another arena on top
            answers.answers = {file("veza.env")};
            panel->Button5->click();
            break;
        case 9: // another image collection, with an object selected (it takes a picture)
            select(object(pick(1000)));
            panel->Iedit->setText(pick(2) ? "a.zki" : "zem.zki");
            panel->IeditExit();
            break;
        }
    }
    static constexpr int kinds = 10;

    QByteArray start;
};

TEST_F(HistoryTest, EveryKindOfChangeUndoesAndRedoes)
{
    std::mt19937 r(7);
    for (int kind = 0; kind < kinds; ++kind) {
        const QByteArray before = bytes();
        const int index = history().index();
        change(kind, r);
        EXPECT_TRUE(answers.errors.isEmpty()) << kind << answers.errors.join('\n').toStdString();
        EXPECT_TRUE(answers.messages.isEmpty()) << kind;
        const QByteArray after = bytes();
        const int steps = history().index() - index;
        EXPECT_EQ(steps, 1) << "steps of change " << kind;
        EXPECT_NE(after, before) << kind;
        EXPECT_FALSE(history().isClean()) << kind;
        for (int i = 0; i < steps; ++i)
            display->undo();
        EXPECT_EQ(bytes(), before) << kind;
        for (int i = 0; i < steps; ++i)
            display->redo();
        EXPECT_EQ(bytes(), after) << kind;
    }
    while (history().canUndo())
        display->undo();
    EXPECT_EQ(arena().objects().size(), 0u); // even the load goes, as a whole
    while (history().index() < history().cleanIndex())
        display->redo();
    EXPECT_TRUE(history().isClean());
    EXPECT_EQ(bytes(), start);
}

TEST_F(HistoryTest, RandomSequencesUndoBackToTheSavedBytes)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 r(seed);
        const int first = history().index();
        for (int i = 0; i < 60; ++i) {
            // A failure (a picture the collection of the moment lacks) is shown and changes
            // what was changed before it, as in the editor.
            const int kind = int(r() % kinds);
            guarded([&] { change(kind, r); });
            // Now and then a step back and forth on the way.
            if (r() % 7 == 0) {
                display->undo();
                if (r() % 2)
                    display->redo();
            }
        }
        answers.errors.clear();
        const QByteArray changed = bytes();
        const int last = history().index();
        while (history().index() > first)
            display->undo();
        EXPECT_TRUE(history().isClean()) << seed;
        EXPECT_EQ(bytes(), start) << seed;
        // Saved now, the file is the arena as loaded.
        answers.answers = {file("back.env")};
        panel->Button3->click();
        EXPECT_EQ(readBytes(file("back.env")), start) << seed;
        while (history().index() < last)
            display->redo();
        EXPECT_EQ(bytes(), changed) << seed;
        while (history().index() > first)
            display->undo();
    }
}

TEST_F(HistoryTest, UnsavedMarkAndTheQuestionOnClose)
{
    showBoth();
    EXPECT_EQ(panel->windowTitle(), "Sprite manager");
    select(object(0));
    display->moveSelected(1, 0);
    EXPECT_EQ(panel->windowTitle(), "Sprite manager *");
    display->undo();
    EXPECT_EQ(panel->windowTitle(), "Sprite manager"); // as loaded again
    display->moveSelected(0, 10);
    // Typing into a header field marks it at once.
    display->undo();
    panel->Cedit->setText("Ja");
    emit panel->Cedit->textEdited("Ja");
    EXPECT_EQ(panel->windowTitle(), "Sprite manager *");

    // "Zrušiť" keeps the editor open and writes nothing.
    const QByteArray onDisk = readBytes(file("zem.env"));
    answers.replies = {2};
    panel->Button6->click();
    EXPECT_EQ(answers.questions, QStringList{"Uložiť zmeny?"});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(readBytes(file("zem.env")), onDisk);
    // Closing the display asks too; "Uložiť" writes the arena's file without a dialog.
    answers.replies = {0};
    const size_t dialogs = answers.asked.size();
    display->close();
    EXPECT_EQ(answers.questions.size(), 2);
    EXPECT_EQ(answers.asked.size(), dialogs);
    EXPECT_FALSE(display->isVisible());
    EXPECT_EQ(IniFile(file("zem.env")).readString("ZK3 enviroment", "creator", ""), "Ja");
    EXPECT_EQ(panel->windowTitle(), "Sprite manager");
    // The panel then closes without a second question.
    panel->close();
    EXPECT_EQ(answers.questions.size(), 2);
}

TEST_F(HistoryTest, DontSaveClosesAndSaveAsksForANameTheFirstTime)
{
    restart(); // a fresh editor: no file yet
    loadCollections();
    createAt("box", QPoint(10, 10));
    answers.replies = {1}; // "Neukladať"
    panel->close();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(QFile::exists(file("nove.env")));

    restart();
    loadCollections();
    createAt("box", QPoint(10, 10));
    // Ctrl+S the first time asks for the name, then writes without asking.
    answers.answers = {file("nove.env")};
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(display->shortcut(save, false));
    EXPECT_TRUE(QFile::exists(file("nove.env")));
    EXPECT_EQ(display->currentFile, file("nove.env"));
    EXPECT_TRUE(history().isClean());
    createAt("wall", QPoint(100, 100));
    const size_t dialogs = answers.asked.size();
    const qsizetype questions = answers.questions.size();
    EXPECT_TRUE(display->shortcut(save, false));
    EXPECT_EQ(answers.asked.size(), dialogs);
    EXPECT_EQ(answers.questions.size(), questions); // the arena lacks pictures: no question
    EXPECT_EQ(IniFile(file("nove.env")).readString("sprite2", "image", ""), "wall");
}
