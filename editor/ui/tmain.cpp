/*
 * Builds the floating tool panel that sits beside the display: groups for the pictures, the
 * arena's header and the selected sprite, plus the file buttons, each control given an object name
 * so that it can be found by that name. The panel watches focus changes to run a field's exit
 * handler, and it filters every event of the application so that the editor's keys reach it from
 * both windows. setDisplay ties the panel to one display's arena, so that the header fields, the
 * title's unsaved mark and the undo and redo actions follow the arena and its history. values and
 * showValues carry a sprite's settings between the controls and a PanelValues; while a Filling
 * guard lives, the handlers that check filling_ do not commit what is being shown.
 */
#include "editor/ui/tmain.h"

#include "editor/model/functrows.h"
#include "editor/ui/tdisplay.h"
#include "environment/envfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QWindow>
#include <climits>

const QString TMain::applicationTitle = QStringLiteral("Zarkul 3 enviroment editor");
// The title gets " *" appended while the arena's history is not clean; see setDisplay.
const QString TMain::title = QStringLiteral("Sprite manager");

namespace {

// Gives a widget its object name and returns the same pointer, so that it can be created, named
// and stored in one expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

constexpr int rowHeight = 21; // of edits, lists and spin boxes

// True for the field itself or any widget inside it, such as the line edit of an editable combo
// box; false for a null widget.
bool within(const QWidget *widget, const QWidget *field)
{
    return widget && (widget == field || field->isAncestorOf(widget));
}

} // namespace

TMain::TMain(const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      programDir_(programDir)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(title);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStretch(QFont::SemiCondensed);
    setFont(font);
    // The height is fixed at 539 so the row of file buttons at y 512 fits below the groups, which
    // end at 505.
    setFixedSize(collapsedWidth - frameWidth, 539);
    move(154, 109);

    // The order matters: spin places its boxes in GroupBox3, so buildSprite must run before any
    // spin call, and FormCreate needs every control to exist.
    buildPictures();
    buildHeader();
    buildSprite();
    buildButtons();
    buildMenu();

    // Both dialogs are assigned whole here, and FormCreate sets their initialDir afterwards, so it
    // must run after these assignments or they would reset it.
    Open1 = {QStringLiteral("Open1"),
             QStringLiteral("Otvoriť kolekciu obrázkov"),
             QStringLiteral("ZKI|*.zki"),
             QStringLiteral("*.zki"),
             QString(),
             QString()};
    Open2 = {QStringLiteral("Open2"),
             QStringLiteral("Otvoriť kolekciu zvukov"),
             QStringLiteral("ZKS|*.zks"),
             QStringLiteral("*.zks"),
             QString(),
             QString()};

    // Leaving a field for another control of the panel (not for another window) is its exit.
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            // Focus that moves to another window, or to none, is not an exit, so switching to the
            // display leaves a field's edit uncommitted.
            if (!now || now->window() != this)
                return;
            // Only the first matching field acts; Bedit commits only when its text differs from
            // the text last handled for it, so leaving it unchanged does nothing.
            if (within(old, Iedit) && !within(now, Iedit))
                IeditExit();
            else if (within(old, Sedit) && !within(now, Sedit))
                SeditExit();
            else if (within(old, Bedit) && !within(now, Bedit) &&
                     handled_.value(Bedit) != Bedit->currentText())
                nameCommitted(Bedit);
        });

    // The editor's keys reach it from both windows.
    qApp->installEventFilter(this);
    // The panel floats over the display, but not over other programs (the game started with
    // F5) while they have the keyboard.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // windowHandle is null until the native window exists, so the flag is set only once the
        // panel has one.
        if (QWindow *w = windowHandle())
            w->setFlag(Qt::WindowStaysOnTopHint, s == Qt::ApplicationActive);
    });
    FormCreate();
}

TMain::~TMain()
{
    // Closing the widgets moves the focus; nothing may act on them any more.
    qApp->removeEventFilter(this);
    disconnect(focusWatch_);
    for (const QMetaObject::Connection &c : arenaWatch_)
        disconnect(c);
    // The child widgets die after this body, and a list losing its popup still signals: no
    // handler of the panel may run on what is already gone.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // With display null, any code that reaches the panel while its children are being destroyed
    // finds no display to act on.
    display = nullptr;
}

