/*
 * A tool window that lists the arena check's findings and floats above the editor. setProblems
 * keeps its own copy of the findings, rebuilds the rows and sets the summary line from the same
 * list. Each row stores its finding's object index under Qt::UserRole, which the double-click
 * handler reads back to emit objectChosen.
 */
#include "editor/ui/tproblems.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWindow>

TProblems::TProblems(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Problems"));
    setWindowTitle(QStringLiteral("Kontrola prostredia"));
    resize(560, 260);
    summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("summary"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("list"));
    list->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(list);
    // Like the panel, the list floats over the display, but not over other programs (the game
    // started with F5) while they have the keyboard.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // windowHandle() is null until the widget has a native window, so before the first show
        // only later state changes set the flag.
        if (QWindow *w = windowHandle())
            w->setFlag(Qt::WindowStaysOnTopHint, s == Qt::ApplicationActive);
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const int index = item->data(Qt::UserRole).toInt();
        // A row with a negative index chooses no object, so double-clicking it emits nothing.
        if (index >= 0)
            emit objectChosen(index);
    });
}

void TProblems::setProblems(const std::vector<ArenaProblem> &problems)
{
    problems_ = problems;
    list->clear();
    for (const ArenaProblem &p : problems) {
        auto *item = new QListWidgetItem(problemLine(p), list);
        item->setData(Qt::UserRole, p.object);
        // Fatal findings are shown dark red and warnings dark amber.
        item->setForeground(p.fatal ? QColor(170, 0, 0) : QColor(120, 90, 0));
    }
    summary->setText(checkSummary(problems));
}
