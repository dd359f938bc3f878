// The panel beyond the Parts: the header as a part of the arena's history, the editor's keys in
// both windows and the panel's menu.
#include "editor/model/commands.h"
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"

#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

void TMain::commitHeader()
{
    // Without a display, or while a Filling lives, nothing is committed: the fields then hold what
    // the arena wrote, and pushing it back would add history steps for no change.
    if (!display || filling_ > 0)
        return;
    Arena &a = display->arena;
    // Each field whose typed text differs from the arena's header pushes its own ChangeHeader, so
    // one call can add up to seven steps and an unchanged header adds none; Bedit is read through
    // currentText because it is a combo box.
    const std::pair<HeaderField, QString> typed[] = {
        {HeaderField::name, Medit->text()},    {HeaderField::version, Vedit->text()},
        {HeaderField::creator, Cedit->text()}, {HeaderField::source, Iedit->text()},
        {HeaderField::sound, Sedit->text()},   {HeaderField::back, Bedit->currentText()}};
    for (const auto &[field, value] : typed)
        if (a.headerField(field) != value)
            a.history.push(new ChangeHeader(a, field, a.headerField(field), value));
    // The notes compare as lines: a value read from a file keeps its own spelling.
    const QString text = a.headerField(HeaderField::text);
    if (notesFromValue(text) != notes())
        a.history.push(new ChangeHeader(a, HeaderField::text, text, notesToValue(notes())));
}

// Writes under a Filling, so a commitHeader set off by these writes returns at once; a field is
// only rewritten when it differs, because QLineEdit::setText would also clear that field's own
// undo history and move its cursor.
void TMain::showHeader()
{
    if (!display)
        return;
    const Filling filling(*this);
    const Arena &a = display->arena;
    const std::pair<QLineEdit *, HeaderField> fields[] = {{Medit, HeaderField::name},
                                                          {Vedit, HeaderField::version},
                                                          {Cedit, HeaderField::creator},
                                                          {Iedit, HeaderField::source},
                                                          {Sedit, HeaderField::sound}};
    for (const auto &[edit, field] : fields)
        if (edit->text() != a.headerField(field))
            edit->setText(a.headerField(field));
    if (Bedit->currentText() != a.headerField(HeaderField::back))
        Bedit->setEditText(a.headerField(HeaderField::back));
    const QStringList lines = notesFromValue(a.headerField(HeaderField::text));
    // Compared as lines, like commitHeader, so a stored value that spells the same lines
    // differently leaves the memo and its undo steps alone.
    if (notes() != lines)
        Addmem->setPlainText(lines.join(QLatin1Char('\n')));
}

bool TMain::typing() const
{
    const QWidget *f = QApplication::focusWidget();
    if (!f)
        return false;
    // Any focused line edit, spin box, plain or rich text edit counts, as does an editable combo
    // box; a focused button or table gives false.
    if (qobject_cast<const QLineEdit *>(f) || qobject_cast<const QAbstractSpinBox *>(f) ||
        qobject_cast<const QPlainTextEdit *>(f) || qobject_cast<const QTextEdit *>(f))
        return true;
    // A cell of the function list is edited in a line edit of its own.
    if (const auto *box = qobject_cast<const QComboBox *>(f))
        return box->isEditable();
    return false;
}

// An editable combo box is unwrapped to its line edit and a spin box to its inner line edit; a
// non-editable combo box has no line edit and so gives false, like any other widget, and the key
// then goes to the arena's history.
bool TMain::textUndo(bool redo) const
{
    QWidget *f = QApplication::focusWidget();
    if (auto *box = qobject_cast<QComboBox *>(f))
        f = box->lineEdit();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(f))
        f = spin->findChild<QLineEdit *>();
    if (const auto *edit = qobject_cast<const QLineEdit *>(f))
        return redo ? edit->isRedoAvailable() : edit->isUndoAvailable();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(f))
        return redo ? memo->document()->isRedoAvailable() : memo->document()->isUndoAvailable();
    return false;
}

