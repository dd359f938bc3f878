/*
 * The display window renders the arena onto the engine's surface, which a SurfaceView shows. It
 * turns mouse input on that view into selection, the creation corner and drags, and turns panel
 * actions into undo commands pushed on arena.history. Drawing is throttled: requestFrame and
 * requestPart collect what needs painting, and a single-shot timer draws at most one frame per
 * frameInterval. HistoryStep groups every push made during its lifetime into one undo step.
 * Collection and background changes load first, then open such a step that records the header
 * commit together with the before and after values.
 */
#include "editor/ui/tdisplay.h"

#include "editor/model/commands.h"
#include "editor/ui/tmain.h"
#include "editor/ui/tproblems.h"
#include "environment/envfile.h"
#include "platform/core/ini.h"
#include "platform/ui/surfaceview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <vector>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

using editor::Tstaticsprite;

// beginMacro and endMacro must pair. Tying them to a scope closes the macro on every exit,
// including an exception.
HistoryStep::HistoryStep(QUndoStack &history, const QString &text) : history_(history)
{
    history_.beginMacro(text);
}

HistoryStep::~HistoryStep()
{
    history_.endMacro();
}

TDisplay::TDisplay(TMain &panel, const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), panel_(panel), programDir_(programDir)
{
    setObjectName(QStringLiteral("Display"));
    setWindowTitle(TMain::applicationTitle);
    output = new SurfaceView(this);
    output->setObjectName(QStringLiteral("output"));
    output->setCursor(Qt::CrossCursor);
    // The view holds a pointer to the surface, so resizeEvent sets it again after the surface
    // changes size.
    output->setFrame(&arena.Engine.surface());
    output->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    // The timer is single shot: it runs again only when requestPart restarts it, so an idle
    // display draws nothing.
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &TDisplay::timerTimer);
    // Any arena change asks for a whole frame.
    connect(&arena, &Arena::changed, this, &TDisplay::requestFrame);

    SaveDialog = {QStringLiteral("SaveDialog"),
                  QStringLiteral("Uložiť prostredie"),
                  QStringLiteral("Enviroment|*.env"),
                  QStringLiteral("*.env"),
                  QString(),
                  QString(),
                  true};
    OpenDialog = {QStringLiteral("OpenDialog"),
                  QStringLiteral("Otvoriť prostredie"),
                  QStringLiteral("Enviroment|*.env"),
                  QStringLiteral("*.env"),
                  QString(),
                  QString(),
                  false};
    problems = new TProblems(this);
    connect(problems, &TProblems::objectChosen, this, [this](int index) {
        // The bound check drops indices that no longer exist, for example after an object was
        // deleted since the list was made.
        if (index >= 0 && index < int(arena.objects().size()))
            selectObject(arena.objects()[index]);
    });
    launch = [this](const QString &program, const QStringList &arguments, const QString &folder) {
        return startGame(program, arguments, folder);
    };

    // Maximised rather than full screen: window managers keep a full-screen window above every
    // other while it is active, and the panel must stay on top of the display.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    setWindowState(Qt::WindowMaximized);
    FormCreate();
}

TDisplay::~TDisplay()
{
    // This clears the panel's pointer, so the panel never uses a destroyed display.
    if (panel_.display == this)
        panel_.display = nullptr;
    // A game still open outlives the editor, as one started on its own would: its handle is
    // kept to the end of the program, since destroying it would end the game.
    if (game_ && game_->state() != QProcess::NotRunning) {
        static auto *const gamesLeftOpen = new std::vector<QProcess *>;
        // Detaching from the parent keeps Qt's child deletion of this widget from destroying the
        // process object.
        game_->setParent(nullptr);
        gamesLeftOpen->push_back(game_);
    }
}

void TDisplay::FormCreate()
{
    SaveDialog.initialDir = programDir_;
    OpenDialog.initialDir = programDir_;
}

