// Saving and loading environment files: the keys and their order, the defaults, the default
// arenas byte for byte, and files that are broken.
#include "editor/ui/tproblems.h"
#include "platform/core/ini.h"
#include "tests/editor/ui/editorfixture.h"

#include <QFile>
#include <climits>
#include <sys/stat.h>

using editor::Tfunct;
using editor::Tstaticsprite;

// Saves and loads go through the panel's buttons, with the file dialog's answer queued in answers
// beforehand.
class SaveLoadTest : public EditorTest
{
protected:
    // Saves through the dialog.
    void save(const QString &path)
    {
        // The queued answer is what the next file dialog returns; std::nullopt stands for a
        // cancel, as the first test shows.
        answers.answers = {path};
        panel->Button3->click();
    }
    // Loads through the dialog behind Button5; as the tests show, a load adds to the objects
    // already in the world.
    void load(const QString &path)
    {
        answers.answers = {path};
        panel->Button5->click();
    }
    // The header and object sections of a saved file, keys in file order.
    static QStringList layout(const QString &path)
    {
        // Each section becomes one "name:key,key" entry, so one list comparison checks section
        // order and key order together.
        const IniFile ini(path);
        QStringList out;
        for (const QString &s : ini.sections())
            out << s + ":" + ini.keys(s).join(',');
        return out;
    }
    // Picture names of the objects in world order, used to see which objects a load left behind.
    QStringList objectPictures() const
    {
        QStringList out;
        for (const Tstaticsprite *o : display->arena.objects())
            out << o->image->name();
        return out;
    }
    // The single message a failed load shows, compared exactly.
    const QString loadFailed = QStringLiteral("Chyba pri čítaní súboru prostredia.");
};

// A fresh editor saves only its header, each text the "<empty>" placeholder, lines ended by CRLF,
// with no object sections.
TEST_F(SaveLoadTest, FreshEditorWritesTheHeaderOfPlaceholders)
{
    // The cancel writes nothing and asks nothing, but counts as the first entry of answers.asked,
    // so the real save below is the second.
    answers.answers = {std::nullopt};
    panel->Button3->click();
    EXPECT_FALSE(QFile::exists(file("new.env"))); // cancelled: nothing written
    EXPECT_TRUE(answers.questions.isEmpty());
    save(file("new.env"));
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(answers.asked[1].objectName, "SaveDialog");
    EXPECT_TRUE(answers.asked[1].forSaving);
    EXPECT_EQ(readBytes(file("new.env")),
              QByteArray("[ZK3 enviroment]\r\nname=<empty>\r\nversion=<empty>\r\n"
                         "creator=<empty>\r\nsource=<empty>\r\nsound=<empty>\r\n"
                         "back=<empty>\r\ntext=<empty>\r\n"));
}

// Saving writes even an arena the game could not run, asking nothing and leaving the history
// clean; afterwards the problems window opens with at least one fatal problem on object 0.
TEST_F(SaveLoadTest, SavingNeverAsksAndTheCheckShowsWhatTheGameWouldFailOn)
{
    loadCollections();
    Tstaticsprite *o = createAt("wall", QPoint(10, 10));
    // Breakable without debris (and without the pictures the game itself takes from the
    // arena's collection): saved all the same, without a question; the check's window then
    // lists what the game would fail on.
    o->material = 2;
    EXPECT_FALSE(display->problems->isVisible());
    save(file("broken.env"));
    EXPECT_TRUE(answers.questions.isEmpty()) << answers.questions.join('\n').toStdString();
    EXPECT_EQ(IniFile(file("broken.env")).readInteger("sprite1", "material", 0), 2);
    EXPECT_TRUE(display->arena.history.isClean());
    EXPECT_TRUE(display->problems->isVisible());
    const std::vector<ArenaProblem> &found = display->problems->problems();
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [](const ArenaProblem &p) { return p.fatal && p.object == 0; }));
}

