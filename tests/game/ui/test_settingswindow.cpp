// The settings window: controls, start-up, settings file, hidden options and collection choice.
#include "game/ui/tloadform.h"
#include "game/ui/tskiledit.h"
#include "tests/game/ui/settingsfixture.h"

#include "game/rules/weapons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {
// Player 0 reads the zbran1x boxes and any other number reads the zbran2x boxes, always in slot
// order 1 to 3.
QStringList weapons(const Tmain &w, int player)
{
    QStringList out;
    for (const QComboBox *c : player == 0 ? std::array{w.zbran11, w.zbran12, w.zbran13}
                                          : std::array{w.zbran21, w.zbran22, w.zbran23})
        out << c->currentText();
    return out;
}

// The order ziv, spel, odl, spd is the same order in which setSkills takes its values.
QList<int> skillValues(const Tskiledit *f)
{
    return {f->ziv->value(), f->spel->value(), f->odl->value(), f->spd->value()};
}

// The checked options, in the order of the window.
QList<bool> optionStates(const Tmain &w)
{
    QList<bool> out;
    for (const QCheckBox *b : {w.dor, w.ski, w.plc, w.fly, w.krv, w.exl, w.bul, w.cur, w.dcr, w.nam,
                               w.hlt, w.fps, w.snd})
        out << b->isChecked();
    return out;
}

// A vertical angle delta of 120 is one standard wheel notch; the event is placed at (5, 5) inside
// target so that it reaches that widget.
void sendWheel(QWidget *target, int delta)
{
    QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}
} // namespace

TEST_F(SettingsWindowTest, ControlsOfTheWindow)
{
    Tmain &w = start();
    // These exact sizes and positions fix the window's layout; any change to the form shows up
    // here.
    EXPECT_EQ(w.windowTitle(), "Zarkul 3.7.4.be");
    EXPECT_EQ(w.width(), 529);
    EXPECT_EQ(w.minimumSize(), w.maximumSize()); // fixed size
    EXPECT_EQ(w.setup->geometry(), QRect(0, 0, 217, 233));
    EXPECT_EQ(w.sysgroup->geometry(), QRect(392, 0, 137, 233));
    EXPECT_EQ(w.Envgroup->geometry(), QRect(224, 0, 161, 193));
    EXPECT_EQ(w.moz->geometry(), QRect(0, 240, 529, 201));
    EXPECT_EQ(w.prev2->geometry(), QRect(8, 152, 73, 73));
    EXPECT_EQ(w.zbran23->geometry(), QRect(88, 200, 121, 21));
    EXPECT_EQ(w.Button2->text(), "Zavrieť");
    EXPECT_EQ(w.prev1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.findChild<QLineEdit *>("meno1"), w.meno1);
    EXPECT_EQ(w.findChild<QCheckBox *>("dcr")->text(), "Dynamické Šípky");
    // The options stand 16 px apart starting at y = 16, and fps is the twelfth, so its top is at
    // 16 + 11 × 16 = 192.
    EXPECT_EQ(w.fps->geometry().topLeft(), QPoint(8, 16 + 11 * 16));

    // The weapon list is in alphabetical order with Štít last; it is fixed, so a typed name is not
    // added to it.
    const QStringList entries{"Duch", "Gulomet", "Mina",  "Ozdravovanie", "Plamen",
                              "Pulz", "Sekera",  "Slide", "Strela",       "Štít"};
    QStringList items;
    for (int i = 0; i < w.zbran22->count(); ++i)
        items << w.zbran22->itemText(i);
    EXPECT_EQ(items, entries);
    EXPECT_FALSE(w.zbran22->isEditable());

    const QList<QAction *> menu = w.Menu1->actions();
    // The first item is disabled and the second is a separator; the default action is the one that
    // chooses a collection.
    ASSERT_EQ(menu.size(), 7);
    EXPECT_FALSE(menu[0]->isEnabled());
    EXPECT_TRUE(menu[1]->isSeparator());
    EXPECT_EQ(w.Menu1->defaultAction(), w.Vybrakolekciu2);
    EXPECT_EQ(w.Vybrakolekciu2->text(), "Vybrať kolekciu");
    EXPECT_EQ(w.Editovaaktulnu1->text(), "Editovať aktuálnu");
    EXPECT_EQ(w.Obnovi2->text(), "Obnoviť");
    EXPECT_EQ(w.Menu2->actions()[0], w.tit1);

    EXPECT_EQ(w.open.title, "Otvoriť ZK image collection");
    // Filters are stored as name|pattern pairs; qtFileFilter turns each pair into Qt's "name
    // (pattern)" form joined by ";;", as the check below shows.
    EXPECT_EQ(w.open.filter, "ZKimage collection|*.zki|All files|*.*");
    EXPECT_EQ(w.Open1.title, "Otvoriťsúbor prostredia");
    EXPECT_EQ(w.Openwav.filter, "ZKsound collection|*.zks|All files|*.*");
    for (const FileDialog *d : {&w.open, &w.Open1, &w.Openwav})
        EXPECT_EQ(d->initialDir, programDir);
    EXPECT_EQ(qtFileFilter(w.open.filter), "ZKimage collection (*.zki);;All files (*.*)");
    EXPECT_EQ(w.skiledit1->name->text(), "Hráč 1");
    EXPECT_EQ(w.skiledit2->name->text(), "Hráč 2");
    // On start the time divisor is 1 and a player's default life is 100.
    EXPECT_EQ(state.timeDivisor, 1);
    EXPECT_EQ(state.defaultStats.life, 100);
}

