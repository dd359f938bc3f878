#include "platform/ui/dialogs.h"

#include "platform/core/error.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <exception>

namespace {
Dialogs *current = nullptr;

QString boxTitle()
{
    return QCoreApplication::applicationName();
}
} // namespace

QString qtFileFilter(const QString &filter)
{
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
        box.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        box.setFileMode(QFileDialog::ExistingFile);
        box.setAcceptMode(QFileDialog::AcceptOpen);
    }
    QString suffix = dialog.defaultExt;
    suffix.remove(QStringLiteral("*."));
    box.setDefaultSuffix(suffix);
    if (!dialog.fileName.isEmpty()) {
        const QFileInfo current(dialog.fileName);
        if (current.isAbsolute())
            box.setDirectory(current.absolutePath());
        box.selectFile(current.fileName());
    }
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
    if (!details.isEmpty())
        std::fprintf(stderr, "%s\n%s\n", qPrintable(text), qPrintable(details));
    showBox(parent, QMessageBox::Information, text, details);
}

bool ScriptedDialogs::execute(QWidget *, FileDialog &dialog)
{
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
    this->details << details;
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

bool executeDialog(QWidget *parent, FileDialog &dialog)
{
    return dialogs().execute(parent, dialog);
}

bool guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const Error &e) {
        showError(e.text());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