// Sections are numbered from 1 in world order with no gap left by a deleted object, and their keys
// come in a fixed order.
TEST_F(SaveLoadTest, ObjectsAreNumberedWithoutGapsInWorldOrder)
{
    loadCollections();
    createAt("wall", QPoint(1, 2));
    Tstaticsprite *second = createAt("box", QPoint(100, 4));
    createAt("back", QPoint(200, 6));
    // A click one pixel inside the second object selects it for Button2 to delete; the third
    // object, "back", then saves as sprite2.
    click(QPoint(second->x() + 1, second->y() + 1));
    panel->Button2->click();
    save(file("three.env"));
    const QString sprite = "image,x,y,z,live,material,hurt,onbrake,onhit,gibs,angle,alpha,push";
    const QString funct = "active,allowmain,atack,atcinterval,fire,img,interval,pwr,rottospr,snd,"
                          "spin,spinmax,spinmin,tbottom,tleft,tright,ttop,x,xsp,y,ysp,liv,rotmain";
    EXPECT_EQ(layout(file("three.env")),
              (QStringList{"ZK3 enviroment:name,version,creator,source,sound,back,text",
                           "sprite1:" + sprite, "funct1:" + funct, "sprite2:" + sprite,
                           "funct2:" + funct}));
    const IniFile ini(file("three.env"));
    EXPECT_EQ(ini.readString("sprite2", "image", ""), "back");
    EXPECT_EQ(ini.readInteger("sprite2", "x", -1), 200);
    EXPECT_EQ(ini.readString("sprite1", "image", ""), "wall");
    // A created object saves alpha 255, while a file without alpha loads as 256 in the next test.
    EXPECT_EQ(ini.readString("sprite1", "alpha", ""), "255");
    EXPECT_EQ(ini.readString("ZK3 enviroment", "source", ""), "a.zki");
    // A marker never applied writes zeros: in the game its function ends at once.
    const QStringList zero{"0", ""};
    for (const QString &key : funct.split(','))
        EXPECT_TRUE(zero.contains(ini.readString("funct1", key, "?"))) << key.toStdString();
}

// Every header text and every sprite and function value survive a save and reload, except the
// size, which comes from the picture; saving the reloaded arena gives the same bytes.
TEST_F(SaveLoadTest, SavedFileLoadsBackWithEveryValue)
{
    loadCollections();
    panel->Medit->setText("Aréna");
    panel->Vedit->setText("2");
    panel->Cedit->setText("Ďuro");
    panel->Bedit->setEditText("back");
    panel->BeditExit();
    // The notes hold a line shaped like a key, a blank line and a backslash; the count of seven
    // header keys below shows "name=zlý" stayed inside the text value.
    panel->Addmem->setPlainText("prvý riadok\nname=zlý\n\ntretí \\ štvrtý");
    Tstaticsprite *o = createAt("wall", QPoint(-30, 700));
    EnvFunct f;
    f.active = 1;
    f.atack = 3;
    f.img = "box";
    f.snd = "tuk";
    f.x = 11;
    f.y = -12;
    f.tbottom = 300;
    f.tright = 200;
    f.spinmin = -5;
    f.rotmain = 0;
    o->funct->setValues(f);
    o->material = 2;
    o->live = 4;
    o->gibs = "box";
    o->onbrake = "bum";
    o->angle = 300;
    o->alpha = 17;
    o->push = true;
    o->setZ(-1);
    o->setSize(7, 9); // not saved: the picture's size comes back
    const ObjectState saved = display->arena.stateOf(*o);
    save(file("round.env"));

    restart();
    load(file("round.env"));
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
    EXPECT_EQ(panel->Medit->text(), "Aréna");
    EXPECT_EQ(panel->Cedit->text(), "Ďuro");
    EXPECT_EQ(panel->Iedit->text(), "a.zki");
    EXPECT_EQ(panel->Sedit->text(), "a.zks");
    EXPECT_EQ(panel->Bedit->currentText(), "back");
    EXPECT_EQ(panel->Addmem->toPlainText(), "prvý riadok\nname=zlý\n\ntretí \\ štvrtý");
    ASSERT_EQ(display->arena.objects().size(), 1u);
    // The wall picture is 40 by 30, so the 7 by 9 set before the save gives way to the picture's
    // size.
    ObjectState expected = saved;
    expected.sprite.width = 40;
    expected.sprite.height = 30;
    const ObjectState loaded = display->arena.stateOf(*display->arena.objects()[0]);
    EXPECT_EQ(loaded.picture->name(), "wall");
    expected.picture = loaded.picture; // the same name in the collection loaded again
    EXPECT_EQ(loaded.sprite, expected.sprite);
    EXPECT_EQ(loaded.funct, expected.funct);
    EXPECT_EQ(display->arena.backgroundPicture()->name(), "back");
    EXPECT_EQ(IniFile(file("round.env")).keys("ZK3 enviroment").size(), 7); // no injected key

    // Saving again writes the same bytes.
    save(file("again.env"));
    EXPECT_EQ(readBytes(file("again.env")), readBytes(file("round.env")));
}