void TMain::setDisplay(TDisplay *d)
{
    // Connections to a previous display's arena are dropped first, so handlers never run for an
    // arena that is no longer shown; passing null only detaches.
    for (const QMetaObject::Connection &c : arenaWatch_)
        disconnect(c);
    arenaWatch_.clear();
    display = d;
    if (!d)
        return;
    arenaWatch_ << connect(&d->arena, &Arena::headerChanged, this, &TMain::showHeader);
    arenaWatch_ << connect(&d->arena.history, &QUndoStack::cleanChanged, this, [this](bool clean) {
        setWindowTitle(clean ? title : title + QStringLiteral(" *"));
    });
    arenaWatch_ << connect(&d->arena.history, &QUndoStack::canUndoChanged, undoAction,
                           &QAction::setEnabled);
    arenaWatch_ << connect(&d->arena.history, &QUndoStack::canRedoChanged, redoAction,
                           &QAction::setEnabled);
    // The history's signals fire only on a change, so the actions start from its current state
    // here.
    undoAction->setEnabled(d->arena.history.canUndo());
    redoAction->setEnabled(d->arena.history.canRedo());
    showHeader();
}

QLabel *TMain::caption(QWidget *group, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, group);
    label->move(left, top);
    // adjustSize makes the label exactly as large as its text, so only the top-left corner has to
    // be given.
    label->adjustSize();
    return label;
}

QComboBox *TMain::textList(QWidget *group, const char *name, int left, int top, int width)
{
    QComboBox *box = named(new QComboBox(group), name);
    box->setEditable(true);
    // NoInsert keeps Enter from adding what was typed to the list; the text stays only as the edit
    // text.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(left, top, width, rowHeight);
    box->setEditText(envkey::emptyText);
    // No completion: what is typed is the name, letter by letter.
    box->setCompleter(nullptr);
    // The filter goes on the line edit as well, because keys typed into an editable combo box are
    // delivered to its line edit.
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    return box;
}

QSpinBox *TMain::spin(const char *name, int left, int top, int width, int minimum, int maximum)
{
    QSpinBox *box = named(new QSpinBox(GroupBox3), name);
    box->setGeometry(left, top, width, rowHeight);
    // The range is set before the value, and the value before the connection, so creating a box
    // never calls XspinChange.
    box->setRange(minimum, maximum);
    box->setValue(0);
    // Every spin box reports each change to XspinChange, including changes made in code, which is
    // why showValues sets them under a Filling guard.
    connect(box, &QSpinBox::valueChanged, this, &TMain::XspinChange);
    return box;
}

void TMain::buildPictures()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("Obrázky"), this), "GroupBox1");
    GroupBox1->setGeometry(0, 0, 185, 161);
    prev = named(new QLabel(GroupBox1), "prev");
    prev->setGeometry(8, 16, 169, 105);
    prev->setAlignment(Qt::AlignCenter);
    list = textList(GroupBox1, "list", 8, 128, 169);
    // textEdited fires only when the user types, not on setEditText, while textActivated fires
    // when an item is picked from the list.
    connect(list->lineEdit(), &QLineEdit::textEdited, this, [this] { nameTyped(list); });
    connect(list, &QComboBox::textActivated, this, [this] { namePicked(list); });
}

