#include "game/ui/tmain.h"

#include "game/rules/gameloop.h"

#include "game/rules/gamestate.h"
#include "game/rules/replay/recorder.h"
#include "game/rules/weapons.h"
#include "game/ui/tskiledit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>

const QString Tmain::applicationTitle = QStringLiteral("Zarkul 3");

namespace {
// The picture a preview shows before its collection is loaded.
QPixmap emptyPreview()
{
    QPixmap pixmap(73, 73);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 128, 128), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(14, 14, 45, 45));
    return pixmap;
}

// The sound buttons' glyph: a loudspeaker (Qt greys it out while the button is disabled).
QIcon speakerGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    const QPointF cone[] = {{2, 6}, {5, 6}, {9, 2}, {9, 14}, {5, 10}, {2, 10}};
    p.drawPolygon(cone, 6);
    p.setPen(QPen(QColor(20, 20, 20), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8, 5, 5, 6), -60 * 16, 120 * 16);
    p.drawArc(QRectF(8, 2, 8, 12), -60 * 16, 120 * 16);
    return QIcon(pixmap);
}

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// Delegates to the folders constructor, with the folders built by ProgramFolders::inProgramFolder
// from programDir.
Tmain::Tmain(GameState &state, const QString &programDir, const QString &arenaForThisRun,
             QWidget *parent)
    : Tmain(state, ProgramFolders::inProgramFolder(programDir), arenaForThisRun, parent)
{
}

Tmain::Tmain(GameState &state, const ProgramFolders &folders, const QString &arenaForThisRun,
             QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      recorder_(std::make_unique<ReplayRecorder>()), state_(state), folders_(folders),
      arenaForThisRun_(arenaForThisRun)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Zarkul 3.7.4.be"));
    // The controls are sized for a narrow 8-point sans serif; a semi-condensed DejaVu keeps the
    // captions inside them (Qt stretches the face when no condensed one exists).
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStretch(QFont::SemiCondensed);
    setFont(font);
    // The client area is fixed at 529×441; afterwards only skiClick changes it, and only its
    // height.
    setFixedSize(529, 441);

    // buildMenus connects to prev1 and prev2, which buildPlayers creates, so it has to run after
    // it.
    buildPlayers();
    buildEnvironment();
    buildOptions();
    buildSkills();
    buildMenus();

    open = {QStringLiteral("open"),
            QStringLiteral("Otvoriť ZK image collection"),
            QStringLiteral("ZKimage collection|*.zki|All files|*.*"),
            QStringLiteral("*.zki"),
            QString(),
            QString()};
    Open1 = {QStringLiteral("Open1"),
             QStringLiteral("Otvoriťsúbor prostredia"),
             QStringLiteral("Inifile|*.env|All files|*.*"),
             QStringLiteral("*.env"),
             QString(),
             QString()};
    Openwav = {QStringLiteral("Openwav"),
               QStringLiteral("Otvoriť ZK sound collection"),
               QStringLiteral("ZKsound collection|*.zks|All files|*.*"),
               QStringLiteral("*.zks"),
               QString(),
               QString()};

    // The wheel changes the game speed wherever it turns over this window.
    qApp->installEventFilter(this);

    FormCreate();

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        // formHeight adds nonClientHeight, so the vertical centring uses the height with caption
        // and borders while the width is the client width.
        move(desk.center() - QPoint(width() / 2, formHeight() / 2));
    }
    Button1->setFocus();
}

Tmain::~Tmain()
{
    // Undoes the application-wide installEventFilter made by the constructor.
    qApp->removeEventFilter(this);
}