TEST_F(SettingsWindowTest, FirstStartWithoutSettingsFile)
{
    Tmain &w = start();
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
    EXPECT_EQ(w.meno1->text(), "Hráč 1");
    EXPECT_EQ(w.meno2->text(), "Hráč 2");
    EXPECT_EQ(weapons(w, 0), (QStringList{"Gulomet", "Pulz", "Štít"}));
    EXPECT_EQ(weapons(w, 1), (QStringList{"Pulz", "Strela", "Štít"}));
    EXPECT_EQ(skillValues(w.skiledit1), (QList<int>{75, 100, 50, 25}));
    EXPECT_EQ(skillValues(w.skiledit2), (QList<int>{75, 100, 50, 25}));
    EXPECT_EQ(w.skiledit1->points->value(), 0);
    // On a first start without a file, seven options are on and six are off, in the order of
    // optionStates.
    EXPECT_EQ(optionStates(w), (QList<bool>{false, false, true, true, true, true, false, true, true,
                                            false, true, false, true}));
    // Without a settings file, the collections default to full paths in the program folder.
    EXPECT_EQ(w.prev1->toolTip(), file("blue.zki"));
    EXPECT_EQ(w.prev2->toolTip(), file("green.zki"));
    EXPECT_EQ(w.sndbt1->toolTip(), file("sound.zks"));
    EXPECT_EQ(w.Open1.fileName, file("zem.env"));
    EXPECT_EQ(state.pllist1.count(), 1);
    EXPECT_EQ(state.WaveList2.count(), 1);
    // The preview shows the body picture of the loaded collection, which is 30×16 for green.zki.
    EXPECT_EQ(w.prev2->pixmap().size(), QSize(30, 16));
    EXPECT_TRUE(w.sndbt1->isEnabled());
    EXPECT_FALSE(w.moz->isVisibleTo(&w));
    // formHeight is 260 while the skill panel is hidden and 469 while it is shown.
    EXPECT_EQ(w.formHeight(), 260);
    EXPECT_EQ(w.prsname->text(), "Zem");
    // The chooser appears only when the environment cannot be found.
    EXPECT_TRUE(answers.asked.empty()); // the environment exists: no chooser
}

TEST_F(SettingsWindowTest, ReadDefaultsFromAFileWithOnlySettings)
{
    // Once a settings file exists, missing keys do not take first-start defaults: names become
    // Hrac1 and Hrac2, weapons become Strela, and every skill becomes 10.
    writeIni("[Settings]\nkillers=0\n");
    Tmain &w = start();
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
    EXPECT_EQ(w.meno1->text(), "Hrac1");
    EXPECT_EQ(w.meno2->text(), "Hrac2");
    EXPECT_EQ(weapons(w, 0), (QStringList{"Strela", "Strela", "Strela"}));
    EXPECT_EQ(weapons(w, 1), (QStringList{"Strela", "Strela", "Strela"}));
    EXPECT_EQ(skillValues(w.skiledit2), (QList<int>{10, 10, 10, 10}));
    // The skills share 250 points (the first-start skills 75 + 100 + 50 + 25 add up to 250), so
    // four skills at 10 leave 250 − 40 = 210 points.
    EXPECT_EQ(w.skiledit2->points->value(), 210);
    // Bare names, opened relative to the working folder.
    EXPECT_EQ(w.prev1->toolTip(), "blue.zki");
    EXPECT_EQ(w.prev2->toolTip(), "green.zki");
    EXPECT_EQ(w.sndbt2->toolTip(), "sound.zks");
    EXPECT_EQ(w.Open1.fileName, "zem.env");
    EXPECT_EQ(state.pllist2.count(), 1);
    // killers=0 turns dor off, and the missing Skills key leaves ski on, which shows the panel and
    // gives the taller height.
    EXPECT_FALSE(w.dor->isChecked());
    EXPECT_TRUE(w.ski->isChecked());
    EXPECT_EQ(w.formHeight(), 469);
}

