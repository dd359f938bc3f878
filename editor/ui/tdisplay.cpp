#include "editor/ui/tdisplay.h"

#include "editor/ui/tmain.h"
#include "environment/envfile.h"
#include "platform/core/ini.h"
#include "platform/ui/surfaceview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

TDisplay::TDisplay(TMain &panel, const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), panel_(panel)
{
    setObjectName(QStringLiteral("Display"));
    setWindowTitle(TMain::applicationTitle);
    output = new SurfaceView(this);
    output->setObjectName(QStringLiteral("output"));
    output->setCursor(Qt::CrossCursor);
    output->setFrame(&arena.Engine.surface());
    output->installEventFilter(this);

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &TDisplay::timerTimer);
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
    SaveDialog.initialDir = programDir;
    OpenDialog.initialDir = programDir;

    // Maximised rather than full screen: window managers keep a full-screen window above every
    // other while it is active, and the panel must stay on top of the display.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    setWindowState(Qt::WindowMaximized);
    FormCreate();
}

TDisplay::~TDisplay()
{
    if (panel_.display == this)
        panel_.display = nullptr;
}

void TDisplay::FormCreate()
{
    SaveDialog.initialDir = panel_.programDir();
    OpenDialog.initialDir = panel_.programDir();
}

void TDisplay::showPicture(QLabel *box, const ImagePtr &picture)
{
    if (!picture) {
        box->clear();
        return;
    }
    QImage image = picture->picture().copy(picture->patternRect(0));
    if (image.width() > box->width() || image.height() > box->height())
        image = image.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box->setPixmap(QPixmap::fromImage(image));
}

void TDisplay::setItems(QComboBox *box, const QStringList &items)
{
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void TDisplay::setButtons(bool create, bool remove, bool none)
{
    panel_.Button1->setEnabled(create);
    panel_.Button2->setEnabled(remove);
    panel_.Button4->setEnabled(none);
}

void TDisplay::outputMouseDown(QPoint pos)
{
    mouseHeld = true;
    arena.select(nullptr);
    const QPoint at = view.toWorld(pos);
    Tstaticsprite *o = arena.topmostAt(at);
    if (o) {
        arena.select(o);
        panel_.showValues(arena.panelValues(*o));
        showPicture(panel_.sprimg, o->image);
        setButtons(false, true, true);
        return;
    }
    const TMain::Filling filling(panel_);
    panel_.Xspin->setValue(at.x());
    panel_.Yspin->setValue(at.y());
    setButtons(true, false, false);
}

void TDisplay::outputMouseMove(QPoint pos)
{
    Tstaticsprite *o = arena.selected();
    if (!mouseHeld || !o)
        return;
    const QPoint corner = Arena::dragged(*o, view.toWorld(pos));
    o->setPosition(corner.x(), corner.y());
    arena.touch();
    const TMain::Filling filling(panel_);
    panel_.Xspin->setValue(corner.x());
    panel_.Yspin->setValue(corner.y());
}

void TDisplay::outputMouseUp()
{
    mouseHeld = false;
}

void TDisplay::createsprite()
{
    arena.insert(arena.created(panel_.values()));
}

void TDisplay::deletesprite()
{
    setButtons(true, false, true);
    if (Tstaticsprite *o = arena.selected()) {
        arena.select(nullptr);
        arena.remove(o->id);
    }
}

void TDisplay::selnon()
{
    setButtons(true, false, false);
    arena.select(nullptr);
}

void TDisplay::changeset()
{
    if (Tstaticsprite *o = arena.selected())
        arena.changeset(*o, panel_.values());
}

void TDisplay::changeimg()
{
    arena.loadImages(panel_.Iedit->text());
    const QStringList names = arena.imageNames();
    QStringList all;
    for (int i = 0; i < panel_.list->count(); ++i)
        all << panel_.list->itemText(i);
    all << names;
    setItems(panel_.list, all);
    QStringList sorted = all;
    sorted.sort(Qt::CaseInsensitive);
    setItems(panel_.Piclist, sorted);
    setItems(panel_.Bedit, all);
    setItems(panel_.Gedit, all);
    // The second picture is shown, or the only one; an empty collection leaves the texts.
    if (names.isEmpty())
        return;
    const QString shown = names.size() > 1 ? names[1] : names[0];
    {
        const TMain::Filling filling(panel_);
        panel_.list->setEditText(shown);
        panel_.Piclist->setEditText(shown);
    }
    panel_.PiclistChange();
    panel_.listChange();
}

void TDisplay::changewav()
{
    arena.loadSounds(panel_.Sedit->text());
    QStringList all;
    for (int i = 0; i < panel_.Ohedit->count(); ++i)
        all << panel_.Ohedit->itemText(i);
    all << arena.soundNames();
    setItems(panel_.Ohedit, all);
    setItems(panel_.Obedit, all);
}

void TDisplay::changebck()
{
    arena.setBackground(arena.imglist.find(panel_.Bedit->currentText()));
}

ImagePtr TDisplay::changeprev(const QString &name) const
{
    return arena.imglist.find(name);
}

void TDisplay::requestFrame()
{
    if (timer->isActive())
        return;
    const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : frameInterval;
    timer->start(int(std::max<qint64>(0, frameInterval - since)));
}

void TDisplay::timerTimer()
{
    arena.Engine.purge();
    renderer_.render(arena, arena.Engine.surface(), view);
    output->present();
    sinceFrame_.start();
    ++framesDrawn_;
}

EnvHeader TDisplay::header() const
{
    return EnvHeader{panel_.Medit->text(),        panel_.Vedit->text(), panel_.Cedit->text(),
                     panel_.Iedit->text(),        panel_.Sedit->text(), panel_.Bedit->currentText(),
                     notesToValue(panel_.notes())};
}

void TDisplay::save()
{
    // The dialogs belong to the display but open over the panel, which stays on top of it.
    if (!executeDialog(&panel_, SaveDialog))
        return;
    writeEnvironment(SaveDialog.fileName, header(), arena.records());
}

void TDisplay::load()
{
    if (!executeDialog(&panel_, OpenDialog))
        return;
    // Whatever fails from here keeps what was done before it: texts, lists and objects.
    try {
        const IniFile ini(OpenDialog.fileName);
        const EnvHeader toLoad = readEnvHeader(ini, EnvHeader::editorDefaults());
        const EnvHeader shown = readEnvHeader(ini, EnvHeader::editorShownDefaults());
        arena.loadImages(toLoad.source);
        arena.loadSounds(toLoad.sound);
        {
            const TMain::Filling filling(panel_);
            panel_.Medit->setText(shown.name);
            panel_.Vedit->setText(shown.version);
            panel_.Cedit->setText(shown.creator);
            panel_.Iedit->setText(shown.source);
            panel_.Sedit->setText(shown.sound);
            panel_.Addmem->setPlainText(notesFromValue(shown.text).join(QLatin1Char('\n')));
            panel_.Bedit->setEditText(shown.back);
        }
        changeimg();
        changewav();
        arena.setBackground(arena.imglist.find(toLoad.back));
        for (int n = 1;; ++n) {
            const std::optional<EnvObject> object = readEnvObject(ini, n);
            if (!object)
                break;
            arena.insert(arena.loadedState(*object));
        }
    } catch (const std::exception &) {
        showMessage(QStringLiteral("Chyba pri čítaní súboru prostredia."));
    }
}

bool TDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == output) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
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
    arena.Engine.setSurfaceSize(size());
    output->setFrame(&arena.Engine.surface());
    requestFrame();
}

void TDisplay::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}
