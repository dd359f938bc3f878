// The computer as a player: "Ovláda počítač" in each preview menu, with the three strengths.
#include "game/ui/tmain.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>

// Adds a separator and a checkable submenu to the given menu. names[0] names the submenu and, with
// "Item" appended, its menu action; names[1] to names[3] name the easy, medium and hard actions in
// that order.
QMenu *Tmain::computerMenu(QMenu *menu, int player, const char *names[4])
{
    menu->addSeparator();
    QMenu *sub = menu->addMenu(QStringLiteral("Ovláda počítač"));
    sub->setObjectName(QLatin1String(names[0]));
    sub->menuAction()->setObjectName(QLatin1String(names[0]) + QStringLiteral("Item"));
    sub->menuAction()->setCheckable(true);
    // At most one strength; choosing the chosen one again hands the player back to a person.
    auto *group = new QActionGroup(sub);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const Strength strengths[3] = {Strength::easy, Strength::medium, Strength::hard};
    for (int i = 0; i < 3; ++i) {
        QAction *a = sub->addAction(strength::name(strengths[i]));
        a->setObjectName(QLatin1String(names[i + 1]));
        a->setCheckable(true);
        group->addAction(a);
        const Strength s = strengths[i];
        // The player and the strength are captured by value, so each action keeps its own pair
        // after the loop ends.
        connect(a, &QAction::triggered, this, [this, player, s] { pocitacClick(player, s); });
    }
    return sub;
}

void Tmain::pocitacClick(int player, Strength s)
{
    // Choosing the strength already in effect gives the player back to a person; any other choice
    // switches to that strength.
    setComputer(player, computer(player) == s ? Strength::person : s);
}

void Tmain::setComputer(int player, Strength s)
{
    const int i = player == 0 ? 0 : 1;
    QLineEdit *name = i == 0 ? meno1 : meno2;
    QMenu *menu = i == 0 ? pocitac1 : pocitac2;
    // The typed name is saved only on the step from person to computer. Moving between two
    // strengths would otherwise save the strength's display name as the person's name.
    if (computer_[i] == Strength::person && s != Strength::person)
        personName_[i] = name->text();
    if (s == Strength::person) {
        // The saved name is restored only when a computer really played, so setting person over
        // person keeps whatever is typed.
        if (computer_[i] != Strength::person)
            name->setText(personName_[i]);
        name->setReadOnly(false);
    } else {
        name->setText(strength::playerName(s));
        name->setReadOnly(true);
    }
    computer_[i] = s;
    menu->menuAction()->setChecked(s != Strength::person);
    // Action k is checked only when the strength's number equals k + 1, so the menu's actions must
    // follow the order of the strength numbers.
    const QList<QAction *> items = menu->actions();
    for (int k = 0; k < items.size(); ++k)
        items[k]->setChecked(int(s) == k + 1);
}
