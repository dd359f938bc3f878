// The display's editing beyond the panel's buttons: undo and redo, the shortcuts, snapping,
// the reach of every turret, zoom and pan.
#include "editor/model/commands.h"
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "platform/core/units.h"
#include "platform/ui/surfaceview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using editor::Tstaticsprite;

void TDisplay::undo()
{
    // The header fields are committed first, even during a drag, so header text typed but not yet
    // committed is on the history before anything is undone.
    panel_.commitHeader();
    if (mouseHeld)
        return; // not in the middle of a drag
    // QUndoStack::undo reverts the top step; afterHistoryMove then brings the panel and the frame
    // up to date.
    arena.history.undo();
    afterHistoryMove();
}

void TDisplay::redo()
{
    if (mouseHeld)
        return;
    arena.history.redo();
    afterHistoryMove();
}

void TDisplay::afterHistoryMove()
{
    // The panel shows the selected object as it now is; an object the step took away is no
    // longer selected.
    if (Tstaticsprite *o = arena.selected()) {
        // selectObject refills the panel from the object's current state, which the step may have
        // changed.
        selectObject(o);
    } else if (panel_.Button2->isEnabled()) {
        // An enabled Delete button means a selection was shown; with no object selected, only
        // Create remains enabled.
        setButtons(true, false, false);
    }
    requestFrame();
}

void TDisplay::moveSelected(int dx, int dy)
{
    Tstaticsprite *o = arena.selected();
    if (!o)
        return;
    const ObjectState before = arena.stateOf(*o);
    ObjectState after = before;
    // From where it lies: a place given beyond the bounds is shown at the bound.
    after.sprite.x = std::clamp(Round(o->x()) + dx, -Arena::maxSide, Arena::maxSide);
    after.sprite.y = std::clamp(Round(o->y()) + dy, -Arena::maxSide, Arena::maxSide);
    // When the clamp leaves the place unchanged, no empty step is pushed.
    if (after == before)
        return;
    // push runs the command's redo, so the object has moved by the time the panel is updated.
    arena.history.push(new ChangeObject(arena, o->id, before, after, QStringLiteral("Posun")));
    // The Filling guard keeps the spin boxes' handlers from recording the move a second time.
    const TMain::Filling filling(panel_);
    panel_.Xspin->setValue(after.sprite.x);
    panel_.Yspin->setValue(after.sprite.y);
}

void TDisplay::duplicateSelected()
{
    Tstaticsprite *o = arena.selected();
    if (!o)
        return;
    ObjectState copy = arena.stateOf(*o);
    // Only the upper bound can be exceeded, since 16 is added.
    copy.sprite.x = std::min(Round(o->x()) + 16, Arena::maxSide);
    copy.sprite.y = std::min(Round(o->y()) + 16, Arena::maxSide);
    auto *insert = new InsertObject(arena, copy, -1, QStringLiteral("Kópia"));
    arena.history.push(insert);
    // The new object exists only after push has run the insert, so it is looked up by the id the
    // command gives.
    selectObject(arena.find(insert->object()));
}

void TDisplay::setGrid(int size)
{
    // Any size that is not one of gridSizes turns the grid off; setGrid(12), for example, gives 0.
    view.grid = std::find(std::begin(gridSizes), std::end(gridSizes), size) != std::end(gridSizes)
                    ? size
                    : 0;
    panel_.showGrid(view.grid);
    requestFrame();
}

void TDisplay::toggleGrid()
{
    // Back on at the size it had.
    static_assert(std::size(gridSizes) > 1);
    // The panel remembers the last size that was on, so G brings back 8, 16 or 32 rather than
    // always the first.
    setGrid(view.grid > 0 ? 0 : panel_.lastGrid());
}

void TDisplay::cycleGrid()
{
    const auto *at = std::find(std::begin(gridSizes), std::end(gridSizes), view.grid);
    // Moves to the next size, wrapping from the last back to the first: 16 gives 32, 32 gives 8,
    // and 0 (off) gives 8.
    setGrid(at == std::end(gridSizes) || at + 1 == std::end(gridSizes) ? gridSizes[0] : at[1]);
}

void TDisplay::toggleReach()
{
    arena.markers.everyReach = !arena.markers.everyReach;
    panel_.showReach(arena.markers.everyReach);
    requestFrame();
}

void TDisplay::resetView()
{
    view.zoom = 1.0;
    view.pan = QPoint();
    requestFrame();
}