void TDisplay::showPicture(QLabel *box, const ImagePtr &picture)
{
    if (!picture) {
        box->clear();
        return;
    }
    // Only the picture's first pattern is shown. It is scaled down to fit the box, but never
    // scaled up.
    QImage image = picture->picture().copy(picture->patternRect(0));
    if (image.width() > box->width() || image.height() > box->height())
        image = image.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box->setPixmap(QPixmap::fromImage(image));
}

void TDisplay::setItems(QComboBox *box, const QStringList &items)
{
    // Signals are blocked so that rebuilding the list does not fire the change handlers. Setting
    // index -1 and then the saved text keeps what was typed instead of selecting the first item.
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// Existing items keep their order, and names not already present, ignoring case, are appended. For
// example, items [A, b] with names [B, c] give [A, b, c].
QStringList TDisplay::withNames(const QComboBox *box, const QStringList &names)
{
    QStringList all;
    for (int i = 0; i < box->count(); ++i)
        all << box->itemText(i);
    for (const QString &name : names)
        if (!all.contains(name, Qt::CaseInsensitive))
            all << name;
    return all;
}

void TDisplay::setButtons(bool create, bool remove, bool none)
{
    panel_.Button1->setEnabled(create);
    panel_.Button2->setEnabled(remove);
    panel_.Button4->setEnabled(none);
}

// A null object clears the selection and leaves only creation enabled.
void TDisplay::selectObject(Tstaticsprite *o)
{
    arena.select(o);
    if (!o) {
        setButtons(true, false, false);
        return;
    }
    panel_.showValues(arena.panelValues(*o));
    showPicture(panel_.sprimg, o->image);
    setButtons(false, true, true);
}

void TDisplay::outputMouseDown(QPoint pos)
{
    mouseHeld = true;
    // Every press deselects first. A hit selects the topmost object and remembers its state for
    // the drag, while a miss only moves the panel's X and Y to the snapped corner.
    arena.select(nullptr);
    const QPoint at = view.toWorld(pos);
    if (Tstaticsprite *o = arena.topmostAt(at)) {
        selectObject(o);
        dragged_ = o->id;
        dragStart_ = arena.stateOf(*o);
        return;
    }
    const QPoint corner = snapped(at, false);
    const TMain::Filling filling(panel_);
    panel_.Xspin->setValue(corner.x());
    panel_.Yspin->setValue(corner.y());
    setButtons(true, false, false);
}

void TDisplay::outputMouseMove(QPoint pos)
{
    Tstaticsprite *o = arena.selected();
    if (!mouseHeld || !o)
        return;
    const QPoint corner = snapped(Arena::dragged(*o, view.toWorld(pos)), true);
    // Only where the object was and where it is now needs drawing again.
    const QRect was = ArenaRenderer::viewBounds(*o, view);
    // The position changes directly, with no command; the whole drag is recorded once, on release.
    o->setPosition(corner.x(), corner.y());
    requestPart(was.united(ArenaRenderer::viewBounds(*o, view)));
    const TMain::Filling filling(panel_);
    panel_.Xspin->setValue(corner.x());
    panel_.Yspin->setValue(corner.y());
}

void TDisplay::outputMouseUp()
{
    mouseHeld = false;
    // The whole drag, from the press to the release, is one step of the history.
    if (dragStart_) {
        if (Tstaticsprite *o = arena.find(dragged_)) {
            const ObjectState now = arena.stateOf(*o);
            if (now != *dragStart_)
                arena.history.push(
                    new ChangeObject(arena, dragged_, *dragStart_, now, QStringLiteral("Posun")));
        }
    }
    dragStart_.reset();
    dragged_ = 0;
}

void TDisplay::createsprite()
{
    // Index -1 lets the arena choose the place; InsertObject then reads back the real index.
    arena.history.push(
        new InsertObject(arena, arena.created(panel_.values()), -1, QStringLiteral("Nový objekt")));
}

void TDisplay::deletesprite()
{
    setButtons(true, false, true);
    if (Tstaticsprite *o = arena.selected())
        arena.history.push(new RemoveObject(arena, o->id, QStringLiteral("Zmazanie")));
}

void TDisplay::selnon()
{
    setButtons(true, false, false);
    arena.select(nullptr);
}

// This applies the panel to the selected object. The key lets edits from one field merge into one
// step.
void TDisplay::changeset(int mergeKey)
{
    Tstaticsprite *o = arena.selected();
    if (!o)
        return;
    const ObjectState before = arena.stateOf(*o);
    // What was applied before a failure stays applied, and is a step of the history too.
    struct Record
    {
        TDisplay &display;
        Tstaticsprite &object;
        const ObjectState &before;
        int key;
        ~Record()
        {
            const ObjectState after = display.arena.stateOf(object);
            if (after != before)
                display.arena.history.push(new ChangeObject(display.arena, object.id, before, after,
                                                            QStringLiteral("Zmena"), key));
        }
    } record{*this, *o, before, mergeKey};
    arena.changeset(*o, panel_.values());
}

void TDisplay::changeimg()
{
    // The name as typed is kept (and saved) whether or not its collection can be read.
    struct Commit
    {
        TMain &panel;
        ~Commit() { panel.commitHeader(); }
    } commit{panel_};
    const std::vector<ImagePtr> before = arena.images();
    // Loading happens before the step opens, so a load that throws leaves no history step.
    arena.loadImages(panel_.Iedit->text());
    const HistoryStep step(arena.history, QStringLiteral("Kolekcia obrázkov"));
    panel_.commitHeader();
    // The header commit and the new list share one undo step. The first redo sets the already
    // loaded list again, which changes nothing.
    arena.history.push(new ChangeImages(arena, before, arena.images()));
    const QStringList names = arena.imageNames();
    const QStringList all = withNames(panel_.list, names);
    setItems(panel_.list, all);
    // Only Piclist is sorted; the other boxes keep the collection's order.
    QStringList sorted = all;
    sorted.sort(Qt::CaseInsensitive);
    setItems(panel_.Piclist, sorted);
    setItems(panel_.Bedit, all);
    setItems(panel_.Gedit, all);
    // The second picture is shown, or the only one; an empty collection leaves the texts.
    if (names.isEmpty())
        return;
    // For example, with names [a, b, c] the panel shows b, and with [a] it shows a.
    const QString shown = names.size() > 1 ? names[1] : names[0];
    // The selected object keeps its own picture where the new collection holds it, so that
    // applying the panel to it changes nothing.
    QString picture = shown;
    // This is a name lookup in imglist; if the new collection lacks the picture, `shown` is used.
    if (const Tstaticsprite *o = arena.selected(); o && o->image)
        if (const ImagePtr own = arena.imglist.tryFind(o->image->name()))
            picture = own->name();
    {
        const TMain::Filling filling(panel_);
        panel_.list->setEditText(shown);
        panel_.Piclist->setEditText(picture);
    }
    panel_.PiclistChange();
    panel_.listChange();
}

void TDisplay::changewav()
{
    struct Commit
    {
        TMain &panel;
        ~Commit() { panel.commitHeader(); }
    } commit{panel_};
    const std::vector<WavePtr> before = arena.sounds();
    // This loads the sounds, then records them under one step exactly as changeimg does.
    arena.loadSounds(panel_.Sedit->text());
    const HistoryStep step(arena.history, QStringLiteral("Kolekcia zvukov"));
    panel_.commitHeader();
    arena.history.push(new ChangeSounds(arena, before, arena.sounds()));
    const QStringList all = withNames(panel_.Ohedit, arena.soundNames());
    setItems(panel_.Ohedit, all);
    setItems(panel_.Obedit, all);
}

void TDisplay::changebck()
{
    struct Commit
    {
        TMain &panel;
        ~Commit() { panel.commitHeader(); }
    } commit{panel_};
    const ImagePtr picture = arena.imglist.find(panel_.Bedit->currentText());
    // Choosing the current picture again makes no step, but only while a background exists.
    if (picture == arena.backgroundPicture() && arena.background())
        return;
    const HistoryStep step(arena.history, QStringLiteral("Pozadie"));
    panel_.commitHeader();
    arena.history.push(new ChangeBackground(arena, arena.backgroundPicture(), picture));
}

ImagePtr TDisplay::changeprev(const QString &name) const
{
    return arena.imglist.find(name);
}

void TDisplay::requestFrame()
{
    // A whole-frame request overrides the collected dirty rectangle until the next draw.
    wholeFrame_ = true;
    requestPart(QRect());
}

void TDisplay::requestPart(const QRect &part)
{
    // Requests made while the timer runs only widen the rectangle; uniting an empty QRect adds
    // nothing.
    dirty_ |= part;
    if (timer->isActive())
        return;
    // Before the first frame, no time has passed, so the timer fires at once. With an interval of
    // 16 and 5 elapsed, it waits 11; anything past the interval gives 0.
    const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : frameInterval;
    timer->start(int(std::max<qint64>(0, frameInterval - since)));
}

void TDisplay::timerTimer()
{
    // Purging happens before drawing, so removed sprites are not painted.
    arena.Engine.purge();
    QImage &surface = arena.Engine.surface();
    QRect part = wholeFrame_ ? surface.rect() : dirty_;
    // Away from the plain view, a corner says how the arena is shown; drawn again with any
    // part that meets it.
    QString text;
    QRect label;
    if (!view.isPlain() || view.grid > 0) {
        // A zoom of 1.5 reads "150 %". The box sits 8 pixels from the top-right corner.
        text = QStringLiteral("%1 %").arg(qRound(view.zoom * 100));
        if (view.grid > 0)
            text += QStringLiteral(" · mriežka %1 px").arg(view.grid);
        const QRect box = QFontMetrics(font()).boundingRect(text).adjusted(-6, -3, 6, 3);
        label = QRect(surface.width() - box.width() - 8, 8, box.width(), box.height());
        // The label is drawn only when the drawn part meets it, and then the part grows to cover
        // it.
        if (label.intersects(part))
            part |= label;
        else
            label = QRect();
    }
    renderer_.render(arena, surface, view, part);
    if (!label.isEmpty()) {
        QPainter p(&surface);
        p.setFont(font());
        p.fillRect(label, QColor(0, 0, 0, 150));
        p.setPen(Qt::white);
        p.drawText(label, Qt::AlignCenter, text);
    }
    // A whole frame is presented, while a part only repaints that rectangle.
    if (wholeFrame_)
        output->present();
    else
        output->repaint(part);
    wholeFrame_ = false;
    dirty_ = QRect();
    // Restarting the clock here lets requestPart space the next frame from the end of this one.
    sinceFrame_.start();
    ++framesDrawn_;
}

EnvHeader TDisplay::header() const
{
    // The panel's fields are committed before the arena's header is read.
    panel_.commitHeader();
    return arena.header();
}

void TDisplay::save()
{
    // The dialogs belong to the display but open over the panel, which stays on top of it.
    panel_.commitHeader();
    // The dialog suggests the arena's own file.
    if (!currentFile.isEmpty())
        SaveDialog.fileName = currentFile;
    // A cancelled dialog writes nothing.
    if (!executeDialog(&panel_, SaveDialog))
        return;
    writeAndCheck(SaveDialog.fileName);
}

bool TDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == output) {
        // viewEvent gets the first chance at every event of the view, and what it takes never
        // reaches the mouse handlers.
        if (viewEvent(event))
            return true;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // A double click is handled as a plain press.
        case QEvent::MouseButtonDblClick:
            outputMouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseMove:
            outputMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            outputMouseUp();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDisplay::resizeEvent(QResizeEvent *)
{
    output->setGeometry(rect());
    // The surface follows the widget's size, and the view gets its pointer again because the
    // resized surface replaces the old one.
    arena.Engine.setSurfaceSize(size());
    output->setFrame(&arena.Engine.surface());
    requestFrame();
}

void TDisplay::closeEvent(QCloseEvent *event)
{
    // A refusal keeps the window open and emits no closed().
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