void Tmain::buildPlayers()
{
    setup = named(new QGroupBox(QStringLiteral("Nastavenia Hráčov"), this), "setup");
    setup->setGeometry(0, 0, 217, 233);

    meno1 = named(new QLineEdit(QStringLiteral("Hráč 1"), setup), "meno1");
    meno1->setGeometry(8, 24, 201, 21);
    meno2 = named(new QLineEdit(QStringLiteral("Hráč 2"), setup), "meno2");
    meno2->setGeometry(8, 128, 201, 21);

    // The empty picture and the speaker glyph are drawn once and shared by both players' previews
    // and buttons.
    const QPixmap empty = emptyPreview();
    const QIcon glyph = speakerGlyph();
    const char *previewNames[2] = {"prev1", "prev2"};
    const char *buttonNames[2] = {"sndbt1", "sndbt2"};
    // The second player's widgets sit 104 pixels below the first's, under the divider ciara at y
    // 123.
    const int tops[2] = {48, 152};
    QLabel *previews[2];
    QToolButton *buttons[2];
    for (int i = 0; i < 2; ++i) {
        QLabel *p = named(new QLabel(setup), previewNames[i]);
        p->setGeometry(8, tops[i], 73, 73);
        p->setAlignment(Qt::AlignCenter);
        p->setPixmap(empty);
        p->setCursor(Qt::PointingHandCursor);
        p->setContextMenuPolicy(Qt::CustomContextMenu);
        // This filter lets eventFilter turn a left-button release into prev1Click; a right click
        // goes to the custom context menu that previewMenu connects.
        p->installEventFilter(this);
        previews[i] = p;

        QToolButton *b = named(new QToolButton(setup), buttonNames[i]);
        b->setGeometry(8, tops[i], i == 0 ? 23 : 22, 22);
        b->setAutoRaise(true);
        b->setIcon(glyph);
        b->setEnabled(false);
        // The button shares its top-left corner with the preview, and raise puts it above the
        // preview so clicks in that corner reach the button.
        b->raise();
        // Both buttons call sndbt1Click with themselves as the sender, so one handler serves both
        // players.
        connect(b, &QToolButton::clicked, this, [this, b] { guarded([&] { sndbt1Click(b); }); });
        buttons[i] = b;
    }
    prev1 = previews[0];
    prev2 = previews[1];
    sndbt1 = buttons[0];
    sndbt2 = buttons[1];

    // Each player's three weapon lists stack 24 pixels apart beside the preview.
    zbran11 = weaponList("zbran11", 88, 48);
    zbran12 = weaponList("zbran12", 88, 72);
    zbran13 = weaponList("zbran13", 88, 96);
    zbran21 = weaponList("zbran21", 88, 152);
    zbran22 = weaponList("zbran22", 88, 176);
    zbran23 = weaponList("zbran23", 88, 200);

    ciara = named(new QFrame(setup), "ciara");
    ciara->setGeometry(8, 123, 201, 2);
    ciara->setFrameShape(QFrame::HLine);
    ciara->setFrameShadow(QFrame::Sunken);
}

QComboBox *Tmain::weaponList(const char *objectName, int left, int top)
{
    QComboBox *list = named(new QComboBox(setup), objectName);
    list->setGeometry(left, top, 121, 21);
    list->addItems(offeredWeaponNames());
    // Index -1 shows no weapon until one is chosen; NoInsert keeps text typed into a list, once
    // crtMouseDown makes it editable, from being added as a new item.
    list->setCurrentIndex(-1);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

void Tmain::buildEnvironment()
{
    Envgroup = named(new QGroupBox(QStringLiteral("Prostredie"), this), "Envgroup");
    Envgroup->setGeometry(224, 0, 161, 193);

    prsname = named(new QLabel(QStringLiteral("(Prázdne)"), Envgroup), "prsname");
    prsname->setGeometry(8, 16, 145, 15);

    prsadd = named(new QPlainTextEdit(Envgroup), "prsadd");
    prsadd->setGeometry(8, 32, 145, 121);
    prsadd->setFrameShape(QFrame::NoFrame);
    prsadd->setEnabled(false);
    prsadd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    prsadd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    prsadd->document()->setDocumentMargin(0);
    QPalette pal = prsadd->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Base, pal.color(g, QPalette::Window));
    prsadd->setPalette(pal);
    prsadd->setPlainText(QStringLiteral("Ziadne prostredie"));

    Button4 = named(new QPushButton(QStringLiteral("Otvor prostredie"), Envgroup), "Button4");
    Button4->setGeometry(8, 160, 145, 25);
    connect(Button4, &QPushButton::clicked, this, [this] { guarded([this] { Button4Click(); }); });

    Button1 = named(new QPushButton(QStringLiteral("Štart"), this), "Button1");
    Button1->setGeometry(224, 196, 73, 20);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    Button2 = named(new QPushButton(QStringLiteral("Zavrieť"), this), "Button2");
    Button2->setGeometry(304, 196, 73, 20);
    // Closing goes through closeEvent, which runs FormClose inside guarded.
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    crt = named(new QLabel(QStringLiteral("© Zarkul 3 tím"), this), "crt");
    crt->move(224, 216);
    QFont big = crt->font();
    big.setPixelSize(15);
    crt->setFont(big);
    QPalette pal2 = crt->palette();
    pal2.setColor(QPalette::WindowText, QColor(0x0a, 0x24, 0x6a)); // active caption
    crt->setPalette(pal2);
    // adjustSize after the font change sizes the label to its text, since only move set its place.
    crt->adjustSize();
    // The filter catches mouse presses on this label for crtMouseDown.
    crt->installEventFilter(this);
}