bool TMain::editorKey(QWidget *receiver, QKeyEvent *key)
{
    if (!display)
        return false;
    QWidget *window = receiver->window();
    // Keys of any other window, such as a dialog, pass through untouched.
    if (window != this && window != display)
        return false;
    // Runs before the press-only check so that releasing Space also reaches the display;
    // auto-repeats are skipped so holding the key does not flip the state.
    if (key->key() == Qt::Key_Space && !key->isAutoRepeat() && window == display)
        display->setSpaceHeld(key->type() == QEvent::KeyPress);
    if (key->type() != QEvent::KeyPress)
        return false;
    const bool undoKey = key->matches(QKeySequence::Undo);
    // Ctrl+Shift+Z and Ctrl+Y count as redo in addition to the platform's standard binding.
    const bool redoKey = key->matches(QKeySequence::Redo) ||
                         key->keyCombination() == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
                         key->keyCombination() == (Qt::CTRL | Qt::Key_Y);
    // Undo belongs to the text being typed while it has typing to take back.
    const bool editing = undoKey || redoKey ? textUndo(redoKey) : window == this && typing();
    // Example: Ctrl+Z in Medit after typing gives editing true, since the line edit can undo;
    // Ctrl+Z in Medit with nothing left to undo gives false, as does any non-undo key in the
    // display window.
    return display->shortcut(*key, editing);
}

void TMain::showGrid(int size)
{
    // Only a positive size is remembered, so switching the grid off keeps the size that G switches
    // back on.
    if (size > 0)
        lastGrid_ = size;
    gridOff->setChecked(size == 0);
    grid8->setChecked(size == 8);
    grid16->setChecked(size == 16);
    grid32->setChecked(size == 32);
}

void TMain::showReach(bool shown)
{
    reach->setChecked(shown);
}

void TMain::buildMenu()
{
    Menu1 = new QMenu(this);
    Menu1->setObjectName(QStringLiteral("Menu1"));
    QMenu *grid = Menu1->addMenu(QStringLiteral("Mriežka (G, Shift+G)"));
    auto *sizes = new QActionGroup(this);
    // Adds a checkable action to the grid submenu and to the exclusive group, so only one size
    // shows checked; triggering it passes its size to setGrid.
    auto gridAction = [&](const QString &text, int size) {
        QAction *a = grid->addAction(text);
        a->setCheckable(true);
        sizes->addAction(a);
        connect(a, &QAction::triggered, this, [this, size] {
            // The menu exists before setDisplay links a display.
            if (display)
                display->setGrid(size);
        });
        return a;
    };
    gridOff = gridAction(QStringLiteral("Vypnutá"), 0);
    grid8 = gridAction(QStringLiteral("8 px"), 8);
    grid16 = gridAction(QStringLiteral("16 px"), 16);
    grid32 = gridAction(QStringLiteral("32 px"), 32);
    // Matches the arena-less start until showGrid reports a size.
    gridOff->setChecked(true);
    reach = Menu1->addAction(QStringLiteral("Dosah všetkých funkcií (T)"));
    reach->setCheckable(true);
    // Being checkable, Qt flips the mark on trigger before the display toggles the reach.
    connect(reach, &QAction::triggered, this, [this] {
        if (display)
            display->toggleReach();
    });
    Menu1->addSeparator();
    check = Menu1->addAction(QStringLiteral("Kontrola prostredia (F7)"));
    connect(check, &QAction::triggered, this, [this] { onDisplay(&TDisplay::checkArena); });
    play = Menu1->addAction(QStringLiteral("Hrať (F5)"));
    connect(play, &QAction::triggered, this, [this] { onDisplay(&TDisplay::playTest); });
    Menu1->addSeparator();
    undoAction = Menu1->addAction(QStringLiteral("Späť (Ctrl+Z)"));
    connect(undoAction, &QAction::triggered, this, [this] { onDisplay(&TDisplay::undo); });
    redoAction = Menu1->addAction(QStringLiteral("Znova (Ctrl+Y)"));
    connect(redoAction, &QAction::triggered, this, [this] { onDisplay(&TDisplay::redo); });
}

void TMain::contextMenuEvent(QContextMenuEvent *event)
{
    // Shown without blocking, at the point where the right button was pressed.
    Menu1->popup(event->globalPos());
}