TEST_F(SaveLoadTest, LoadAddsToWhatIsThereAndTakesTheLoadersDefaults)
{
    // The file uses LF line ends, keys the editor does not write (tiled, width) and a mixed-case
    // tBottom.
    writeBytes(file("hand.env"), "[ZK3 enviroment]\nsource=a.zki\nsound=a.zks\n"
                                 "[sprite1]\nimage=box\ntiled=1\nwidth=5\n"
                                 "[funct1]\nx=3\ntBottom=9\n"
                                 "[sprite2]\nimage=wall\nx=40\n"
                                 "[funct2]\nactive=0\nfire=0\natack=0\n");
    load(file("hand.env"));
    ASSERT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
    EXPECT_EQ(panel->Medit->text(), "<empty>");
    EXPECT_EQ(panel->Addmem->toPlainText(), "<empty>");
    EXPECT_EQ(panel->Bedit->currentText(), "back");
    ASSERT_EQ(display->arena.objects().size(), 2u);
    // For the box, width 5 comes from the file and height 20 from the picture; alpha 256, z 2,
    // live 1 and hurt 1 are defaults for keys the file lacks.
    const Tstaticsprite &box = *display->arena.objects()[0];
    EXPECT_EQ(box.width(), 5);
    EXPECT_EQ(box.height(), 20);
    EXPECT_EQ(box.alpha, 256);
    EXPECT_EQ(box.z(), 2);
    EXPECT_EQ(box.live, 1);
    EXPECT_EQ(box.hurt, 1);
    // Booleans missing from a function section read as 1, zeros as 0.
    const Tfunct &f1 = *box.funct;
    // The file spells "tBottom" yet tbottom reads 9, so key names match regardless of case.
    EXPECT_EQ(f1.x(), 3);
    EXPECT_EQ(f1.tbottom, 9);
    EXPECT_EQ(
        std::vector<int>({f1.active, f1.allowmain, f1.fire, f1.rottospr, f1.rotmain, f1.atack}),
        std::vector<int>(6, 1));
    // In funct2 the three keys set to 0 read 0, while allowmain, absent, reads 1.
    const Tfunct &f2 = *display->arena.objects()[1]->funct;
    EXPECT_EQ(std::vector<int>({f2.active, f2.fire, f2.atack, f2.allowmain}),
              std::vector<int>({0, 0, 0, 1}));

    // Loading a second time shows every object twice; the lists hold each name once.
    load(file("hand.env"));
    // The second load doubles the objects to four, in world order.
    EXPECT_EQ(objectPictures(), (QStringList{"box", "wall", "box", "wall"}));
    EXPECT_EQ(items(panel->list), (QStringList{"back", "wall", "box"}));
    EXPECT_EQ(items(panel->Ohedit), (QStringList{"tuk", "bum"}));

    // Saved again, the tiled key is gone and the sections are numbered 1 to 4.
    save(file("out.env"));
    const IniFile out(file("out.env"));
    // tiled and width are read but not written; the four objects give sections up to funct4, and
    // tbottom comes out in lower case.
    EXPECT_FALSE(out.keyExists("sprite1", "tiled"));
    EXPECT_FALSE(out.keyExists("sprite1", "width"));
    EXPECT_TRUE(out.sectionExists("funct4"));
    EXPECT_EQ(out.readString("funct1", "tbottom", ""), "9");
}

// After a save the dialog proposes that file next time; after a load into a fresh editor it
// proposes the loaded file.
TEST_F(SaveLoadTest, SaveDialogSuggestsTheArenasFile)
{
    loadCollections();
    panel->Bedit->setEditText("back");
    panel->BeditExit();
    createAt("box", QPoint(1, 1));
    save(file("prva.env"));
    // The save is cancelled only to record which file name the dialog was given to suggest.
    answers.answers = {std::nullopt};
    panel->Button3->click();
    EXPECT_EQ(answers.asked.back().fileName, file("prva.env"));
    // An arena loaded into an empty editor is that file.
    restart();
    load(file("prva.env"));
    ASSERT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
    answers.answers = {std::nullopt};
    panel->Button3->click();
    EXPECT_EQ(answers.asked.back().objectName, "SaveDialog");
    EXPECT_EQ(answers.asked.back().fileName, file("prva.env"));
}

