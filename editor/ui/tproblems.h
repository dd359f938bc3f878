#pragma once

#include "editor/model/arenacheck.h"

#include <QWidget>

class QLabel;
class QListWidget;

// "Kontrola prostredia": the arena check's findings, the problems that would stop the game
// first, then the warnings. Double-clicking a finding of an object selects that object.
class TProblems : public QWidget
{
    Q_OBJECT
public:
    explicit TProblems(QWidget *parent = nullptr);

    void setProblems(const std::vector<ArenaProblem> &problems);
    const std::vector<ArenaProblem> &problems() const { return problems_; }

    QLabel *summary;
    QListWidget *list;

signals:
    // The object of a finding was chosen: its place in the world's order.
    void objectChosen(int index);

private:
    std::vector<ArenaProblem> problems_;
};