TEST_F(SettingsWindowTest, BooleanValuesOfTheSettingsSection)
{
    struct Case
    {
        const char *name;
        QByteArray settings;
        QList<bool> options; // window order: dor ski plc fly krv exl bul cur dcr nam hlt fps snd
    };
    const QList<bool> allOn(13, true);
    // Only the value 0 turns an option off: "ano" and even fps=nie leave the option checked, while
    // collision=0 clears the third option. An empty section, or no section at all, leaves all
    // thirteen options on.
    const Case cases[] = {
        {"empty section", "[Settings]\n", allOn},
        {"no section", "[Hrac1]\nmeno=X\n", allOn},
        {"ones and zeros",
         "[Settings]\nkillers=1\nSkills=0\nBullet=1\nsound=0\n",
         {true, false, true, true, true, true, true, true, true, true, true, true, false}},
        {"words",
         "[Settings]\nkillers=ano\nfps=nie\ncollision=0\n",
         {true, true, false, true, true, true, true, true, true, true, true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.settings);
        Tmain &w = start();
        EXPECT_EQ(optionStates(w), c.options);
        // The sound collection buttons are enabled exactly when sound is on.
        EXPECT_EQ(w.sndbt1->isEnabled(), w.snd->isChecked());
        EXPECT_EQ(w.formHeight(), w.ski->isChecked() ? 469 : 260);
        // Destroying the window makes the next start build a new one from the file written for the
        // next case.
        window.reset();
    }
}

TEST_F(SettingsWindowTest, WeaponsSelectedByTextIgnoringCase)
{
    // Weapon names are matched ignoring case; an unknown name and an empty value both leave the
    // box with no selection, while Hrac2's zbran2, which is not given, falls back to Strela.
    writeIni("[Hrac1]\nzbran1=strela\nzbran2=ŠTÍT\nzbran3=Turbo\n[Hrac2]\nzbran1=\n");
    Tmain &w = start();
    EXPECT_EQ(w.zbran11->currentText(), "Strela");
    EXPECT_EQ(w.zbran12->currentText(), "Štít");
    EXPECT_EQ(w.zbran13->currentIndex(), -1); // not an entry: nothing selected
    EXPECT_EQ(w.zbran21->currentIndex(), -1);
    EXPECT_EQ(w.zbran22->currentText(), "Strela");
}

TEST_F(SettingsWindowTest, CloseWritesEveryKeyInWindows1250AndStartRestoresIt)
{
    Tmain &w = start();
    Tloadform loadform;
    w.setLoadform(&loadform);
    w.meno1->setText(QStringLiteral("Ďurko"));
    w.zbran13->setCurrentIndex(w.zbran13->findText("Mina"));
    w.bul->setChecked(true);
    // On a first start ski is off, so this click turns it on and it must be saved as on.
    w.ski->click();
    // 10 + 10 + 10 + 220 uses the full 250 points, so these values are kept exactly.
    w.skiledit2->setSkills({10, 10, 10, 220});
    closeWindow();
    // Closing shows the loading form with its "please wait" caption while saving and hides it
    // afterwards; the caption stays set.
    EXPECT_FALSE(loadform.isVisible());
    EXPECT_EQ(loadform.capt->text(), "Prosím čakajte...");

    QFile raw(file("zarkul.ini"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.contains("meno=\xCF"
                               "urko")); // Ď in Windows-1250
    // In Windows-1250, á is 0xE1, č is 0xE8, Š is 0x8A and í is 0xED; the file must not be written
    // in UTF-8.
    EXPECT_TRUE(bytes.contains("meno=Hr\xE1\xE8 2"));
    EXPECT_TRUE(bytes.contains("zbran3=\x8A"
                               "t\xEDt"));
    const IniFile ini(file("zarkul.ini"));
    int keys = 0;
    for (const QString &s : ini.sections())
        keys += ini.keys(s).size();
    // Every key is written, 36 in all across the sections, and the order of keys inside each
    // section is fixed: pocitac comes last in Hrac2 and env last in Settings.
    EXPECT_EQ(keys, 36);
    EXPECT_EQ(ini.keys("Hrac2").last(), "pocitac");
    EXPECT_EQ(ini.keys("Settings").last(), "env");

    Tmain &again = start();
    EXPECT_EQ(again.meno1->text(), "Ďurko");
    // Only the third slot was changed; the first two keep their first-start weapons.
    EXPECT_EQ(weapons(again, 0), (QStringList{"Gulomet", "Pulz", "Mina"}));
    EXPECT_TRUE(again.bul->isChecked());
    EXPECT_TRUE(again.ski->isChecked());
    EXPECT_FALSE(again.dor->isChecked());
    EXPECT_EQ(skillValues(again.skiledit2), (QList<int>{10, 10, 10, 220}));
    // The first-start full paths are written out and come back unchanged.
    EXPECT_EQ(again.prev1->toolTip(), file("blue.zki"));
    EXPECT_EQ(again.Open1.fileName, file("zem.env"));
}

// "Ovláda počítač" in each preview menu: a strength shows in the name field while the person's
// name waits behind it, the choice is kept in zarkul.ini and comes back at the next start, and
// choosing the chosen strength again hands the player back to the person.
TEST_F(SettingsWindowTest, ComputerPlayerChosenInThePreviewMenu)
{
    Tmain &w = start();
    for (QMenu *sub : {w.pocitac1, w.pocitac2}) {
        EXPECT_EQ(sub->title(), "Ovláda počítač");
        EXPECT_TRUE(sub->menuAction()->isCheckable());
        QStringList strengths;
        for (const QAction *a : sub->actions())
            strengths << a->text();
        EXPECT_EQ(strengths, (QStringList{"Ľahký", "Stredný", "Ťažký"}));
    }
    EXPECT_TRUE(w.Menu1->actions().contains(w.pocitac1->menuAction()));
    EXPECT_TRUE(w.Menu2->actions().contains(w.pocitac2->menuAction()));

    w.meno2->setText(QStringLiteral("Ďurko"));
    // Choosing a strength puts a label in the name field, makes it read-only and checks this
    // player's submenu only.
    w.tazky2->trigger();
    EXPECT_EQ(w.meno2->text(), "Počítač (Ťažký)");
    EXPECT_TRUE(w.meno2->isReadOnly());
    EXPECT_TRUE(w.pocitac2->menuAction()->isChecked());
    EXPECT_FALSE(w.pocitac1->menuAction()->isChecked());
    // The strengths exclude one another, so choosing Ľahký unchecks Ťažký and replaces the label.
    w.lahky2->trigger();
    EXPECT_EQ(w.meno2->text(), "Počítač (Ľahký)");
    EXPECT_FALSE(w.tazky2->isChecked());
    // Choosing Ťažký again after Ľahký selects it; it does not hand the player back. Player 1's
    // name is left alone throughout.
    w.tazky2->trigger();
    EXPECT_EQ(w.meno1->text(), "Hráč 1");
    closeWindow();

    const IniFile ini(file("zarkul.ini"));
    // pocitac is 0 for a person and 3 for Ťažký, and meno still keeps the person's name rather
    // than the label.
    EXPECT_EQ(ini.readString("Hrac1", "pocitac", {}), "0");
    EXPECT_EQ(ini.readString("Hrac2", "pocitac", {}), "3");
    EXPECT_EQ(ini.readString("Hrac2", "meno", {}), "Ďurko");

    Tmain &again = start();
    EXPECT_EQ(again.meno2->text(), "Počítač (Ťažký)");
    EXPECT_TRUE(again.tazky2->isChecked());
    EXPECT_TRUE(again.pocitac2->menuAction()->isChecked());
    // Choosing the strength that is already checked hands player 2 back to the person: the saved
    // name returns and the field becomes editable again.
    again.tazky2->trigger();
    EXPECT_EQ(again.meno2->text(), "Ďurko");
    EXPECT_FALSE(again.meno2->isReadOnly());
    EXPECT_FALSE(again.pocitac2->menuAction()->isChecked());
}

TEST_F(SettingsWindowTest, HiddenWeaponIsWrittenAndReadBackUnselected)
{
    Tmain &w = start();
    // A Ctrl+left click on the credit label makes the weapon boxes editable, so a name outside the
    // list can be typed.
    QTest::mouseClick(w.crt, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(w.zbran21->isEditable());
    w.zbran21->setFocus();
    w.zbran21->lineEdit()->selectAll();
    QTest::keyClicks(w.zbran21->lineEdit(), "Turbo");
    EXPECT_EQ(w.zbran21->currentText(), "Turbo");
    closeWindow();
    // The typed name is written to the file exactly as typed.
    EXPECT_EQ(IniFile(file("zarkul.ini")).readString("Hrac2", "zbran1", ""), "Turbo");

    Tmain &again = start();
    EXPECT_FALSE(again.zbran21->isEditable());
    // The next start does not keep the boxes editable, and a name that is not in the list leaves
    // the box empty with no selection.
    EXPECT_EQ(again.zbran21->currentIndex(), -1);
    EXPECT_EQ(again.zbran21->currentText(), "");
}

TEST_F(SettingsWindowTest, TypedWeaponNamesStayExactlyAsTyped)
{
    struct Case
    {
        // A pointer to member lets one table cover all six weapon boxes.
        QComboBox *Tmain::*list;
        const char *typed;
        bool enter; // left with Enter instead of moving the focus
        int code;   // what match setup makes of it
    };
    const Case cases[] = {
        {&Tmain::zbran11, "pulz", false, weapon::arrow},   // wrong case
        {&Tmain::zbran12, "sekera", true, weapon::arrow},  // wrong case, Enter
        {&Tmain::zbran13, "Gu", false, weapon::arrow},     // a prefix
        {&Tmain::zbran21, "Strela2", true, weapon::arrow}, // unknown
        {&Tmain::zbran22, "Pulz", true, weapon::pulse},    // exact
        {&Tmain::zbran23, "Duchs", false, weapon::finisher},
    };
    Tmain &w = start();
    w.show();
    QTest::mouseClick(w.crt, Qt::LeftButton, Qt::ControlModifier);
    for (const Case &c : cases) {
        QComboBox *list = w.*c.list;
        list->setFocus();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QString::fromUtf8(c.typed));
        if (c.enter)
            QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        // Moving the focus away and running the queued events is what would let the combo box
        // complete or replace the text; the typed text must still be unchanged afterwards.
        w.meno1->setFocus(); // the field is left
        QCoreApplication::processEvents();
        EXPECT_EQ(list->currentText().toStdString(), c.typed);
        EXPECT_EQ(weaponCode(list->currentText()), c.code) << c.typed;
    }
    const Settings s = w.currentSettings();
    closeWindow();
    const IniFile saved(file("zarkul.ini"));
    // Index i belongs to player i / 3 and slot i % 3 + 1; for example, i = 4 checks Hrac2's
    // zbran2, which should be "Pulz".
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.players[i / 3].weapons[i % 3].toStdString(), cases[i].typed);
        const QString key = QStringLiteral("zbran%1").arg(i % 3 + 1);
        EXPECT_EQ(saved.readString(i < 3 ? "Hrac1" : "Hrac2", key, "").toStdString(),
                  cases[i].typed);
    }
}