// The environments in the program folder, copied with their collections, load and save back to
// identical bytes; more than five objects shows each file was really read.
TEST_F(SaveLoadTest, DefaultArenasSaveByteForByte)
{
    for (const char *name : {"zem.env", "veza.env", "zem.zki", "zem.zks"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZK3_PROGRAM_DIR "/") + name, file(name))) << name;
    for (const char *name : {"zem.env", "veza.env"}) {
        restart();
        load(file(name));
        ASSERT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
        ASSERT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
        EXPECT_GT(display->arena.objects().size(), 5u);
        save(file("saved.env"));
        EXPECT_EQ(readBytes(file("saved.env")), readBytes(file(name))) << name;
    }
}

// Positions far beyond plus or minus 2^20 are kept as read while the object stays where it is, but
// a move brings them into range.
TEST_F(SaveLoadTest, ObjectsBeyondTheBoundsSaveBackAsRead)
{
    EnvHeader h = EnvHeader::editorShownDefaults();
    h.source = "a.zki";
    h.sound = "a.zks";
    std::vector<EnvObject> objects(3);
    const QPoint places[] = {{5000000, -7000000}, {INT_MAX, INT_MIN}, {10, 20}};
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i].sprite.image = "box";
        objects[i].sprite.x = places[i].x();
        objects[i].sprite.y = places[i].y();
        objects[i].funct = EnvFunct::zero();
    }
    // environmentBytes gives what a save writes, so the file is in the editor's own format and can
    // be compared whole.
    const QByteArray bytes = environmentBytes(h, objects);
    writeBytes(file("far.env"), bytes);
    load(file("far.env"));
    ASSERT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
    save(file("again.env"));
    EXPECT_EQ(readBytes(file("again.env")), bytes);
    // Moved, an object is written where it now lies.
    display->selectObject(display->arena.objects()[0]);
    display->moveSelected(-1, 0);
    save(file("moved.env"));
    EXPECT_EQ(IniFile(file("moved.env")).readInteger("sprite1", "x", 0), (1 << 20) - 1);
}

// Each broken file loads into a fresh editor: where the load fails the message shows once, no
// error is raised, and objects read before the failure stay, each with its function marker.
TEST_F(SaveLoadTest, BrokenFilesShowTheMessageAndKeepWhatWasDone)
{
    const QByteArray header = "[ZK3 enviroment]\nname=Zlá\nsource=a.zki\nsound=a.zks\n";
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage.append(char((i * 7919) % 256));
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool failed;      // the message shows
        QStringList made; // objects in the world afterwards
    } cases[] = {
        {"binary garbage", garbage, true, {}},
        {"empty", "", true, {}},
        {"truncated", header + "[sprite1]\nimage=wall\n[sprite2]\nimage=bo", true, {"wall"}},
        {"picture missing", header + "[sprite1]\nimage=box\n[sprite2]\nimage=nic\n", true, {"box"}},
        {"background missing", header + "back=nic\n[sprite1]\nimage=box\n", true, {}},
        {"no collections", "[sprite1]\nimage=box\n", true, {}},
        {"collection missing", "[ZK3 enviroment]\nsource=nic.zki\nsound=a.zks\n", true, {}},
        {"sounds missing", "[ZK3 enviroment]\nsource=a.zki\n", true, {}},
        {"duplicate sections",
         header + "[sprite1]\nimage=box\n[sprite1]\nimage=wall\nx=5\n",
         false,
         {"box"}},
        {"huge and negative",
         header + "[sprite1]\nimage=wall\nx=-99999999999\ny=2147483647\n"
                  "width=-3000000\nheight=2000000000\nz=-2147483648\n",
         false,
         {"wall"}},
        {"keys missing", header + "[sprite1]\nimage=box\n[funct1]\n", false, {"box"}},
    };
    // restart and the cleared records let each case be judged alone.
    for (const auto &c : cases) {
        restart();
        answers.messages.clear();
        answers.errors.clear();
        writeBytes(file("broken.env"), c.bytes);
        load(file("broken.env"));
        EXPECT_EQ(answers.messages, c.failed ? QStringList{loadFailed} : QStringList()) << c.what;
        EXPECT_TRUE(answers.errors.isEmpty()) << c.what;
        EXPECT_EQ(objectPictures(), c.made) << c.what;
        // No object is ever left without a picture, nor a marker without its object.
        int markers = 0;
        // Every engine sprite that is a Tfunct counts as a marker; each must have an owner, and
        // the count must equal the objects left.
        for (TSprite *s : display->arena.Engine.sprites())
            if (auto *f = dynamic_cast<Tfunct *>(s)) {
                ++markers;
                EXPECT_NE(f->owner.get(), nullptr) << c.what;
            }
        EXPECT_EQ(markers, int(c.made.size())) << c.what;
    }
    // Bounds: positions and sizes within the game's, the rest as read.
    const Tstaticsprite &o = *display->arena.objects().at(0);
    // After the loop the world holds the box of the "keys missing" case; z, absent there, reads 2
    // as in the defaults test.
    EXPECT_EQ(o.z(), 2); // the last case: keys missing
    restart();
    // Positions and sizes are held to plus or minus 2^20: y 2147483647 becomes 1048576, width
    // -3000000 becomes -1048576 and height 2000000000 becomes 1048576.
    writeBytes(file("broken.env"), header + "[sprite1]\nimage=wall\nx=-99999999999\ny=2147483647\n"
                                            "width=-3000000\nheight=2000000000\n");
    load(file("broken.env"));
    const Tstaticsprite &big = *display->arena.objects().at(0);
    EXPECT_EQ(QRectF(big.x(), big.y(), big.width(), big.height()),
              QRectF(0, 1 << 20, -(1 << 20), 1 << 20)); // x was no integer: it read as 0
    // Texts read before the failure stay.
    restart();
    // The background "nic" is missing, so the load fails after the header's name and the image
    // collection were read; both stay.
    writeBytes(file("broken.env"), header + "back=nic\n");
    load(file("broken.env"));
    EXPECT_EQ(panel->Medit->text(), "Zlá");
    EXPECT_EQ(display->arena.imglist.count(), 3);
}

