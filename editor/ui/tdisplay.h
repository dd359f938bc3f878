#pragma once

#include "editor/model/arena.h"
#include "editor/model/arenaview.h"
#include "platform/ui/dialogs.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QProcess;
class QTimer;
class SurfaceView;
class TMain;
class TProblems;
struct EnvHeader;

// The editor's display: a borderless window over the whole primary screen showing the arena
// being built, with the operations that the panel and the mouse invoke on it. It reads and
// writes the panel's controls by their names. Every change of the arena goes onto the arena's
// history, so that it can be undone (tdisplay_edit.cpp); files, the check and play-testing are
// in tdisplay_file.cpp.
class TDisplay : public QWidget
{
    Q_OBJECT
public:
    // Frames are drawn at most this often, and only after something changed.
    static constexpr int frameInterval = 16; // ms
    static constexpr int gridSizes[] = {8, 16, 32};

    TDisplay(TMain &panel, const QString &programDir, QWidget *parent = nullptr);
    ~TDisplay() override;

    Arena arena; // the sprite world Engine, imglist and Wave, and the history
    ArenaView view;
    SurfaceView *output;
    QTimer *timer;
    FileDialog SaveDialog, OpenDialog;
    bool mouseHeld = false; // between a mouse-down on output and the next mouse-up
    TProblems *problems;    // the arena check's list

    // Operations.
    void FormCreate();
    void outputMouseDown(QPoint pos); // pos in view pixels
    void outputMouseMove(QPoint pos);
    void outputMouseUp();
    void createsprite();
    void deletesprite();
    void selnon();
    // mergeKey: consecutive changes through one field of the panel make one step of the history.
    void changeset(int mergeKey = -1);
    void changeimg();
    void changewav();
    void changebck();
    ImagePtr changeprev(const QString &name) const;
    void timerTimer();
    void save();
    void load();
    // What "Načítaj..." does once its dialog chose the file (the command line's arena too).
    void loadFile(const QString &path);

    // Editing beyond the panel's buttons (tdisplay_edit.cpp).
    void undo();
    void redo();
    void moveSelected(int dx, int dy); // arrow keys: one step of the history
    void duplicateSelected();          // 16 pixels down and right, with its function; selected
    // Selects an object as a click on it does (the panel shows it); null ends the selection.
    void selectObject(editor::Tstaticsprite *object);
    // The snapping grid: 0 = off; else one of gridSizes.
    int grid() const { return view.grid; }
    void setGrid(int size);
    void toggleGrid();
    void cycleGrid(); // 8 -> 16 -> 32 -> 8, switching it on
    void toggleReach();
    void resetView();
    // A key pressed in either window while no text is being edited there. Returns whether it
    // was one of the editor's shortcuts. `typing`: a text field or cell of the panel is being
    // edited, so only the keys that work everywhere (F5, F7, Ctrl+S) act.
    bool shortcut(const QKeyEvent &key, bool typing);
    // Whether the Space key is held (Space and the left button pan).
    void setSpaceHeld(bool held) { spaceHeld_ = held; }

    // Files, the check and play-testing (tdisplay_file.cpp).
    //
    // The file Ctrl+S and F5 save to: the last one saved, or loaded into an empty editor.
    QString currentFile;
    // Ctrl+S: without a dialog once the arena has a file. Whether the arena was written.
    bool saveCurrent();
    void checkArena(); // F7: the problems of the arena in its list window
    void playTest();   // F5: save, then start the game with this arena chosen
    // Before the program closes: with unsaved changes asks "Uložiť zmeny?"; false keeps it open.
    bool confirmClose();
    // Starts a program (tests replace it): program, arguments, working folder. Whether it
    // started. By default startGame.
    std::function<bool(const QString &, const QStringList &, const QString &)> launch;
    // Starts the game as this editor's own process, after closing the one it started before if
    // that still runs.
    bool startGame(const QString &program, const QStringList &arguments, const QString &folder);

    // The header as save writes it (the panel's fields first committed to the arena).
    EnvHeader header() const;
    // Frames drawn so far (an idle display draws none).
    int framesDrawn() const { return framesDrawn_; }

    // A picture box shows a picture at its own size, or shrunk to fit.
    static void showPicture(QLabel *box, const ImagePtr &picture);

signals:
    // The display has closed: the program ends.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Asks for a frame: drawn once the interval since the last one has passed. A part (view
    // pixels) is all that needs drawing again when only it changed (a dragged object).
    void requestFrame();
    void requestPart(const QRect &part);
    void setButtons(bool create, bool remove, bool none);
    // A list's items followed by those of the names it lacks (names match without regard to
    // case, as every look-up does).
    static QStringList withNames(const QComboBox *box, const QStringList &names);
    // Replaces a list's items and keeps its text; no handler runs.
    static void setItems(QComboBox *box, const QStringList &items);
    // After an undo or redo the panel shows the arena as it now is.
    void afterHistoryMove();
    // The mouse on output beyond the Parts' rules: panning and zooming.
    bool viewEvent(QEvent *event);
    QPoint snapped(QPoint corner, bool nearest) const;
    // Writes the arena to a file, then checks it: the check's window shows what the game would
    // fail on. Throws when the file cannot be written.
    void writeAndCheck(const QString &path);
    void showProblems(bool raise);

    TMain &panel_;
    ArenaRenderer renderer_;
    QElapsedTimer sinceFrame_;
    int framesDrawn_ = 0;
    bool wholeFrame_ = true; // else only dirty_ is drawn again
    QRect dirty_;
    QString programDir_;
    // The dragged object and its state at the mouse-down, recorded as one step at the mouse-up.
    ObjectId dragged_ = 0;
    std::optional<ObjectState> dragStart_;
    bool panning_ = false;
    QPoint panFrom_, panOrigin_;
    bool spaceHeld_ = false;
    bool closeConfirmed_ = false;
    QProcess *game_ = nullptr; // the game F5 started last
};

// Groups the commands of one operation into one step of the history.
class HistoryStep
{
public:
    HistoryStep(QUndoStack &history, const QString &text);
    ~HistoryStep();
    HistoryStep(const HistoryStep &) = delete;
    HistoryStep &operator=(const HistoryStep &) = delete;

private:
    QUndoStack &history_;
};
