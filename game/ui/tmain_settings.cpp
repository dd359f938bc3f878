// The settings window's start-up and close: reading and writing zarkul.ini.
#include "game/ui/tmain.h"

#include "game/rules/gamestate.h"
#include "game/ui/tloadform.h"
#include "game/ui/tskiledit.h"
#include "platform/core/ini.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

void Tmain::FormCreate()
{
    open.initialDir = folders_.defaults;
    Open1.initialDir = folders_.defaults;
    Openwav.initialDir = folders_.defaults;
    state_.defaultStats = Tstats{100, 100, 0, 1.0};
    skiledit1->name->setText(QStringLiteral("Hráč 1"));
    skiledit2->name->setText(QStringLiteral("Hráč 2"));
    state_.timeDivisor = 1;

    // A collection that cannot be opened stops the start-up here; the window still opens with
    // what was applied so far.
    const bool loaded = guarded([this] { loadSettingsFile(); });
    // The arena from the settings file is kept before a per-run arena replaces Open1.fileName.
    // currentSettings writes savedArena_ back while arenaForThisRun_ is set, so an arena meant for
    // one run never reaches the file.
    savedArena_ = Open1.fileName;
    if (!arenaForThisRun_.isEmpty())
        Open1.fileName = arenaForThisRun_;
    // After a failed load, only a per-run arena is shown. chooseEnvironment falls back to the
    // default description when that file cannot be read either.
    if (!loaded) {
        if (!arenaForThisRun_.isEmpty())
            chooseEnvironment(arenaForThisRun_);
        return;
    }
    // A missing environment file opens the file dialog. After a cancel, the old name is read again
    // and any failure is reported just below.
    if (!QFileInfo(Open1.fileName).isFile())
        Button4Click();
    try {
        showEnvironmentInfo();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Uložené dáta sú neprístupné alebo neexistujú."),
                    QString::fromUtf8(e.what()));
    }
}

// With no settings file, first-run settings from the defaults folder are used. Otherwise the INI
// file is read. In both cases each path goes into its tooltip before the load that may throw, so
// FormClose still writes it back.
void Tmain::loadSettingsFile()
{
    const QString path = settingsPath(folders_.settings);
    if (!QFileInfo::exists(path)) {
        const Settings s = firstRunSettings(folders_.defaults);
        sndbt1->setToolTip(s.players[0].sound);
        sndbt2->setToolTip(s.players[1].sound);
        Open1.fileName = s.env;
        state_.WaveList1.loadFromFile(s.players[0].sound);
        state_.WaveList2.loadFromFile(s.players[1].sound);
        keepImagePaths(s);
        loadPreviewAtStartup(0, s.players[0].image);
        loadPreviewAtStartup(1, s.players[1].image);
        for (int i = 0; i < 2; ++i) {
            QComboBox *lists[3] = {i == 0 ? zbran11 : zbran21, i == 0 ? zbran12 : zbran22,
                                   i == 0 ? zbran13 : zbran23};
            for (int w = 0; w < 3; ++w)
                selectWeapon(lists[w], s.players[i].weapons[w]);
        }
        skiClick();
        sndClick();
        skiledit1->setSkills(s.players[0].skills);
        skiledit2->setSkills(s.players[1].skills);
        // A first run starts both players as persons.
        setComputer(0, Strength::person);
        setComputer(1, Strength::person);
        return;
    }

    const Settings s = readSettings(IniFile(path));
    applyPlayerControls(0, s.players[0]);
    applyPlayerControls(1, s.players[1]);
    applyOptions(s.options);
    // sndClick comes after applyOptions, so the two sound buttons follow the checkbox state just
    // read.
    skiClick();
    sndClick();
    Open1.fileName = s.env;
    sndbt1->setToolTip(s.players[0].sound);
    sndbt2->setToolTip(s.players[1].sound);
    keepImagePaths(s);
    loadPreviewAtStartup(0, s.players[0].image);
    loadPreviewAtStartup(1, s.players[1].image);
    state_.WaveList1.loadFromFile(s.players[0].sound);
    state_.WaveList2.loadFromFile(s.players[1].sound);
}

// Setting person first makes the name field editable for the saved name. The later setComputer
// then stores that name in personName_, because the player is still a person at that point.
void Tmain::applyPlayerControls(int player, const PlayerSettings &p)
{
    // The person's name first: the computer's strength, if any, shows over it.
    setComputer(player, Strength::person);
    (player == 0 ? meno1 : meno2)->setText(p.name);
    QComboBox *lists[3] = {player == 0 ? zbran11 : zbran21, player == 0 ? zbran12 : zbran22,
                           player == 0 ? zbran13 : zbran23};
    for (int w = 0; w < 3; ++w)
        selectWeapon(lists[w], p.weapons[w]);
    (player == 0 ? skiledit1 : skiledit2)->setSkills(p.skills);
    setComputer(player, strength::fromNumber(p.computer));
}

// optionBoxes_[i] must match optionTable[i]. Each table entry holds a pointer to a bool member of
// Options, and currentSettings uses the same pairing in reverse.
void Tmain::applyOptions(const Options &o)
{
    for (std::size_t i = 0; i < optionTable.size(); ++i)
        optionBoxes_[i]->setChecked(o.*optionTable[i].field);
}

// findText gives -1 when nothing matches, and index -1 clears the selection. MatchFixedString
// without MatchCaseSensitive compares without regard to case.
void Tmain::selectWeapon(QComboBox *list, const QString &text)
{
    // A text that is no entry (a hidden weapon typed earlier) leaves the list without selection.
    list->setCurrentIndex(list->findText(text, Qt::MatchFixedString));
}

// Builds the inverse of what applyPlayerControls and applyOptions set. While a computer plays, the
// name field shows the strength's name, so the person's saved name is taken instead.
Settings Tmain::currentSettings() const
{
    Settings s;
    const QLineEdit *names[2] = {meno1, meno2};
    const QComboBox *lists[2][3] = {{zbran11, zbran12, zbran13}, {zbran21, zbran22, zbran23}};
    const Tskiledit *frames[2] = {skiledit1, skiledit2};
    for (int i = 0; i < 2; ++i) {
        PlayerSettings &p = s.players[i];
        p.name = computer_[i] == Strength::person ? names[i]->text() : personName_[i];
        p.computer = int(computer_[i]);
        for (int w = 0; w < 3; ++w)
            p.weapons[w] = lists[i][w]->currentText();
        // The preview's tooltip holds the path of the collection last loaded or kept, and that
        // path is what gets saved.
        p.image = preview(i)->toolTip();
        p.sound = (i == 0 ? sndbt1 : sndbt2)->toolTip();
        p.skills = frames[i]->skills();
    }
    for (std::size_t i = 0; i < optionTable.size(); ++i)
        s.options.*optionTable[i].field = optionBoxes_[i]->isChecked();
    s.env = arenaForThisRun_.isEmpty() ? Open1.fileName : savedArena_;
    return s;
}

void Tmain::FormClose()
{
    // The progress window goes away even when a write fails, so the program can still end.
    struct HideAtEnd
    {
        Tloadform *form;
        ~HideAtEnd()
        {
            if (form)
                form->hide();
        }
    } hideAtEnd{loadform};
    if (loadform)
        loadform->showText(QStringLiteral("Ukaladám nastavenia..."));
    // The settings are written before the match ends, while the widgets still hold their values.
    saveSettings(settingsPath(folders_.settings), currentSettings());
    if (loadform)
        loadform->showText(QStringLiteral("Prosím čakajte..."));
    endMatch();
}