void Tmain::buildOptions()
{
    sysgroup = named(new QGroupBox(QStringLiteral("Efekty"), this), "sysgroup");
    sysgroup->setGeometry(392, 0, 137, 233);
    // Rows start at 16 and go 16 pixels apart in optionTable's order, and optionBoxes_ keeps the
    // same index, which is how optionBox finds a box by its Options field.
    int top = 16;
    for (std::size_t i = 0; i < optionTable.size(); ++i) {
        const OptionInfo &o = optionTable[i];
        QCheckBox *box = named(new QCheckBox(QString::fromUtf8(o.caption), sysgroup), o.name);
        box->setGeometry(8, top, 125, 17);
        box->setChecked(o.on);
        optionBoxes_[i] = box;
        top += 16;
    }
    // Each member is found through its field's row, so the member names do not depend on the order
    // of optionTable.
    dor = optionBox(&Options::dor);
    ski = optionBox(&Options::ski);
    plc = optionBox(&Options::plc);
    fly = optionBox(&Options::fly);
    krv = optionBox(&Options::krv);
    exl = optionBox(&Options::exl);
    bul = optionBox(&Options::bul);
    cur = optionBox(&Options::cur);
    dcr = optionBox(&Options::dcr);
    nam = optionBox(&Options::nam);
    hlt = optionBox(&Options::hlt);
    fps = optionBox(&Options::fps);
    snd = optionBox(&Options::snd);
    connect(ski, &QCheckBox::clicked, this, [this] { guarded([this] { skiClick(); }); });
    connect(snd, &QCheckBox::clicked, this, [this] { guarded([this] { sndClick(); }); });
}

// Linear search for the row whose member pointer equals field; a field with no row fails the
// assertion in debug builds and returns null otherwise.
QCheckBox *Tmain::optionBox(bool Options::*field) const
{
    for (std::size_t i = 0; i < optionTable.size(); ++i) {
        if (optionTable[i].field == field)
            return optionBoxes_[i];
    }
    Q_ASSERT_X(false, "Tmain::optionBox", "a field without its row in optionTable");
    return nullptr;
}

void Tmain::buildSkills()
{
    moz = named(new QGroupBox(QStringLiteral("Rozšírené natavenia schopností"), this), "moz");
    moz->setGeometry(0, 240, 529, 201);
    // Starts hidden; skiClick shows it and makes the window taller to hold it.
    moz->setVisible(false);
    skiledit1 = named(new Tskiledit(moz), "skiledit1");
    skiledit1->move(8, 16);
    skiledit2 = named(new Tskiledit(moz), "skiledit2");
    skiledit2->move(272, 16);
    Bevel1 = named(new QFrame(moz), "Bevel1");
    Bevel1->setGeometry(263, 16, 2, 170);
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
}

// Builds one player's context menu: a disabled title item, a separator, then choose (also the
// default action), edit and reload. Only choose is connected here; buildMenus finds the others by
// object name and connects them. A right click on the preview pops the menu up at the clicked
// point in global coordinates.
QMenu *Tmain::previewMenu(const char *menuName, const char *titleName, const char *chooseName,
                          const char *editName, const char *reloadName, QLabel *preview)
{
    QMenu *menu = named(new QMenu(this), menuName);
    QAction *title = named(menu->addAction(QStringLiteral("tit")), titleName);
    title->setEnabled(false);
    menu->addSeparator();
    QAction *choose = named(menu->addAction(QStringLiteral("Vybrať kolekciu")), chooseName);
    menu->setDefaultAction(choose);
    named(menu->addAction(QStringLiteral("Editovať aktuálnu")), editName);
    named(menu->addAction(QStringLiteral("Obnoviť")), reloadName);
    connect(choose, &QAction::triggered, this,
            [this, preview] { guarded([&] { prev1Click(preview); }); });
    connect(preview, &QWidget::customContextMenuRequested, menu,
            [menu, preview](const QPoint &pos) { menu->popup(preview->mapToGlobal(pos)); });
    return menu;
}