void TMain::buildHeader()
{
    GroupBox2 = named(new QGroupBox(QStringLiteral("Obecné"), this), "GroupBox2");
    GroupBox2->setGeometry(0, 168, 185, 337);
    // Places a caption 16 pixels above its field; Iedit and Sedit are 145 wide to leave room for
    // the "..." buttons at x 152.
    auto edit = [this](const char *name, const QString &label, int top, int width) {
        caption(GroupBox2, label, 8, top - 16);
        QLineEdit *e = named(new QLineEdit(envkey::emptyText, GroupBox2), name);
        e->setGeometry(8, top, width, rowHeight);
        return e;
    };
    Medit = edit("Medit", QStringLiteral("Meno"), 32, 169);
    Vedit = edit("Vedit", QStringLiteral("Verzia"), 72, 169);
    Cedit = edit("Cedit", QStringLiteral("Tvorca"), 112, 169);
    Iedit = edit("Iedit", QStringLiteral("Obrázky"), 152, 145);
    Sedit = edit("Sedit", QStringLiteral("Zvuky"), 192, 145);
    // Return commits the location at once, just as leaving the field does.
    connect(Iedit, &QLineEdit::returnPressed, this, &TMain::IeditExit);
    connect(Sedit, &QLineEdit::returnPressed, this, &TMain::SeditExit);
    // Each keystroke in a header field commits the header.
    for (QLineEdit *field : {Medit, Vedit, Cedit, Iedit, Sedit})
        connect(field, &QLineEdit::textEdited, this, &TMain::commitHeader);

    auto dots = [this](const char *name, int top) {
        QToolButton *b = named(new QToolButton(GroupBox2), name);
        b->setText(QStringLiteral("..."));
        b->setAutoRaise(true);
        b->setGeometry(152, top, 23, 22);
        // A button that takes no focus leaves the focus in the field beside it, so a click on it
        // does not trigger that field's exit handler through focusChanged.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SpeedButton1 = dots("SpeedButton1", 152);
    SpeedButton2 = dots("SpeedButton2", 192);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMain::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMain::SpeedButton2Click);

    caption(GroupBox2, QStringLiteral("Pozadie"), 8, 216);
    Bedit = textList(GroupBox2, "Bedit", 8, 232, 169);
    connect(Bedit->lineEdit(), &QLineEdit::textEdited, this, [this] { nameTyped(Bedit); });
    connect(Bedit, &QComboBox::textActivated, this, [this] { namePicked(Bedit); });

    caption(GroupBox2, QStringLiteral("Popis"), 8, 256);
    Addmem = named(new QPlainTextEdit(envkey::emptyText, GroupBox2), "Addmem");
    Addmem->setGeometry(8, 272, 169, 57);
    // Unlike QLineEdit::textEdited, textChanged also fires when the text is set in code, so the
    // commit is skipped while the panel is being filled.
    connect(Addmem, &QPlainTextEdit::textChanged, this, [this] {
        if (filling_ == 0)
            commitHeader();
    });
}