TEST_F(SettingsWindowTest, SkillFrameKeepsTheRules)
{
    Tmain &w = start();
    Tskiledit *f = w.skiledit1;
    f->setSkills({10, 10, 10, 10});
    // Four skills at 10 leave 210 of the 250 points; each skill ranges from 10 to 220.
    EXPECT_EQ(f->points->value(), 210);
    for (QSpinBox *s : {f->ziv, f->spel, f->odl, f->spd}) {
        EXPECT_EQ(s->minimum(), 10);
        EXPECT_EQ(s->maximum(), 220);
    }
    EXPECT_EQ(f->ZBar->value(), 15);
    EXPECT_EQ(f->MBar->value(), 10);

    // The arrows raise a skill only while points remain.
    f->setSkills({75, 100, 50, 25});
    EXPECT_EQ(f->points->value(), 0);
    EXPECT_EQ(f->ZBar->value(), 100);
    EXPECT_EQ(f->MBar->value(), 100);
    // With 0 points left, stepping up leaves the skill at 100.
    f->spel->stepUp();
    EXPECT_EQ(f->spel->value(), 100);
    // Stepping odl down frees one point, so of the two steps up on spd only the first succeeds, 25
    // to 26, which uses the point again.
    f->odl->stepDown();
    EXPECT_EQ(f->points->value(), 1);
    f->spd->stepUp();
    f->spd->stepUp();
    EXPECT_EQ(f->spd->value(), 26);
    EXPECT_EQ(f->points->value(), 0);

    // Values from a file pass through the same limits.
    f->setSkills({200, 200, 5, 200});
    // Values are taken in order, each capped so that the skills after it can still reach 10: ziv
    // keeps 200 and leaves 50, spel gets 50 − 20 = 30, odl is raised from 5 to 10, and spd gets
    // the last 10.
    EXPECT_EQ(skillValues(f), (QList<int>{200, 30, 10, 10}));
    EXPECT_EQ(f->points->value(), 0);
    EXPECT_TRUE(f->findChild<QLineEdit *>()->isReadOnly());
    EXPECT_EQ(f->ZBar->maximum(), 275);
}

