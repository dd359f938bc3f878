/*
 * Undo commands that hold a reference to the Arena and name objects by ObjectId, looking them up
 * again on each redo and undo, so an object that is gone is skipped. InsertObject keeps the id and
 * index from its first redo and passes them back on later redos, so a re-inserted object keeps its
 * identity and place. ChangeObject and ChangeHeader fold consecutive pushes that share an id()
 * into one step. A merge that returns to the starting state marks the step obsolete, and
 * QUndoStack then drops it. An id of -1 never merges.
 */
#include "editor/model/commands.h"

using editor::Tstaticsprite;

namespace {

// Keys of header changes: one per field, apart from the object changes' keys.
constexpr int headerKey = 1000;

} // namespace

InsertObject::InsertObject(Arena &arena, const ObjectState &state, int index, const QString &text)
    : QUndoCommand(text), arena_(arena), state_(state), index_(index)
{
}

void InsertObject::redo()
{
    // On later redos, the id from the first redo is passed back in.
    Tstaticsprite *o = arena_.insert(state_, index_, id_);
    id_ = o->id;
    // Creation passes index -1, and reading the real position back makes every later redo insert
    // the object where it first landed.
    index_ = arena_.indexOf(id_);
}

void InsertObject::undo()
{
    // The selection is cleared first, so it never points at a removed object.
    if (Tstaticsprite *o = arena_.find(id_); o && o == arena_.selected())
        arena_.select(nullptr);
    arena_.remove(id_);
}

RemoveObject::RemoveObject(Arena &arena, ObjectId id, const QString &text)
    : QUndoCommand(text), arena_(arena), id_(id)
{
}

void RemoveObject::redo()
{
    Tstaticsprite *o = arena_.find(id_);
    // If the object is already gone, nothing is recorded; state_.picture stays null, and undo then
    // does nothing.
    if (!o)
        return;
    // The state and index are taken when redo runs, not at construction, so undo restores the
    // object exactly as it was at deletion, in its place in the world's order.
    state_ = arena_.stateOf(*o);
    index_ = arena_.indexOf(id_);
    if (o == arena_.selected())
        arena_.select(nullptr);
    arena_.remove(id_);
}

void RemoveObject::undo()
{
    if (state_.picture)
        arena_.insert(state_, index_, id_);
}

ChangeObject::ChangeObject(Arena &arena, ObjectId id, const ObjectState &before,
                           const ObjectState &after, const QString &text, int mergeKey)
    : QUndoCommand(text), arena_(arena), object_(id), before_(before), after_(after),
      mergeKey_(mergeKey)
{
}

void ChangeObject::redo()
{
    if (Tstaticsprite *o = arena_.find(object_))
        arena_.setState(*o, after_);
}

void ChangeObject::undo()
{
    if (Tstaticsprite *o = arena_.find(object_))
        arena_.setState(*o, before_);
}

bool ChangeObject::mergeWith(const QUndoCommand *other)
{
    // The cast relies on QUndoStack calling mergeWith only between commands with equal id().
    // ChangeObject keys and header keys (1000 and up) must therefore never coincide.
    const auto *next = static_cast<const ChangeObject *>(other);
    // The same key on a different object starts a new step.
    if (next->object_ != object_)
        return false;
    // The step keeps its own before_ and takes the newer after_. For example, typing 1 and then 12
    // into x from 0 gives one step, from 0 to 12.
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
}

ChangeBackground::ChangeBackground(Arena &arena, const ImagePtr &before, const ImagePtr &after)
    : QUndoCommand(QStringLiteral("Pozadie")), arena_(arena), before_(before), after_(after)
{
}

void ChangeBackground::redo()
{
    arena_.setBackground(after_);
}

void ChangeBackground::undo()
{
    arena_.setBackground(before_);
}

ChangeHeader::ChangeHeader(Arena &arena, HeaderField field, const QString &before,
                           const QString &after)
    : QUndoCommand(QStringLiteral("Hlavička")), arena_(arena), field_(field), before_(before),
      after_(after)
{
}

void ChangeHeader::redo()
{
    arena_.setHeaderField(field_, after_);
}

void ChangeHeader::undo()
{
    arena_.setHeaderField(field_, before_);
}

int ChangeHeader::id() const
{
    // There is one key per header field, so typing in one field merges, while moving to another
    // field starts a new step.
    return headerKey + int(field_);
}

bool ChangeHeader::mergeWith(const QUndoCommand *other)
{
    // The field needs no check, because equal ids already mean the same field.
    after_ = static_cast<const ChangeHeader *>(other)->after_;
    setObsolete(after_ == before_);
    return true;
}

ChangeImages::ChangeImages(Arena &arena, std::vector<ImagePtr> before, std::vector<ImagePtr> after)
    : QUndoCommand(QStringLiteral("Kolekcia obrázkov")), arena_(arena), before_(std::move(before)),
      after_(std::move(after))
{
}

void ChangeImages::redo()
{
    arena_.setImages(after_);
}

void ChangeImages::undo()
{
    arena_.setImages(before_);
}

ChangeSounds::ChangeSounds(Arena &arena, std::vector<WavePtr> before, std::vector<WavePtr> after)
    : QUndoCommand(QStringLiteral("Kolekcia zvukov")), arena_(arena), before_(std::move(before)),
      after_(std::move(after))
{
}

void ChangeSounds::redo()
{
    arena_.setSounds(after_);
}

void ChangeSounds::undo()
{
    arena_.setSounds(before_);
}
