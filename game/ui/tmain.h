#pragma once

#include "game/rules/ai/strength.h"
#include "game/rules/settingsfile.h"
#include "platform/core/keyboard.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

struct GameState;
class ImageList;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Tloadform;
class GameTimer;
class MatchHost;
class MatchSession;
class StepWatcher;
class MatchView;
class ReplayRecorder;
class Tskiledit;

// The game's main window. Between matches it is the fixed-size settings window: names, weapons,
// collections, skills, options and the environment of the two players.
class Tmain : public QWidget
{
    Q_OBJECT
public:
    // The application title; the desktop caption is built from it.
    static const QString applicationTitle;
    // Height of the caption and borders that the form heights 469 and 260 include.
    static constexpr int nonClientHeight = 28;

    // Builds the controls and runs the start-up sequence. programDir ends with a separator.
    // An arenaForThisRun (the editor's play-testing) is chosen in place of the saved arena, and
    // the settings file keeps the saved one unless the user picks another in the dialog.
    Tmain(GameState &state, const QString &programDir, const QString &arenaForThisRun = {},
          QWidget *parent = nullptr);
    // The same with the settings, default files and replays where the folders say.
    Tmain(GameState &state, const ProgramFolders &folders, const QString &arenaForThisRun = {},
          QWidget *parent = nullptr);
    ~Tmain() override;

    GameState &state() { return state_; }
    const QString &programDir() const { return folders_.program; }
    // The progress window, made after this one; the close sequence shows its texts in it.
    void setLoadform(Tloadform *form) { loadform = form; }
    // The window height as the form describes it, caption and borders included.
    int formHeight() const { return height() + nonClientHeight; }

    // What the controls show, as the settings file keeps it.
    Settings currentSettings() const;

    // Handlers.
    void FormCreate();
    void FormClose();
    void skiClick();
    void sndClick();
    void crtMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void Button1Click(); // Štart
    void Button2Click(); // Zavrieť
    void Button4Click(); // Otvor prostredie
    // The arena as if chosen in the environment dialog: its information shows, and "Štart"
    // plays it.
    void chooseEnvironment(const QString &path);
    void prev1Click(QLabel *sender);
    void sndbt1Click(QToolButton *sender);
    void Menu1Popup();
    void Menu2Popup();
    void Editovaaktulnu2Click();
    void Editovaaktulnu1Click();
    void Obnovi1Click();
    void Obnovi2Click();
    void endMatch();
    // Choosing a strength under "Ovláda počítač" (tmain_computer.cpp): the computer steers the
    // player at that strength, or stops steering it when it was the strength chosen already.
    void pocitacClick(int player, Strength strength);
    // Who steers a player: its menu items and its name field follow.
    void setComputer(int player, Strength strength);
    Strength computer(int player) const { return computer_[player == 0 ? 0 : 1]; }
    // The match timer's tick (tmain_match.cpp).
    void timerTimer(int lagCount);

    // Controls, under the names the rest of the game uses.
    QGroupBox *setup;
    QLineEdit *meno1, *meno2;
    QLabel *prev1, *prev2;
    QToolButton *sndbt1, *sndbt2;
    QComboBox *zbran11, *zbran12, *zbran13, *zbran21, *zbran22, *zbran23;
    QFrame *ciara;
    QGroupBox *Envgroup;
    QLabel *prsname;
    QPlainTextEdit *prsadd;
    QPushButton *Button4, *Button1, *Button2;
    QLabel *crt;
    QGroupBox *sysgroup;
    // The thirteen options, built from optionTable, each under its own name.
    QCheckBox *dor, *ski, *plc, *fly, *krv, *exl, *bul, *cur, *dcr, *nam, *hlt, *fps, *snd;
    QGroupBox *moz;
    Tskiledit *skiledit1, *skiledit2;
    QFrame *Bevel1;
    QMenu *Menu1, *Menu2;
    QAction *tit2, *Vybrakolekciu2, *Editovaaktulnu2, *Obnovi1;
    QAction *tit1, *Vybrakolekciu1, *Editovaaktulnu1, *Obnovi2;
    // "Ovláda počítač" of each menu (its checkable item is menuAction()) and its strengths.
    QMenu *pocitac1, *pocitac2;
    QAction *lahky1, *stredny1, *tazky1, *lahky2, *stredny2, *tazky2;
    FileDialog open, Open1, Openwav;
    Tloadform *loadform = nullptr;
    // The drawing surface of a match and its timer, made at the first "Štart".
    MatchView *output = nullptr;
    GameTimer *timer = nullptr;
    // The keys held on the match view, which the players' keyboard readers sample every tick.
    KeyTable keyTable;
    // The settings window's client area before a match, restored after it.
    QRect savedBounds;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPlayers();
    void buildEnvironment();
    void buildOptions();
    void buildSkills();
    void buildMenus();
    QMenu *computerMenu(QMenu *menu, int player, const char *names[4]);
    QComboBox *weaponList(const char *objectName, int left, int top);
    QMenu *previewMenu(const char *menuName, const char *titleName, const char *chooseName,
                       const char *editName, const char *reloadName, QLabel *preview);

    void loadSettingsFile();
    void applyPlayerControls(int player, const PlayerSettings &p);
    void applyOptions(const Options &o);
    // The check box of an option.
    QCheckBox *optionBox(bool Options::*field) const;
    void selectWeapon(QComboBox *list, const QString &text);
    // Loads a player's image collection and shows its "telo0"; the list, the preview and the
    // tooltip change only when both succeed.
    void loadPreview(int player, const QString &path);
    // Start-up's loading of a player's image collection (no all-or-nothing: see the definition).
    void loadPreviewAtStartup(int player, const QString &path);
    void keepImagePaths(const Settings &s);
    void showEnvironmentInfo();
    void startEditor(const QString &collection);

    QLabel *preview(int player) const { return player == 0 ? prev1 : prev2; }
    ImageList &imageList(int player);

    // The window's side of match setup and the loop (tmain_match.cpp); a child object.
    MatchHost *matchHost_ = nullptr;
    void makeMatchParts();
    // Whether a match is running (its timer is on).
    bool matchRunning() const;
    // A wheel step: at once between matches, with the next tick during one.
    void wheel(int step);
    std::vector<std::int8_t> pendingWheel_;
    // Records every match into the replays folder of the user's data (the program folder).
    std::unique_ptr<ReplayRecorder> recorder_;
    void saveRecording();
    // The match being played (from a successful setup until the next one), and its look at the
    // end of the match, which keeps the replay.
    std::unique_ptr<MatchSession> session_;
    std::unique_ptr<StepWatcher> replaySaver_;

    std::array<QCheckBox *, optionTable.size()> optionBoxes_{}; // in optionTable's order

    GameState &state_;
    ProgramFolders folders_;
    QString arenaForThisRun_;
    QString savedArena_; // the settings file's arena, written back while arenaForThisRun_ holds
    // Who steers each player, and the person's name the name field shows again when the
    // computer stops steering.
    Strength computer_[2] = {Strength::person, Strength::person};
    QString personName_[2];
};
