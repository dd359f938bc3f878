#pragma once

#include "editor/model/arena.h"

#include <QUndoCommand>

// The changes of the arena, one small command each. Redo makes the change and undo takes it
// back exactly. A change that the panel's rules have already made when it is recorded (a drag,
// an applied panel) sets the same state again on its first redo, which changes nothing.
// Commands name objects by their id, so that an object brought back by an undo is the same one.

// A new object (created or duplicated), or one brought back.
class InsertObject : public QUndoCommand
{
public:
    InsertObject(Arena &arena, const ObjectState &state, int index, const QString &text);
    void redo() override;
    void undo() override;
    ObjectId object() const { return id_; }

private:
    Arena &arena_;
    ObjectState state_;
    int index_;
    ObjectId id_ = 0;
};

// An object deleted with its marker; undo puts it back in its place of the world's order.
class RemoveObject : public QUndoCommand
{
public:
    RemoveObject(Arena &arena, ObjectId id, const QString &text);
    void redo() override;
    void undo() override;

private:
    Arena &arena_;
    ObjectId id_;
    ObjectState state_;
    int index_ = -1;
};

// An object's values from one state to another. Consecutive changes of the same object that
// share a merge key (typing into one field, one drag) make one step.
class ChangeObject : public QUndoCommand
{
public:
    ChangeObject(Arena &arena, ObjectId id, const ObjectState &before, const ObjectState &after,
                 const QString &text, int mergeKey = -1);
    void redo() override;
    void undo() override;
    int id() const override { return mergeKey_; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    Arena &arena_;
    ObjectId object_;
    ObjectState before_, after_;
    int mergeKey_;
};

// The background's picture.
class ChangeBackground : public QUndoCommand
{
public:
    ChangeBackground(Arena &arena, const ImagePtr &before, const ImagePtr &after);
    void redo() override;
    void undo() override;

private:
    Arena &arena_;
    ImagePtr before_, after_;
};

// One field of the header; typing into a field makes one step.
class ChangeHeader : public QUndoCommand
{
public:
    ChangeHeader(Arena &arena, HeaderField field, const QString &before, const QString &after);
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    Arena &arena_;
    HeaderField field_;
    QString before_, after_;
};

// The picture or sound list loaded from another collection.
class ChangeImages : public QUndoCommand
{
public:
    ChangeImages(Arena &arena, std::vector<ImagePtr> before, std::vector<ImagePtr> after);
    void redo() override;
    void undo() override;

private:
    Arena &arena_;
    std::vector<ImagePtr> before_, after_;
};

class ChangeSounds : public QUndoCommand
{
public:
    ChangeSounds(Arena &arena, std::vector<WavePtr> before, std::vector<WavePtr> after);
    void redo() override;
    void undo() override;

private:
    Arena &arena_;
    std::vector<WavePtr> before_, after_;
};

// Consecutive changes of one object through one panel field merge under this key plus the
// field's number.
constexpr int fieldMergeKey = 100;