void TMain::buildSprite()
{
    GroupBox3 = named(new QGroupBox(QStringLiteral("Sprite"), this), "GroupBox3");
    GroupBox3->setGeometry(192, 0, 185, 505);
    sprimg = named(new QLabel(GroupBox3), "sprimg");
    sprimg->setGeometry(8, 16, 169, 105);
    sprimg->setAlignment(Qt::AlignCenter);
    Piclist = textList(GroupBox3, "Piclist", 8, 128, 169);
    connect(Piclist->lineEdit(), &QLineEdit::textEdited, this, [this] { nameTyped(Piclist); });
    connect(Piclist, &QComboBox::textActivated, this, [this] { namePicked(Piclist); });

    // X and Y stay within the bounds the game keeps positions in; the others are unbounded.
    const int side = 1 << 20;
    caption(GroupBox3, QStringLiteral("X"), 8, 155);
    Xspin = spin("Xspin", 24, 152, 153, -side, side);
    caption(GroupBox3, QStringLiteral("Y"), 8, 179);
    Yspin = spin("Yspin", 24, 176, 153, -side, side);
    caption(GroupBox3, QStringLiteral("Z"), 8, 203);
    Zspin = spin("Zspin", 24, 200, 153, INT_MIN, INT_MAX);
    caption(GroupBox3, QStringLiteral("Live"), 8, 227);
    Lspin = spin("Lspin", 56, 224, 121, INT_MIN, INT_MAX);
    auto sound = [this](const char *name, const QString &label, int top) {
        caption(GroupBox3, label, 8, top + 3);
        QComboBox *box = textList(GroupBox3, name, 56, top, 121);
        // editTextChanged fires for typed and programmatic changes alike, so the sound lists apply
        // through the same XspinChange path as the spin boxes.
        connect(box, &QComboBox::editTextChanged, this, &TMain::XspinChange);
        return box;
    };
    Ohedit = sound("Ohedit", QStringLiteral("Onhit"), 248);
    Obedit = sound("Obedit", QStringLiteral("Onbrake"), 272);
    Gedit = sound("Gedit", QStringLiteral("Gibs"), 296);
    caption(GroupBox3, QStringLiteral("Material"), 8, 323);
    // Material has four values, 0 to 3, as the tooltip lists them.
    Mspin = spin("Mspin", 56, 320, 121, 0, 3);
    caption(GroupBox3, QStringLiteral("Hurt"), 8, 347);
    Hspin = spin("Hspin", 56, 344, 121, INT_MIN, INT_MAX);
    caption(GroupBox3, QStringLiteral("Angle"), 8, 371);
    // Angle and alpha both run from 0 to 256 inclusive.
    angbox = spin("angbox", 56, 368, 121, 0, 256);
    caption(GroupBox3, QStringLiteral("Alpha"), 8, 395);
    aspin = spin("aspin", 56, 392, 121, 0, 256);

    Pushbox = named(new QCheckBox(QStringLiteral("Pushable"), GroupBox3), "Pushbox");
    Pushbox->setGeometry(8, 414, 97, 17);
    connect(Pushbox, &QCheckBox::clicked, this, &TMain::PushboxClick);

    auto button = [this](const char *name, const QString &text, QRect r) {
        QPushButton *b = named(new QPushButton(text, GroupBox3), name);
        b->setGeometry(r);
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Create"), QRect(8, 456, 49, 25));
    Button2 = button("Button2", QStringLiteral("Delete"), QRect(56, 456, 49, 25));
    Button4 = button("Button4", QStringLiteral("select none"), QRect(104, 456, 65, 25));
    Button7 = button("Button7", QStringLiteral("func >>"), QRect(8, 480, 161, 17));
    Button8 = button("Button8", QStringLiteral("Použi"), QRect(192, 480, 185, 17));
    // Delete and "select none" need a selection, so both start disabled.
    Button2->setEnabled(false);
    Button4->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, &TMain::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMain::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TMain::Button4Click);
    connect(Button7, &QPushButton::clicked, this, &TMain::Button7Click);
    // "Použi" reuses the spin boxes' handler to apply the panel's values.
    connect(Button8, &QPushButton::clicked, this, &TMain::XspinChange);

    // One row for each of functrows::count functions: column 0 holds the name, column 1 the value.
    funclist = named(new QTableWidget(functrows::count, 2, GroupBox3), "funclist");
    funclist->setGeometry(184, 16, 201, 459);
    funclist->setHorizontalHeaderLabels({QStringLiteral("Meno"), QStringLiteral("Hodnota")});
    funclist->verticalHeader()->hide();
    funclist->verticalHeader()->setDefaultSectionSize(18);
    funclist->verticalHeader()->setMinimumSectionSize(18);
    funclist->horizontalHeader()->setFixedHeight(18);
    funclist->setColumnWidth(0, 98);
    funclist->setColumnWidth(1, 97);
    funclist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    funclist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    funclist->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int row = 0; row < functrows::count; ++row) {
        auto *name = new QTableWidgetItem(functrows::name(row));
        // The name cells are enabled but neither editable nor selectable; only the value column
        // takes edits.
        name->setFlags(Qt::ItemIsEnabled);
        auto *value = new QTableWidgetItem(QString());
        for (QTableWidgetItem *item : {name, value})
            item->setToolTip(functrows::tip(row));
        funclist->setItem(row, 0, name);
        funclist->setItem(row, 1, value);
    }
    // The function table starts hidden.
    funclist->hide();
}

void TMain::buildButtons()
{
    auto button = [this](const char *name, const QString &text, int left) {
        QPushButton *b = named(new QPushButton(text, this), name);
        // All three file buttons share the row at y 512, under the groups.
        b->setGeometry(left, 512, 75, 25);
        b->setAutoDefault(false);
        return b;
    };
    Button3 = button("Button3", QStringLiteral("Ulož..."), 8);
    Button5 = button("Button5", QStringLiteral("Načítaj..."), 88);
    Button6 = button("Button6", QStringLiteral("Ukonči"), 168);
    connect(Button3, &QPushButton::clicked, this, &TMain::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TMain::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TMain::Button6Click);

    credit = named(new QLabel(QStringLiteral("© Zarkul 3 tím"), this), "credit");
    credit->move(256, 518);
    credit->adjustSize();
    // Disabled, the credit is drawn greyed and takes no input.
    credit->setEnabled(false);
}