TEST_F(SettingsWindowTest, SkillPanelSetsTheHeight)
{
    Tmain &w = start();
    // formHeight gives 260 or 469 depending on the skill panel; with the panel shown, the window's
    // own height is 441.
    EXPECT_EQ(w.formHeight(), 260);
    w.ski->click();
    EXPECT_TRUE(w.moz->isVisibleTo(&w));
    EXPECT_EQ(w.formHeight(), 469);
    EXPECT_EQ(w.height(), 441);
    w.ski->click();
    EXPECT_FALSE(w.moz->isVisibleTo(&w));
    EXPECT_EQ(w.formHeight(), 260);
}

TEST_F(SettingsWindowTest, HiddenOptionsOnTheCreditLabel)
{
    Tmain &w = start();
    // Plain left and right clicks on the credit label change nothing.
    QTest::mouseClick(w.crt, Qt::LeftButton);
    QTest::mouseClick(w.crt, Qt::RightButton);
    EXPECT_FALSE(w.zbran11->isEditable());
    EXPECT_FALSE(state.desktopMode);
    EXPECT_EQ(w.windowTitle(), "Zarkul 3.7.4.be");

    // Two Ctrl+right clicks switch on desktop mode, which also renames the window, but they do not
    // make the weapon boxes editable.
    QTest::mouseClick(w.crt, Qt::RightButton, Qt::ControlModifier);
    QTest::mouseClick(w.crt, Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(state.desktopMode);
    EXPECT_EQ(w.windowTitle(), "Zarkul 3 Desktop");
    EXPECT_FALSE(w.zbran11->isEditable());

    // A Ctrl+left click makes all six weapon boxes editable without changing what is selected.
    QTest::mouseClick(w.crt, Qt::LeftButton, Qt::ControlModifier);
    for (QComboBox *c : {w.zbran11, w.zbran12, w.zbran13, w.zbran21, w.zbran22, w.zbran23})
        EXPECT_TRUE(c->isEditable());
    EXPECT_EQ(w.zbran12->currentText(), "Pulz"); // the selection stays
}

TEST_F(SettingsWindowTest, WheelChangesTheTimeDivisor)
{
    Tmain &w = start();
    // The wheel turned up lowers the divisor and the wheel turned down raises it; at 1, a notch up
    // leaves it at 1.
    sendWheel(w.Envgroup, 120);
    EXPECT_EQ(state.timeDivisor, 1);
    const int before = w.zbran11->currentIndex();
    for (int i = 0; i < 3; ++i)
        sendWheel(w.zbran11, -120); // over a list: counted once, the list keeps its entry
    // Three notches down over the list raise the divisor from 1 to 4, and the list's own selection
    // does not move.
    EXPECT_EQ(state.timeDivisor, 4);
    EXPECT_EQ(w.zbran11->currentIndex(), before);
    // A delta of 15 is only an eighth of a notch, yet it still lowers the divisor from 4 to 3.
    sendWheel(&w, 15); // a small step counts like a whole one
    EXPECT_EQ(state.timeDivisor, 3);
}

TEST_F(SettingsWindowTest, EnvironmentInformationPanel)
{
    struct Case
    {
        const char *name;
        QByteArray env;
        QString title;
        QStringList lines;
    };
    // With the header section, the title comes from name, and source and sound are reduced to
    // their file names whether the path uses backslashes or slashes; an escaped \n in text appears
    // as a space. Without the header, the title is the file name and every field reads "(not
    // avalible)".
    const Case cases[] = {
        {"full header",
         "[ZK3 enviroment]\nname=Púšť\nversion=2\ncreator=Ja\nsource=C:\\hry\\zk3\\dune.zki\n"
         "sound=/home/a/dune.zks\ntext=Piesok\\nVietor\n",
         "Púšť",
         {"verzia: 2", "tvorca: Ja", "kolekcia: dune.zki", "zvuky: dune.zks", "", "Piesok Vietor"}},
        {"no header",
         "[sprite1]\nimage=x\n",
         "arena.env",
         {"verzia: (not avalible)", "tvorca: (not avalible)", "kolekcia: (not avalible)",
          "zvuky: (not avalible)", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("arena.env"), c.env);
        Tmain &w = start();
        answers.answers = {file("arena.env")};
        // Button4Click runs the environment chooser, and the scripted answer supplies the file to
        // read.
        w.Button4Click();
        EXPECT_EQ(w.prsname->text(), c.title);
        EXPECT_EQ(w.prsadd->toPlainText(), c.lines.join('\n'));
        EXPECT_EQ(w.Open1.fileName, file("arena.env"));

        // A cancelled chooser reads the current file again.
        writeBytes(file("arena.env"), "[ZK3 enviroment]\nname=Nová\n");
        // A std::nullopt answer is a cancelled chooser; the panel still rereads the file already
        // set, so the new name shows and the panel keeps its six lines.
        answers.answers = {std::nullopt};
        w.Button4Click();
        EXPECT_EQ(w.prsname->text(), "Nová");
        EXPECT_EQ(w.prsadd->toPlainText().split('\n').size(), 6);
        EXPECT_EQ(answers.asked.back().title, "Otvoriťsúbor prostredia");
        window.reset();
    }
}

TEST_F(SettingsWindowTest, MissingEnvironmentRunsTheChooserAtStart)
{
    writeIni("[Settings]\nenv=nikde.env\n");
    // A saved environment that is missing runs the Open1 chooser once at start; when the chooser
    // is cancelled, the panel shows the file name and the missing-field texts, with no message.
    Tmain &w = start();
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].objectName, "Open1");
    EXPECT_EQ(w.prsname->text(), "nikde.env");
    EXPECT_EQ(w.prsadd->toPlainText().split('\n').first(), "verzia: (not avalible)");
    EXPECT_TRUE(answers.messages.isEmpty());
}

