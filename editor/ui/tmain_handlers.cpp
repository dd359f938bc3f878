// The panel's handlers: the names typed into its lists, the collection pickers, the apply rule
// and the buttons.
#include "editor/model/commands.h"
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "environment/envfile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

namespace {

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    // Both the main Return key and the keypad Enter commit a name.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    // Focus-in is handled first, then the editor's keys, then Enter; a key that editorKey claims
    // never reaches the name fields.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        selectPlaceholder(static_cast<QWidget *>(watched));
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType() &&
        editorKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event)))
        return true;
    if (isEnter(event)) {
        // A typed key reaches the combo box's line edit, so either one counts as that field.
        for (QComboBox *field : {list, Piclist, Bedit})
            if (watched == field || watched == field->lineEdit()) {
                nameCommitted(field);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void TMain::selectPlaceholder(QWidget *field)
{
    // Fields of the display window keep their own focus behaviour.
    if (field->window() != this)
        return;
    // Selected once the click that gave the focus has placed the cursor.
    if (auto *box = qobject_cast<QComboBox *>(field))
        field = box->lineEdit();
    if (auto *edit = qobject_cast<QLineEdit *>(field); edit && edit->text() == envkey::emptyText)
        QTimer::singleShot(0, edit, [edit] {
            // Checked again because the text may change before the deferred call runs.
            if (edit->text() == envkey::emptyText)
                edit->selectAll();
        });
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field);
        memo && memo->toPlainText() == envkey::emptyText)
        QTimer::singleShot(0, memo, [memo] {
            if (memo->toPlainText() == envkey::emptyText)
                memo->selectAll();
        });
}

void TMain::nameTyped(QComboBox *field)
{
    // Any typing clears the once-only mark, so the next Enter reports an unknown name again.
    if (field == reportedField_)
        reportedField_ = nullptr;
    if (field == Bedit)
        commitHeader(); // the text is saved as typed, picture or not
    const QString text = field->currentText();
    // Example: typing "tree" letter by letter acts only once the picture list finds the whole
    // name; "t" and "tr" show nothing.
    if (!display || !display->arena.imglist.tryFind(text))
        return;
    handled_[field] = text;
    guarded([&] { runNameHandler(field); });
}

void TMain::namePicked(QComboBox *field)
{
    // The list also reports a typed name that matches one of its items when the field is left:
    // that name has acted already.
    if (handled_.value(field) != field->currentText())
        nameCommitted(field);
}

void TMain::nameCommitted(QComboBox *field)
{
    if (!display)
        return;
    const QString text = field->currentText();
    const bool known = display->arena.imglist.tryFind(text) != nullptr;
    // A second Enter on the same unknown text in the same field does nothing, so its error shows
    // once; a known name clears the mark.
    if (!known && field == reportedField_ && text == reportedName_)
        return;
    reportedField_ = known ? nullptr : field;
    reportedName_ = text;
    handled_[field] = text;
    guarded([&] { runNameHandler(field); });
}

void TMain::runNameHandler(QComboBox *field)
{
    // Any field other than list and Piclist is taken to be Bedit.
    if (field == list)
        listChange();
    else if (field == Piclist)
        PiclistChange();
    else
        BeditExit();
}

void TMain::listChange()
{
    if (!display)
        return;
    TDisplay::showPicture(prev, display->changeprev(list->currentText()));
}

void TMain::PiclistChange()
{
    if (!display)
        return;
    TDisplay::showPicture(sprimg, display->changeprev(Piclist->currentText()));
    // The new picture name is applied to the selection as well as previewed.
    display->changeset();
}

void TMain::IeditExit()
{
    onDisplay(&TDisplay::changeimg);
}

void TMain::SeditExit()
{
    onDisplay(&TDisplay::changewav);
}

void TMain::BeditExit()
{
    if (display)
        display->changebck();
}

void TMain::onDisplay(void (TDisplay::*operation)())
{
    // The lambda copies the pointer, so it names the display as it was when the operation was
    // asked for.
    if (TDisplay *target = display)
        guarded([target, operation] { (target->*operation)(); });
}

void TMain::SpeedButton1Click()
{
    // Only the file name is kept, without its folder; changeimg runs even when the dialog is
    // cancelled.
    if (executeDialog(this, Open1))
        Iedit->setText(QFileInfo(Open1.fileName).fileName());
    onDisplay(&TDisplay::changeimg);
}

void TMain::SpeedButton2Click()
{
    if (executeDialog(this, Open2))
        Sedit->setText(QFileInfo(Open2.fileName).fileName());
    onDisplay(&TDisplay::changewav);
}

void TMain::XspinChange()
{
    if (!applies() || !display)
        return;
    // Typing into one field is one step of the history; "Použi" is a step of its own.
    const QObject *fields[] = {Xspin, Yspin, Zspin, Lspin,  Ohedit, Obedit,
                               Gedit, Mspin, Hspin, angbox, aspin};
    const QObject *from = sender();
    int key = -1;
    // Each field gets its own merge key, so repeated changes in one spin box can join one step.
    // Example: Zspin has index 2 and gives fieldMergeKey + 2; an unlisted sender keeps -1.
    for (int i = 0; i < int(std::size(fields)); ++i)
        if (from == fields[i])
            key = fieldMergeKey + i;
    guarded([&] { display->changeset(key); });
}

void TMain::PushboxClick()
{
    if (applies() && display)
        guarded([this] { display->changeset(); });
}

void TMain::Button1Click()
{
    onDisplay(&TDisplay::createsprite);
}

void TMain::Button2Click()
{
    onDisplay(&TDisplay::deletesprite);
}

void TMain::Button4Click()
{
    onDisplay(&TDisplay::selnon);
}

void TMain::Button7Click()
{
    const bool expand = Button7->text() == QLatin1String("func >>");
    GroupBox3->resize(expand ? 393 : 185, GroupBox3->height());
    // Example: expanding gives 595 − 6 = 589 client pixels, collapsing gives 387 − 6 = 381.
    const int client = (expand ? expandedWidth : collapsedWidth) - frameWidth;
    // Grown past the screen's right edge, the panel moves left until it fits.
    const QRect frame = frameGeometry();
    // The outer width is the current frame's borders plus the new client width, measured before
    // the resize.
    const int outer = frame.width() - width() + client;
    if (const QScreen *s = screen(); s && expand) {
        const QRect area = s->availableGeometry();
        // Example: with an area from 0 to 1920, a frame at left 1500 and an outer width of 595,
        // the right edge would reach 2095, so the panel moves to 1325.
        if (frame.left() + outer > area.left() + area.width())
            move(std::max(area.left(), area.left() + area.width() - outer), frame.top());
    }
    setFixedWidth(client);
    funclist->setVisible(expand);
    Button7->setText(expand ? QStringLiteral("<< func") : QStringLiteral("func >>"));
}

void TMain::Button3Click()
{
    onDisplay(&TDisplay::save);
}

void TMain::Button5Click()
{
    onDisplay(&TDisplay::load);
}

void TMain::Button6Click()
{
    close();
}

void TMain::closeEvent(QCloseEvent *event)
{
    // A refused close leaves the window open and does not emit closed.
    if (display && !display->confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