void TMain::FormCreate()
{
    Piclist->setToolTip(QStringLiteral("Meno obrázka."));
    Medit->setToolTip(QStringLiteral("Meno prostredia."));
    Vedit->setToolTip(QStringLiteral("Verzia prostredia."));
    Cedit->setToolTip(QStringLiteral("Meno tvorcu prostredia."));
    Iedit->setToolTip(QStringLiteral("Lokácia kolekcie obrázkov."));
    Sedit->setToolTip(QStringLiteral("Lokácia kolekcie zvukov."));
    Bedit->setToolTip(QStringLiteral("Obrázok pozadia."));
    Addmem->setToolTip(QStringLiteral("Poznámky k prostrediu."));
    Xspin->setToolTip(QStringLiteral("Umiestnenie na osi X."));
    Yspin->setToolTip(QStringLiteral("Umiestnenie na osi Y."));
    Zspin->setToolTip(QStringLiteral("Umiestnenie na osi Z.\n -2 Pozadie\n  2 Hráči a strely."));
    Lspin->setToolTip(
        QStringLiteral("Počet zásahov, po ktorych sa obrázok zničí.\nPri materiali 1-2 nutné."));
    Ohedit->setToolTip(QStringLiteral(
        "Zvuk, ktorý sa prehrá po náreze strely do obrázka.\nPri materiali 1-2 nutné."));
    Obedit->setToolTip(
        QStringLiteral("Zvuk, ktorý sa prehrá po výbuchu obrázka.\nPri materiali 2 nutné."));
    Gedit->setToolTip(QStringLiteral("Obrázok výbuch.\nPri materiali 2 nutné."));
    Mspin->setToolTip(
        QStringLiteral("Material.\n 0. Nehmotný\n 1. Hmotný\n 2. Hmotný, zničiteľný\n 3. Voda"));
    Hspin->setToolTip(QStringLiteral("Hodnota, ktorá sa odpočíta pri náraze do hráča."));
    angbox->setToolTip(QStringLiteral("Rotácia objektu 0-265."));
    aspin->setToolTip(QStringLiteral("Priehladnost objektu 0-265."));
    Pushbox->setToolTip(QStringLiteral("Pôsobenie gravitácie na obrázok."));
    // The collection dialogs open in the program's folder.
    Open1.initialDir = programDir_;
    Open2.initialDir = programDir_;
}

bool TMain::applies() const
{
    // Handlers apply a change only when the panel is not being filled and is the active window, so
    // a value set from the display or in code is not committed back.
    return filling_ == 0 && isActiveWindow();
}

PanelValues TMain::values() const
{
    PanelValues v;
    v.picture = Piclist->currentText();
    v.x = Xspin->value();
    v.y = Yspin->value();
    v.z = Zspin->value();
    v.live = Lspin->value();
    v.hurt = Hspin->value();
    v.material = Mspin->value();
    v.angle = angbox->value();
    v.alpha = aspin->value();
    v.onhit = Ohedit->currentText();
    v.onbrake = Obedit->currentText();
    v.gibs = Gedit->currentText();
    v.push = Pushbox->isChecked();
    for (int row = 0; row < functrows::count; ++row) {
        const QTableWidgetItem *item = funclist->item(row, 1);
        // A missing cell counts as an empty string, so the list always has exactly
        // functrows::count entries.
        v.funclist << (item ? item->text() : QString());
    }
    return v;
}

void TMain::showValues(const PanelValues &v)
{
    // The guard stays for the whole body, so the spin boxes' and lists' change handlers do not
    // commit values that are only being shown.
    const Filling filling(*this);
    Piclist->setEditText(v.picture);
    Xspin->setValue(v.x);
    Yspin->setValue(v.y);
    Zspin->setValue(v.z);
    Lspin->setValue(v.live);
    Hspin->setValue(v.hurt);
    Ohedit->setEditText(v.onhit);
    Obedit->setEditText(v.onbrake);
    Gedit->setEditText(v.gibs);
    angbox->setValue(v.angle);
    Mspin->setValue(v.material);
    aspin->setValue(v.alpha);
    Pushbox->setChecked(v.push);
    // Bounded by both lengths: a shorter list leaves the remaining value cells as they were.
    for (int row = 0; row < functrows::count && row < v.funclist.size(); ++row)
        funclist->item(row, 1)->setText(v.funclist[row]);
}

QStringList TMain::notes() const
{
    // One entry per line; an empty note gives a list with a single empty string, not an empty
    // list.
    return Addmem->toPlainText().split(QLatin1Char('\n'));
}