// The editor's play-testing hands its arena over for one run: the window plays it, but the
// settings file keeps the player's own choice, even one that no longer exists, unless he picks
// another arena himself.
TEST_F(SettingsWindowTest, ArenaForThisRunLeavesTheSavedArenaAlone)
{
    writeBytes(file("test.env"), "[ZK3 enviroment]\nname=Skúška\n");
    for (const char *saved : {"zem.env", "nikde.env"}) {
        SCOPED_TRACE(saved);
        writeIni("[Settings]\nenv=" + QByteArray(saved) + "\n");
        // start with a path sets the arena for this run only; the saved env value, whether it
        // exists or not, is written back unchanged when the window closes.
        Tmain &w = start(file("test.env"));
        EXPECT_TRUE(answers.asked.empty());
        EXPECT_EQ(w.Open1.fileName, file("test.env"));
        EXPECT_EQ(w.prsname->text(), "Skúška");
        closeWindow();
        EXPECT_EQ(IniFile(file("zarkul.ini")).readString("Settings", "env", ""), saved);
    }

    // The first chooser is cancelled and keeps the run's arena; the second picks zem.env, and only
    // that choice by the player reaches the file.
    answers.answers = {std::nullopt, file("zem.env")};
    Tmain &w = start(file("test.env"));
    w.Button4Click(); // cancelled: still the arena of this run
    EXPECT_EQ(w.Open1.fileName, file("test.env"));
    w.Button4Click();
    closeWindow();
    EXPECT_EQ(IniFile(file("zarkul.ini")).readString("Settings", "env", ""), file("zem.env"));
}

