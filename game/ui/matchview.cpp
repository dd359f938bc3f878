/*
 * Feeds key presses and releases on the match surface into the shared key table. Keypad Enter and
 * Backtab are normalised, so Return and Tab each use a single table entry. event catches Tab and
 * Backtab before Qt's focus handling, and focusNextPrevChild returning false also stops focus from
 * moving. Losing focus empties the table.
 */
#include "game/ui/matchview.h"

#include "platform/core/keyboard.h"

#include <QKeyEvent>

MatchView::MatchView(KeyTable &keys, QWidget *parent) : SurfaceView(parent), keys_(keys)
{
    setObjectName(QStringLiteral("output"));
    // StrongFocus lets the view take the focus, and so the key events.
    setFocusPolicy(Qt::StrongFocus);
}

int MatchView::tableKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Enter:
        return Qt::Key_Return;
    case Qt::Key_Backtab:
        return Qt::Key_Tab;
    default:
        return qtKey;
    }
}

bool MatchView::event(QEvent *event)
{
    // Tab and Shift+Tab are player 2's button 2: keep them from the focus chain.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (event->type() == QEvent::KeyPress)
                keyPressEvent(key);
            else
                keyReleaseEvent(key);
            // Returning true marks the event handled, so the base class never uses Tab to move the
            // focus.
            return true;
        }
    }
    return SurfaceView::event(event);
}

void MatchView::keyPressEvent(QKeyEvent *event)
{
    // Dropping auto-repeats makes a held key count as one press until it is released.
    if (!event->isAutoRepeat())
        keys_.press(tableKey(event->key()));
    event->accept();
}

void MatchView::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        keys_.release(tableKey(event->key()));
    event->accept();
}

void MatchView::focusOutEvent(QFocusEvent *event)
{
    // Releases that happen elsewhere never arrive here: forget every held key.
    keys_.releaseAll();
    SurfaceView::focusOutEvent(event);
}

bool MatchView::focusNextPrevChild(bool)
{
    return false;
}
