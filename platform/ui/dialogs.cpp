/*
 * Routes every standard dialog through one Dialogs object. QtDialogs shows real Qt boxes;
 * ScriptedDialogs answers from queues and records what was asked. dialogs() returns whichever
 * object a DialogsOverride installed, falling back to a static QtDialogs. Overrides nest, each
 * restoring its predecessor when destroyed. The free shortcuts parent each box to the active
 * window. guarded() turns an exception thrown by an action into an error box.
 */
#include "platform/ui/dialogs.h"

#include "platform/core/error.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace {
// Null means the Qt dialogs are used; each DialogsOverride saves and restores the value, so
// overrides must end in reverse order.
Dialogs *current = nullptr;

QString boxTitle()
{
    return QCoreApplication::applicationName();
}
} // namespace

QString qtFileFilter(const QString &filter)
{
    // For example, "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)". A trailing
    // caption without patterns is dropped.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

bool QtDialogs::execute(QWidget *parent, FileDialog &dialog)
{
    QFileDialog box(parent, dialog.title, dialog.initialDir, qtFileFilter(dialog.filter));
    box.setObjectName(dialog.objectName);
    if (dialog.forSaving) {
        box.setFileMode(QFileDialog::AnyFile);
        box.setAcceptMode(QFileDialog::AcceptSave);
        // Choosing an existing file returns at once, with no prompt to overwrite it.
        box.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        box.setFileMode(QFileDialog::ExistingFile);
        box.setAcceptMode(QFileDialog::AcceptOpen);
    }
    QString suffix = dialog.defaultExt;
    // Both "*.zki" and "zki" give the suffix "zki".
    suffix.remove(QStringLiteral("*."));
    box.setDefaultSuffix(suffix);
    if (!dialog.fileName.isEmpty()) {
        const QFileInfo current(dialog.fileName);
        // A relative name only preselects its file name; the box stays in initialDir.
        if (current.isAbsolute())
            box.setDirectory(current.absolutePath());
        box.selectFile(current.fileName());
    }
    // On cancel, or when nothing was selected, fileName keeps its earlier value.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.fileName = box.selectedFiles().constFirst();
    return true;
}

namespace {

// A modal box above every window, the progress window (which stays on top) included, so that
// a message shown while it is up can be read and answered.
void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
             const QString &details = {})
{
    QMessageBox box(icon, boxTitle(), text, QMessageBox::Ok, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

} // namespace

void QtDialogs::error(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, text);
}

void QtDialogs::message(QWidget *parent, const QString &text, const QString &details)
{
    // Only messages that carry details are also written to standard error.
    if (!details.isEmpty())
        std::fprintf(stderr, "%s\n%s\n", qPrintable(text), qPrintable(details));
    showBox(parent, QMessageBox::Information, text, details);
}

int QtDialogs::question(QWidget *parent, const QString &text, const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, boxTitle(), text, QMessageBox::NoButton, parent);
    // Buttons are kept in caption order, so a position in made is the index returned.
    std::vector<QAbstractButton *> made;
    for (const QString &caption : buttons)
        made.push_back(box.addButton(caption, QMessageBox::ActionRole));
    if (!made.empty()) {
        // The first button answers Enter and the last answers Escape, so closing the box picks the
        // last one.
        box.setDefaultButton(static_cast<QPushButton *>(made.front()));
        box.setEscapeButton(made.back());
    }
    box.exec();
    const auto it = std::find(made.begin(), made.end(), box.clickedButton());
    // With no buttons, or no match for the clicked button, the result is buttons.size() - 1, which
    // is -1 for an empty list.
    return it == made.end() ? int(buttons.size()) - 1 : int(it - made.begin());
}

bool ScriptedDialogs::execute(QWidget *, FileDialog &dialog)
{
    // Every dialog is recorded as shown, including those that are then cancelled.
    asked.push_back(dialog);
    if (answers.empty())
        return false;
    const std::optional<QString> answer = answers.front();
    answers.erase(answers.begin());
    if (!answer)
        return false;
    dialog.fileName = *answer;
    return true;
}

void ScriptedDialogs::error(QWidget *, const QString &text)
{
    errors << text;
}

void ScriptedDialogs::message(QWidget *, const QString &text, const QString &details)
{
    messages << text;
    // An empty string is appended too, so details stays index for index with messages.
    this->details << details;
}

int ScriptedDialogs::question(QWidget *, const QString &text, const QStringList &buttons)
{
    questions << text;
    // With no replies queued, the answer is the last button, as closing the box gives.
    if (replies.empty())
        return int(buttons.size()) - 1;
    const int reply = replies.front();
    replies.erase(replies.begin());
    return reply;
}

Dialogs &dialogs()
{
    static QtDialogs qt;
    return current ? *current : qt;
}

DialogsOverride::DialogsOverride(Dialogs &replacement) : previous_(current)
{
    current = &replacement;
}

DialogsOverride::~DialogsOverride()
{
    current = previous_;
}

void showError(const QString &text)
{
    dialogs().error(QApplication::activeWindow(), text);
}

void showMessage(const QString &text, const QString &details)
{
    dialogs().message(QApplication::activeWindow(), text, details);
}

int askQuestion(const QString &text, const QStringList &buttons)
{
    return dialogs().question(QApplication::activeWindow(), text, buttons);
}

bool executeDialog(QWidget *parent, FileDialog &dialog)
{
    return dialogs().execute(parent, dialog);
}

bool guarded(const std::function<void()> &action)
{
    // Only Error and std::exception are caught, in that order; anything else leaves guarded().
    try {
        action();
        return true;
    } catch (const Error &e) {
        showError(e.text());
    } catch (const std::exception &e) {
        // what() is read as text in the local 8-bit encoding.
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