// A pipe, a device or a folder is refused with the load message before anything waits on it:
// opening a pipe for reading would block the window until a writer came.
TEST_F(SaveLoadTest, WhatIsNoPlainFileIsRefusedWithoutWaiting)
{
    // A named pipe with owner read and write that no process writes to.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("fifo.env")).constData(), 0600), 0);
    // The pipe, a device whose reads never end, and the temporary folder itself: each must fail
    // with the message and leave the world empty.
    for (const QString &path : {file("fifo.env"), QStringLiteral("/dev/zero"), dir.path()}) {
        restart();
        answers.messages.clear();
        load(path);
        EXPECT_EQ(answers.messages, QStringList{loadFailed}) << qPrintable(path);
        EXPECT_TRUE(display->arena.objects().empty()) << qPrintable(path);
    }
}

// A save that cannot write reports one error and leaves the target's bytes as they were.
TEST_F(SaveLoadTest, FailedSaveShowsTheErrorAndKeepsTheOldFile)
{
    loadCollections();
    createAt("box", QPoint(1, 1));
    save(file("keep.env"));
    const QByteArray before = readBytes(file("keep.env"));
    createAt("wall", QPoint(2, 2));
    // With write permission taken from the folder, keep.env cannot be replaced; the probe file
    // shows whether the change takes effect.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool locked = !QFile(file("probe")).open(QIODevice::WriteOnly);
    // Where the probe still opens, as for a superuser, the permission change has no effect and
    // /proc/version, which cannot be written, becomes the target.
    const QString target = locked ? file("keep.env") : QStringLiteral("/proc/version");
    const QByteArray old = readBytes(target);
    answers.errors.clear();
    save(target);
    // Write permission is restored right after the save, so nothing after it meets a read-only
    // folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(answers.errors.size(), 1);
    EXPECT_EQ(readBytes(target), old);
    if (locked) {
        EXPECT_EQ(readBytes(file("keep.env")), before);
    }
}

// Applying the function table stops at the first value that is not an integer: one error names the
// value and its row, rows above it are applied and rows below it are not.
TEST_F(SaveLoadTest, NonIntegerFunctionValueNamesItAndKeepsTheRowsBefore)
{
    loadCollections();
    Tstaticsprite *o = createAt("box", QPoint(10, 10));
    showBoth();
    click(QPoint(12, 12));
    activate(panel.get());
    panel->Button7->click();
    setCell(0, "1");   // active
    setCell(2, "2");   // atack
    setCell(3, "dva"); // atcinterval
    setCell(4, "1");   // fire, after the bad row
    panel->Button8->click();
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_TRUE(answers.errors[0].contains("'dva'")) << answers.errors[0].toStdString();
    EXPECT_TRUE(answers.errors[0].contains("atcinterval")) << answers.errors[0].toStdString();
    EXPECT_EQ(o->funct->active, 1);
    EXPECT_EQ(o->funct->atack, 2);
    // fire, set to 1 below the bad row, stays 0.
    EXPECT_EQ(o->funct->fire, 0);
}