void Tmain::buildMenus()
{
    // Menu1, shown on prev1, holds tit2, Vybrakolekciu2, Editovaaktulnu2 and Obnovi1; Menu2, on
    // prev2, holds the other four. The members below are found by these object names, so the names
    // passed here must match the ones looked up.
    Menu1 = previewMenu("Menu1", "tit2", "Vybrakolekciu2", "Editovaaktulnu2", "Obnovi1", prev1);
    Menu2 = previewMenu("Menu2", "tit1", "Vybrakolekciu1", "Editovaaktulnu1", "Obnovi2", prev2);
    const auto action = [](QMenu *menu, const char *name) {
        // findChild gives null when no action has the name.
        return menu->findChild<QAction *>(QLatin1String(name));
    };
    tit2 = action(Menu1, "tit2");
    Vybrakolekciu2 = action(Menu1, "Vybrakolekciu2");
    Editovaaktulnu2 = action(Menu1, "Editovaaktulnu2");
    Obnovi1 = action(Menu1, "Obnovi1");
    tit1 = action(Menu2, "tit1");
    Vybrakolekciu1 = action(Menu2, "Vybrakolekciu1");
    Editovaaktulnu1 = action(Menu2, "Editovaaktulnu1");
    Obnovi2 = action(Menu2, "Obnovi2");

    const char *computer1[4] = {"pocitac1", "lahky1", "stredny1", "tazky1"};
    const char *computer2[4] = {"pocitac2", "lahky2", "stredny2", "tazky2"};
    // The strength actions are then looked up by name inside the submenu that computerMenu
    // returns.
    pocitac1 = computerMenu(Menu1, 0, computer1);
    pocitac2 = computerMenu(Menu2, 1, computer2);
    lahky1 = action(pocitac1, "lahky1");
    stredny1 = action(pocitac1, "stredny1");
    tazky1 = action(pocitac1, "tazky1");
    lahky2 = action(pocitac2, "lahky2");
    stredny2 = action(pocitac2, "stredny2");
    tazky2 = action(pocitac2, "tazky2");

    connect(Menu1, &QMenu::aboutToShow, this, [this] { Menu1Popup(); });
    connect(Menu2, &QMenu::aboutToShow, this, [this] { Menu2Popup(); });
    connect(Editovaaktulnu2, &QAction::triggered, this, [this] { Editovaaktulnu2Click(); });
    connect(Editovaaktulnu1, &QAction::triggered, this, [this] { Editovaaktulnu1Click(); });
    connect(Obnovi1, &QAction::triggered, this, [this] { guarded([this] { Obnovi1Click(); }); });
    connect(Obnovi2, &QAction::triggered, this, [this] { guarded([this] { Obnovi2Click(); }); });
}

bool Tmain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Wheel turns over widgets of other top-level windows are left alone and reach their
        // widgets as usual.
        if (!widget || widget->window() != this)
            break;
        // Each reported wheel step counts once whatever its size; the wheel belongs to the game
        // speed here, so no control under the cursor scrolls as well.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A zero vertical delta, as from a purely horizontal scroll, changes nothing but is still
        // consumed.
        if (delta < 0)
            FormMouseWheelDown();
        else if (delta > 0)
            FormMouseWheelUp();
        return true;
    }
    case QEvent::MouseButtonPress:
        if (watched == crt) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // buttons() holds every button down at the time of the press, so Ctrl with both
            // buttons held runs both branches of crtMouseDown.
            crtMouseDown(mouse->buttons(), mouse->modifiers());
        }
        break;
    case QEvent::MouseButtonRelease:
        if ((watched == prev1 || watched == prev2) &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            auto *sender = static_cast<QLabel *>(watched);
            // The release is consumed, so the label does not handle it further.
            guarded([&] { prev1Click(sender); });
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Tmain::closeEvent(QCloseEvent *event)
{
    // The event is accepted unconditionally after guarded returns, so the window does not refuse
    // to close.
    guarded([this] { FormClose(); });
    event->accept();
}

void Tmain::skiClick()
{
    moz->setVisible(ski->isChecked());
    // The heights are the form's, caption and borders included: 469 with the skills group and 260
    // without, which minus nonClientHeight give client heights of 441 and 232. isVisibleTo is used
    // because isVisible reports false while the window itself is still hidden.
    setFixedHeight((moz->isVisibleTo(this) ? 469 : 260) - nonClientHeight);
    skiledit1->getpoints();
    skiledit2->getpoints();
}

void Tmain::crtMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift)
{
    // Only presses with Ctrl held do anything; the left and right buttons are checked separately.
    if (!(shift & Qt::ControlModifier))
        return;
    if (buttons & Qt::LeftButton) {
        // Any text can then be typed, which is how the weapons the lists do not offer are chosen.
        // The text stays exactly as typed: no completion may turn "pulz" into "Pulz".
        for (QComboBox *list : {zbran11, zbran12, zbran13, zbran21, zbran22, zbran23}) {
            list->setEditable(true);
            list->setCompleter(nullptr);
        }
    }
    if (buttons & Qt::RightButton) {
        // Ctrl with the right button switches on desktop mode and marks it in the caption; nothing
        // here switches it off.
        setWindowTitle(applicationTitle + QStringLiteral(" Desktop"));
        state_.desktopMode = true;
    }
}

void Tmain::FormMouseWheelDown()
{
    wheel(-1);
}

void Tmain::FormMouseWheelUp()
{
    wheel(+1);
}

// Each queued entry is one step of +1 or -1, kept in arrival order, so several turns between two
// ticks all apply.
void Tmain::wheel(int step)
{
    // During a match the step goes to the next tick, which applies it before anything reads
    // the divisor, so a recorded match holds every step in its place.
    if (matchRunning())
        pendingWheel_.push_back(std::int8_t(step));
    else
        wheelStep(state_, step);
}

void Tmain::Button2Click()
{
    // close() sends a close event, so this button takes the same path through closeEvent and
    // FormClose as the window's own close button.
    close();
}