TEST_F(SettingsWindowTest, UnreadableEnvironmentAtStartShowsTheMessage)
{
    // A folder named like an arena exists but cannot be read as a file, so a message is shown; the
    // cancelled chooser then shows the name in place of a title.
    QDir(dir.path()).mkdir("zlozka.env"); // exists, but is no readable file
    writeIni("[Settings]\nenv=zlozka.env\n");
    answers.answers = {std::nullopt};
    Tmain &w = start();
    EXPECT_EQ(answers.messages, QStringList{"Uložené dáta sú neprístupné alebo neexistujú."});
    EXPECT_EQ(w.prsname->text(), "zlozka.env"); // the chooser's read showed the defaults
}

TEST_F(SettingsWindowTest, CollectionThatCannotBeOpenedStopsTheStart)
{
    writeIni("[Hrac1]\nimage=chyba.zki\n[Settings]\nenv=nikde.env\n");
    // A player 1 collection that cannot be opened reports one error naming it and stops the start
    // there; the environment step and player 2's collection are skipped, while the environment
    // path had already been applied.
    Tmain &w = start();
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_TRUE(answers.errors[0].contains("chyba.zki")) << answers.errors[0].toStdString();
    EXPECT_TRUE(answers.asked.empty()); // the environment check was skipped
    EXPECT_EQ(w.prsname->text(), "(Prázdne)");
    EXPECT_EQ(w.prsadd->toPlainText(), "Ziadne prostredie");
    EXPECT_EQ(w.Open1.fileName, "nikde.env"); // applied before the failure
    EXPECT_EQ(state.pllist2.count(), 0);      // after it: not loaded
    // Neither path is lost: closing writes both back as they were.
    EXPECT_EQ(w.prev1->toolTip(), "chyba.zki");
    EXPECT_EQ(w.prev2->toolTip(), "green.zki");
    closeWindow();
    const IniFile saved(file("zarkul.ini"));
    EXPECT_EQ(saved.readString("Hrac1", "image", ""), "chyba.zki");
    EXPECT_EQ(saved.readString("Hrac2", "image", ""), "green.zki");
}

TEST_F(SettingsWindowTest, CollectionWithoutBodyKeepsItsPathAndList)
{
    QImage shot(8, 8, QImage::Format_ARGB32);
    shot.fill(Qt::red);
    // The collection opens but has no telo0 body, so the list is loaded and the path kept, and
    // only the missing picture is reported.
    writeImageCollection(file("bez.zki"), {ImageRecord{QStringLiteral("strela0"), shot}});
    writeIni("[Hrac1]\nimage=bez.zki\n");
    Tmain &w = start();
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_EQ(answers.errors[0], "Image 'telo0' not found");
    EXPECT_EQ(w.prev1->toolTip(), "bez.zki");
    EXPECT_EQ(state.pllist1.count(), 1); // loaded before the body was looked up
    closeWindow();
    EXPECT_EQ(IniFile(file("zarkul.ini")).readString("Hrac1", "image", ""), "bez.zki");
}

TEST_F(SettingsWindowTest, ChoosingImageCollections)
{
    Tmain &w = start();
    writePlayerImages(file("red.zki"), Qt::red, 40, 40);
    writeBytes(file("bad.zki"), "not a collection");
    writeImageCollection(file("nobody.zki"),
                         {ImageRecord{"telo1", QImage(4, 4, QImage::Format_ARGB32)}});

    answers.answers = {file("red.zki")};
    // prev1Click handles both previews, and the label passed in decides whose collection is
    // chosen.
    w.prev1Click(w.prev1);
    EXPECT_EQ(answers.asked.back().title, "Otvoriť ZK image collection");
    EXPECT_EQ(w.prev1->toolTip(), file("red.zki"));
    EXPECT_EQ(w.prev1->pixmap().size(), QSize(40, 40));
    // Opening Menu1 refreshes tit2 to player 1's current path; Menu2 is matched with tit1.
    w.Menu1Popup();
    EXPECT_EQ(w.tit2->text(), file("red.zki"));

    // A failed choice changes neither the list nor the path, for either player.
    for (QLabel *preview : {w.prev1, w.prev2}) {
        for (const char *name : {"bad.zki", "nobody.zki", "missing.zki"}) {
            SCOPED_TRACE(name);
            const QString tip = preview->toolTip();
            const ImageList &list = preview == w.prev1 ? state.pllist1 : state.pllist2;
            // Keeping the old body pointer shows that a failed choice does not replace the loaded
            // list.
            const ImagePtr body = list.find("telo0");
            answers.messages.clear();
            answers.answers = {file(name)};
            // A file that is not a collection, one without a body and a missing one all give the
            // same message and leave the path and the list unchanged.
            w.prev1Click(preview);
            EXPECT_EQ(answers.messages, QStringList{"Nastala vnútorná chyba pri čítaní súboru"});
            EXPECT_EQ(preview->toolTip(), tip);
            EXPECT_EQ(list.find("telo0"), body);
        }
    }
    w.Menu2Popup();
    EXPECT_EQ(w.tit1->text(), file("green.zki"));

    // Cancelling changes nothing and says nothing.
    answers.messages.clear();
    w.prev1Click(w.prev2);
    EXPECT_TRUE(answers.messages.isEmpty());

    // The menu's default item chooses for its own player.
    answers.answers = {file("red.zki")};
    // Triggering Vybrakolekciu1 changes prev2, the collection of the second player.
    w.Vybrakolekciu1->trigger();
    EXPECT_EQ(w.prev2->toolTip(), file("red.zki"));
}