QPoint TDisplay::snapped(QPoint corner, bool nearest) const
{
    const int g = view.grid;
    if (g <= 0)
        return corner;
    const auto snap = [g, nearest](int v) {
        // With g 16: v -5 floors to -16 but rounds to 0; v 24 rounds to 32 (1.5 rounds away from
        // zero) but floors to 16.
        const double cells = nearest ? std::round(double(v) / g) : std::floor(double(v) / g);
        return std::clamp(int(cells) * g, -Arena::maxSide, Arena::maxSide);
    };
    return QPoint(snap(corner.x()), snap(corner.y()));
}

bool TDisplay::shortcut(const QKeyEvent &key, bool typing)
{
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool shift = mods == Qt::ShiftModifier;
    // These work wherever the keyboard is.
    if (plain && key.key() == Qt::Key_F5) {
        guarded([this] { playTest(); });
        return true;
    }
    if (plain && key.key() == Qt::Key_F7) {
        guarded([this] { checkArena(); });
        return true;
    }
    if (ctrl && key.key() == Qt::Key_S) {
        guarded([this] { saveCurrent(); });
        return true;
    }
    // The keys below would clash with text editing, so a field being edited keeps them.
    if (typing)
        return false;
    if (key.matches(QKeySequence::Undo)) {
        guarded([this] { undo(); });
        return true;
    }
    // Ctrl+Shift+Z and Ctrl+Y also redo, whatever the platform's own redo binding is.
    if (key.matches(QKeySequence::Redo) ||
        (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key.key() == Qt::Key_Z) ||
        (ctrl && key.key() == Qt::Key_Y)) {
        guarded([this] { redo(); });
        return true;
    }
    if (mouseHeld)
        return false; // nothing changes an object while it is dragged
    const int step = shift ? 10 : 1;
    switch (key.key()) {
    case Qt::Key_Delete:
        // Without a selection Delete is not claimed, so it can act elsewhere.
        if (!plain || !arena.selected())
            return false;
        guarded([this] { deletesprite(); });
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!(plain || shift) || !arena.selected())
            return false;
        const int dx = key.key() == Qt::Key_Left ? -step : key.key() == Qt::Key_Right ? step : 0;
        const int dy = key.key() == Qt::Key_Up ? -step : key.key() == Qt::Key_Down ? step : 0;
        guarded([&] { moveSelected(dx, dy); });
        return true;
    }
    case Qt::Key_D:
        if (!ctrl)
            return false;
        guarded([this] { duplicateSelected(); });
        return true;
    case Qt::Key_Escape:
        if (!plain)
            return false;
        selnon();
        return true;
    case Qt::Key_G:
        if (plain)
            toggleGrid();
        else if (shift)
            cycleGrid();
        else
            return false;
        return true;
    case Qt::Key_T:
        if (!plain)
            return false;
        toggleReach();
        return true;
    case Qt::Key_0:
        if (!ctrl)
            return false;
        resetView();
        return true;
    default:
        return false;
    }
}

bool TDisplay::viewEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Without Ctrl the wheel is not handled here, so its default handling goes on.
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // A notch is 120 units; smaller deltas, such as a touchpad sends, give 0 steps and are
        // consumed without zooming.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps == 0)
            return true;
        // Each notch scales by 1.25 about the cursor: zoom 1 and two notches up give 1.5625, one
        // down gives 0.8.
        view.zoomAbout(wheel->position().toPoint(), view.zoom * std::pow(1.25, steps));
        requestFrame();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool pan = mouse->button() == Qt::MiddleButton ||
                         (mouse->button() == Qt::LeftButton && spaceHeld_);
        if (!pan)
            return false;
        panning_ = true;
        panFrom_ = mouse->position().toPoint();
        panOrigin_ = view.pan;
        output->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove:
        if (!panning_)
            return false;
        // The pan is the one at the press plus the distance moved since, so the view follows the
        // cursor without drift.
        view.pan = panOrigin_ + static_cast<QMouseEvent *>(event)->position().toPoint() - panFrom_;
        requestFrame();
        return true;
    case QEvent::MouseButtonRelease:
        if (!panning_)
            return false;
        // buttons() lists the buttons still held after this release; while the middle or left one
        // remains down, panning continues.
        if (static_cast<QMouseEvent *>(event)->buttons() & (Qt::MiddleButton | Qt::LeftButton))
            return true;
        panning_ = false;
        output->setCursor(Qt::CrossCursor);
        return true;
    default:
        return false;
    }
}
