#pragma once

#include "editor/model/arena.h"
#include "editor/model/arenaview.h"
#include "platform/ui/dialogs.h"

#include <QElapsedTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QTimer;
class SurfaceView;
class TMain;
struct EnvHeader;

// The editor's display: a borderless window over the whole primary screen showing the arena
// being built, with the operations that the panel and the mouse invoke on it. It reads and
// writes the panel's controls by their names.
class TDisplay : public QWidget
{
    Q_OBJECT
public:
    // Frames are drawn at most this often, and only after something changed.
    static constexpr int frameInterval = 16; // ms

    TDisplay(TMain &panel, const QString &programDir, QWidget *parent = nullptr);
    ~TDisplay() override;

    Arena arena; // the sprite world Engine, imglist and Wave
    ArenaView view;
    SurfaceView *output;
    QTimer *timer;
    FileDialog SaveDialog, OpenDialog;
    bool mouseHeld = false; // between a mouse-down on output and the next mouse-up

    // Operations.
    void FormCreate();
    void outputMouseDown(QPoint pos); // pos in view pixels
    void outputMouseMove(QPoint pos);
    void outputMouseUp();
    void createsprite();
    void deletesprite();
    void selnon();
    void changeset();
    void changeimg();
    void changewav();
    void changebck();
    ImagePtr changeprev(const QString &name) const;
    void timerTimer();
    void save();
    void load();

    // The header as the panel shows it, as save writes it.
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
    // Asks for a frame: drawn once the interval since the last one has passed.
    void requestFrame();
    void setButtons(bool create, bool remove, bool none);
    // Replaces a list's items and keeps its text; no handler runs.
    static void setItems(QComboBox *box, const QStringList &items);

    TMain &panel_;
    ArenaRenderer renderer_;
    QElapsedTimer sinceFrame_;
    int framesDrawn_ = 0;
};