TEST_F(SettingsWindowTest, ReloadPicksUpChangesAndReportsFailures)
{
    Tmain &w = start();
    writePlayerImages(file("blue.zki"), Qt::yellow, 50, 10);
    // Reload reads the same path again, so the new 50×10 yellow body replaces the old one.
    w.Obnovi1->trigger();
    EXPECT_EQ(w.prev1->pixmap().size(), QSize(50, 10));
    EXPECT_EQ(state.pllist1.find("telo0")->source().pixelColor(0, 0), QColor(Qt::yellow));

    // When the file is gone, reload reports one error and keeps both the old pictures and the
    // path.
    QFile::remove(file("green.zki"));
    w.Obnovi2->trigger();
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_EQ(state.pllist2.count(), 1); // the old pictures stay
    EXPECT_EQ(w.prev2->toolTip(), file("green.zki"));
}

TEST_F(SettingsWindowTest, ChoosingSoundCollections)
{
    Tmain &w = start();
    writeSounds(file("other.zks"), "boom");
    answers.answers = {file("other.zks")};
    // Choosing for player 2 loads that player's sound list only; player 1 keeps "shot".
    w.sndbt2->click();
    EXPECT_EQ(answers.asked.back().title, "Otvoriť ZK sound collection");
    EXPECT_EQ(w.sndbt2->toolTip(), file("other.zks"));
    EXPECT_TRUE(state.WaveList2.tryFind("boom"));
    EXPECT_TRUE(state.WaveList1.tryFind("shot"));

    // A sound file that cannot be read reports an error and leaves the path and the old list as
    // they were.
    writeBytes(file("bad.zks"), "junk");
    answers.answers = {file("bad.zks")};
    w.sndbt1->click();
    EXPECT_EQ(answers.errors.size(), 1);
    EXPECT_EQ(w.sndbt1->toolTip(), file("sound.zks"));
    EXPECT_TRUE(state.WaveList1.tryFind("shot"));

    // Sound off disables the buttons but keeps the collections and their paths.
    w.snd->click();
    EXPECT_FALSE(w.sndbt1->isEnabled());
    EXPECT_FALSE(w.sndbt2->isEnabled());
    EXPECT_EQ(state.WaveList2.count(), 1);
    EXPECT_EQ(w.currentSettings().players[1].sound, file("other.zks"));
}

TEST_F(SettingsWindowTest, EditorGetsTheCollectionAsOneArgument)
{
    const QString out = file("args.txt");
    // A shell script stands in for the editor; it writes each argument it receives followed by
    // "|", so a path containing a space must come out as one entry with one bar.
    writeBytes(file("pictorix.exe"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > "
                                     "\"$(dirname \"$0\")/args.txt\"\n");
    QFile::setPermissions(file("pictorix.exe"), QFile::ReadOwner | QFile::ExeOwner);
    const QString spaced = file("with space.zki");
    writePlayerImages(spaced, Qt::red);
    Tmain &w = start();
    answers.answers = {spaced};
    w.prev1Click(w.prev1);
    w.Editovaaktulnu2->trigger();
    // The editor runs on its own; wait for what it wrote.
    for (int i = 0; i < 100 && QFile(out).size() == 0; ++i)
        QTest::qWait(50);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), spaced + "|");

    QFile::remove(file("pictorix.exe"));
    // With the editor removed, triggering the edit action shows no error and no message.
    w.Editovaaktulnu1->trigger(); // missing: nothing shown
    EXPECT_TRUE(answers.errors.isEmpty());
    EXPECT_TRUE(answers.messages.isEmpty());
}

TEST(Loadform, SplashAndLabels)
{
    Tloadform f;
    // The splash form is frameless and 297×89 in size, with the caption line in its bottom 17
    // pixels.
    EXPECT_EQ(f.size(), QSize(297, 89));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.version->text(), "3.7.4. be");
    EXPECT_EQ(f.capt->text(), "");
    EXPECT_EQ(f.capt->geometry(), QRect(0, 72, 297, 17));
    const QImage splash = splashPicture().toImage();
    EXPECT_EQ(splash.size(), QSize(296, 63));
    // The splash picture has a transparent corner and opaque pixels at its center.
    EXPECT_EQ(qAlpha(splash.pixel(0, 0)), 0);      // transparent corner
    EXPECT_EQ(qAlpha(splash.pixel(148, 31)), 255); // something drawn
    // showText sets the caption and shows the form.
    f.showText("Ukaladám nastavenia...");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.capt->text(), "Ukaladám nastavenia...");
}
