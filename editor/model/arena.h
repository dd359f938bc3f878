#pragma once

#include "editor/model/objectstate.h"
#include "editor/model/tfunct.h"
#include "editor/model/tstaticsprite.h"
#include "platform/core/images.h"
#include "platform/core/sound.h"
#include "platform/core/spriteengine.h"

#include <QObject>
#include <QPoint>
#include <QUndoStack>
#include <vector>

// The fields of the environment's header, as the panel shows them.
enum class HeaderField { name, version, creator, source, sound, back, text };

// The arena being edited: the header, the sprite world holding the placed objects, their markers
// and the background, and the picture and sound lists they come from. The display shows it and
// the panel's operations change it, each change a command on `history`; it knows no widgets.
//
// Objects keep an order of their own, the world's list order as the file numbers them (creation
// order, loaded ones in the order loaded): an object that an undo brings back takes its old
// place again, which the sprite engine's creation list could not give it.
class Arena : public QObject
{
    Q_OBJECT
public:
    // Positions and sizes stay within this many pixels either way, as the game keeps them, so
    // that no drawing arithmetic can overflow.
    static constexpr int maxSide = 1 << 20;

    explicit Arena(QObject *parent = nullptr);
    ~Arena() override;

    TSpriteEngine Engine;
    ImageList imglist; // the arena's image collection
    WaveList Wave;     // the arena's sound collection
    MarkerStyle markers;
    // Every change as a command that can be undone; clean while the arena is as last saved or
    // loaded.
    QUndoStack history;

    // The header as the file keeps it; a fresh editor's fields all hold "<empty>". The notes
    // are kept as the file's one-line value.
    const EnvHeader &header() const { return header_; }
    QString headerField(HeaderField field) const;
    void setHeaderField(HeaderField field, const QString &value);

    // The lists' contents as a whole, to be put back by an undo.
    std::vector<ImagePtr> images() const;
    void setImages(const std::vector<ImagePtr> &entries);
    std::vector<WavePtr> sounds() const { return Wave.entries(); }
    void setSounds(const std::vector<WavePtr> &entries);

    // Placed objects in world order.
    const std::vector<editor::Tstaticsprite *> &objects() const { return objects_; }
    editor::Tstaticsprite *find(ObjectId id) const;
    // Place in world order, or -1.
    int indexOf(ObjectId id) const;
    // The topmost visible object whose rectangle holds the point: the greatest z, among equal
    // z the first in world order. Markers and the background have no size and are never found.
    editor::Tstaticsprite *topmostAt(QPoint world) const;

    ObjectState stateOf(const editor::Tstaticsprite &object) const;
    // Makes an object and its marker from a state, at that place of the world order (-1 or
    // past the end: last). A new id is given unless one is passed (an undo brings back the
    // same object). The state's picture must not be null.
    editor::Tstaticsprite *insert(const ObjectState &state, int index = -1, ObjectId id = 0);
    // Kills the object and its marker and frees them at once.
    void remove(ObjectId id);
    void setState(editor::Tstaticsprite &object, const ObjectState &state);

    editor::Tstaticsprite *selected() const { return selected_; }
    // Moves the selected mark; null ends the selection.
    void select(editor::Tstaticsprite *object);

    // The background, made the first time a picture is set: tiled, at layer -2.
    TBackgroundSprite *background() const { return background_; }
    ImagePtr backgroundPicture() const;
    void setBackground(const ImagePtr &picture);

    // The panel's operations, on values.
    //
    // A new object from the panel: its picture named by `picture` at its own size, the panel's
    // place and values, angle 0, alpha 255, a marker of zeros. Throws when the picture is
    // missing (nothing is made then). In onhit, onbrake and gibs, here and in changeset, the
    // placeholder "<empty>" is no name.
    ObjectState created(const PanelValues &panel) const;
    // Applies the whole panel to the object, in three steps: the picture (and its size), the
    // values, then the function rows in order. Throws at the first failure, keeping what was
    // applied before it (a missing picture changes nothing).
    void changeset(editor::Tstaticsprite &object, const PanelValues &panel);
    // What the panel shows for the object (the display's fill on selection).
    PanelValues panelValues(const editor::Tstaticsprite &object) const;
    // Where a drag puts the object's corner: its centre under the pointer, the halves of the
    // size truncated.
    static QPoint dragged(const editor::Tstaticsprite &object, QPoint pointer);

    // Replace a list by the collection's contents; a collection that cannot be read throws and
    // leaves the list as it was.
    void loadImages(const QString &path);
    void loadSounds(const QString &path);
    QStringList imageNames() const;
    QStringList soundNames() const;

    // An object as the loader makes it from the file: its picture (throws when missing), the
    // file's size or the picture's kept within maxSide, the file's place (the world keeps the
    // object within maxSide, and an object that has not moved is written back at the file's
    // place); a marker of zeros unless the file has a function section.
    ObjectState loadedState(const EnvObject &object) const;
    // The objects as the file writes them, in world order.
    std::vector<EnvObject> records() const;

    // Tells the display that what it shows has changed.
    void touch() { emit changed(); }

signals:
    void changed();
    void headerChanged();

private:
    void takePanelSprite(ObjectState &state, const PanelValues &panel) const;
    EnvHeader header_ = EnvHeader::editorShownDefaults();
    std::vector<editor::Tstaticsprite *> objects_;
    SpriteRef<editor::Tstaticsprite> selected_;
    SpriteRef<TBackgroundSprite> background_;
    ObjectId nextId_ = 1;
};
