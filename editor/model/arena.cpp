/*
 * Keeps an arena being edited: its header, picture and sound lists, background, and objects, each
 * a Tstaticsprite created in Engine with a Tfunct linked to it and held in objects_ in list order.
 * Objects pass through ObjectState: stateOf reads a sprite into one and setState writes one back,
 * and the panel's values (takePanelSprite, created, changeset, panelValues) and the file records
 * (loadedState, records) are converted through it. A sprite's place is clamped to ±maxSide, but
 * the given place is kept beside it, so an object pushed to the bound is written as it was given.
 * Object changes end in touch(), header changes in headerChanged.
 */
#include "editor/model/arena.h"

#include "editor/model/functrows.h"
#include "platform/core/units.h"

#include <algorithm>
#include <climits>

using editor::Tfunct;
using editor::Tstaticsprite;

namespace {

// Clamps a place or size to ±Arena::maxSide: maxSide + 10 becomes maxSide, and anything inside the
// bounds is unchanged.
int kept(int v)
{
    return std::clamp(v, -Arena::maxSide, Arena::maxSide);
}

// In the name fields of an object the panel's placeholder stands for no name: a sound or debris
// called "<empty>" would be looked up by the game and not found.
QString nameOf(const QString &field)
{
    return field == envkey::emptyText ? QString() : field;
}

// The place an object is written with: the one it was given while it still lies where that
// put it (kept within the bounds), else where it lies now.
int given(int place, int givenPlace)
{
    // Example: an object given x maxSide + 50 lies at maxSide and is written as maxSide + 50; once
    // it is moved to 100 it is written as 100.
    return place == kept(givenPlace) ? givenPlace : place;
}

} // namespace

Arena::Arena(QObject *parent) : QObject(parent)
{
    header_.back = envkey::emptyText; // what the panel shows before a background is named
}

namespace {

// One map from field to member serves both the getter and the setter; text falls out of the switch
// to the final return, so every field has a member.
QString EnvHeader::*headerMember(HeaderField field)
{
    switch (field) {
    case HeaderField::name:
        return &EnvHeader::name;
    case HeaderField::version:
        return &EnvHeader::version;
    case HeaderField::creator:
        return &EnvHeader::creator;
    case HeaderField::source:
        return &EnvHeader::source;
    case HeaderField::sound:
        return &EnvHeader::sound;
    case HeaderField::back:
        return &EnvHeader::back;
    case HeaderField::text:
        break;
    }
    return &EnvHeader::text;
}

} // namespace

QString Arena::headerField(HeaderField field) const
{
    return header_.*headerMember(field);
}

void Arena::setHeaderField(HeaderField field, const QString &value)
{
    QString &v = header_.*headerMember(field);
    // Setting the same value again changes nothing and emits no signal.
    if (v == value)
        return;
    v = value;
    emit headerChanged();
}

std::vector<ImagePtr> Arena::images() const
{
    std::vector<ImagePtr> out;
    for (int i = 0; i < imglist.count(); ++i)
        out.push_back(imglist.entry(i));
    return out;
}

void Arena::setImages(const std::vector<ImagePtr> &entries)
{
    // The list is replaced whole, in the order given.
    imglist.clear();
    for (const ImagePtr &e : entries)
        imglist.append(e);
}

void Arena::setSounds(const std::vector<WavePtr> &entries)
{
    Wave.setEntries(entries);
}

Arena::~Arena()
{
    // The commands refer to the objects; they go first.
    history.clear();
    // objects_ only points at sprites the engine created; it is emptied before the engine clears
    // them.
    objects_.clear();
    Engine.clear();
}

Tstaticsprite *Arena::find(ObjectId id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : objects_[i];
}

int Arena::indexOf(ObjectId id) const
{
    // A linear scan in list order; -1 when no object has the id, which find turns into null.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->id == id)
            return int(i);
    return -1;
}

Tstaticsprite *Arena::topmostAt(QPoint p) const
{
    Tstaticsprite *best = nullptr;
    for (Tstaticsprite *o : objects_) {
        // Hidden and dead objects never count, and an object on the same layer as the best so far
        // is skipped, so among equal layers the first in the list wins.
        if (!o->visible || o->dead() || (best && o->z() <= best->z()))
            continue;
        const long long left = Trunc(o->x()), top = Trunc(o->y());
        // The rectangle includes its left and top edges and excludes its right and bottom ones:
        // with left 10 and width 20 it covers x 10 to 29.
        if (p.x() >= left && p.x() < left + o->width() && p.y() >= top && p.y() < top + o->height())
            best = o;
    }
    return best;
}

ObjectState Arena::stateOf(const Tstaticsprite &o) const
{
    ObjectState s;
    s.picture = o.image;
    EnvSprite &v = s.sprite;
    // An object without a picture is read with an empty picture name.
    v.image = o.image ? o.image->name() : QString();
    v.x = given(Round(o.x()), o.givenX);
    v.y = given(Round(o.y()), o.givenY);
    v.z = o.z();
    v.width = o.width();
    v.height = o.height();
    v.live = o.live;
    v.material = o.material;
    v.hurt = o.hurt;
    v.onhit = o.onhit;
    v.onbrake = o.onbrake;
    v.gibs = o.gibs;
    v.angle = o.angle;
    v.alpha = o.alpha;
    v.push = o.push;
    // The funct values are read only when a Tfunct is linked; otherwise s.funct keeps its default.
    if (const Tfunct *f = o.funct)
        s.funct = f->values();
    return s;
}

void Arena::setState(Tstaticsprite &o, const ObjectState &s)
{
    const EnvSprite &v = s.sprite;
    o.image = s.picture;
    // A size absent from the state falls back to the picture's, and to 0 without a picture; either
    // is then clamped.
    o.setSize(kept(v.width.value_or(s.picture ? s.picture->width() : 0)),
              kept(v.height.value_or(s.picture ? s.picture->height() : 0)));
    o.setPosition(kept(v.x), kept(v.y));
    // The unclamped place is kept beside the clamped one, for stateOf to write back.
    o.givenX = v.x;
    o.givenY = v.y;
    o.setZ(v.z);
    o.live = v.live;
    o.material = v.material;
    o.hurt = v.hurt;
    o.onhit = v.onhit;
    o.onbrake = v.onbrake;
    o.gibs = v.gibs;
    o.angle = v.angle;
    o.alpha = v.alpha;
    o.push = v.push;
    if (Tfunct *f = o.funct)
        f->setValues(s.funct);
    touch();
}

Tstaticsprite *Arena::insert(const ObjectState &state, int index, ObjectId id)
{
    // Id 0 asks for a fresh id; a given id moves nextId_ past it, so later fresh ids never repeat
    // it: with nextId_ 5, inserting id 9 makes it 10.
    if (id == 0)
        id = nextId_++;
    else
        nextId_ = std::max(nextId_, id + 1);
    auto *o = Engine.create<Tstaticsprite>(id);
    auto *f = Engine.create<Tfunct>(markers);
    // The sprite and its Tfunct point at each other.
    o->funct = f;
    f->owner = o;
    setState(*o, state);
    // An index outside the list appends, and nothing needs layering again.
    if (index < 0 || index >= int(objects_.size())) {
        objects_.push_back(o);
        return o;
    }
    objects_.insert(objects_.begin() + index, o);
    // Among equal layers the one layered last lies beneath: layer the later objects of the
    // same layer again, in order, so that the drawing is what it was before this one left.
    for (size_t i = size_t(index) + 1; i < objects_.size(); ++i) {
        Tstaticsprite *later = objects_[i];
        if (later->z() != o->z())
            continue;
        const int z = later->z();
        // Each later object of the layer is moved to another layer and back; at INT_MAX it goes
        // down one instead of up, so z + 1 cannot overflow.
        later->setZ(z == INT_MAX ? z - 1 : z + 1);
        later->setZ(z);
    }
    return o;
}

void Arena::remove(ObjectId id)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    Tstaticsprite *o = objects_[i];
    // An unknown id was ignored above; the object leaves the list before the engine purges it, so
    // the list never holds it once killed.
    objects_.erase(objects_.begin() + i);
    if (Tfunct *f = o->funct)
        f->kill();
    o->kill();
    Engine.purge();
    touch();
}

void Arena::select(Tstaticsprite *object)
{
    // The previous selection loses its flag; a null object leaves nothing selected.
    if (Tstaticsprite *old = selected_)
        old->selected = false;
    selected_ = object;
    if (object)
        object->selected = true;
    touch();
}

ImagePtr Arena::backgroundPicture() const
{
    const TBackgroundSprite *b = background_;
    return b ? b->image : nullptr;
}

void Arena::setBackground(const ImagePtr &picture)
{
    TBackgroundSprite *b = background_;
    // The background sprite is created on the first call and reused after; each call sets it tiled
    // at layer -2 again.
    if (!b) {
        b = Engine.create<TBackgroundSprite>();
        background_ = b;
    }
    b->image = picture;
    b->tiled = true;
    b->setZ(-2);
    touch();
}

// The panel's picture (its size with it) and the sprite values creating and applying share.
void Arena::takePanelSprite(ObjectState &s, const PanelValues &p) const
{
    s.picture = imglist.find(p.picture);
    EnvSprite &v = s.sprite;
    v.image = s.picture->name();
    // The size always comes from the picture, so applying the panel gives an object its picture's
    // size.
    v.width = s.picture->width();
    v.height = s.picture->height();
    // The panel shows a place beyond the bounds at the bound; left there, it stays as given.
    v.x = p.x == kept(v.x) ? v.x : p.x;
    v.y = p.y == kept(v.y) ? v.y : p.y;
    v.z = p.z;
    v.live = p.live;
    v.onhit = nameOf(p.onhit);
    v.onbrake = nameOf(p.onbrake);
    v.gibs = nameOf(p.gibs);
    v.material = p.material;
    v.hurt = p.hurt;
    v.push = p.push;
}

ObjectState Arena::created(const PanelValues &p) const
{
    ObjectState s;
    takePanelSprite(s, p);
    // A new object starts at angle 0, alpha 255 and zero funct values, none of which the panel
    // sets on creation.
    s.sprite.angle = 0;
    s.sprite.alpha = 255;
    s.funct = EnvFunct::zero();
    return s;
}

void Arena::changeset(Tstaticsprite &o, const PanelValues &p)
{
    // Starting from the object's state keeps what the panel does not hold, the given place among
    // it.
    ObjectState s = stateOf(o);
    takePanelSprite(s, p);
    s.sprite.angle = p.angle;
    s.sprite.alpha = p.alpha;
    // A row that fails stops here: the rows before it and the sprite's values stay applied.
    struct Apply
    {
        Arena &arena;
        Tstaticsprite &object;
        const ObjectState &state;
        // setState runs when apply goes out of scope, whether the loop ends or a row throws, and
        // reads s as the rows left it.
        ~Apply() { arena.setState(object, state); }
    } apply{*this, o, s};
    // Only rows the panel supplies are set; a shorter list leaves the later rows as they were.
    for (int row = 0; row < functrows::count && row < p.funclist.size(); ++row)
        functrows::setCell(s.funct, row, p.funclist[row]);
}

PanelValues Arena::panelValues(const Tstaticsprite &o) const
{
    // Read through stateOf, so the panel shows the given place, not the clamped one; the size is
    // not carried.
    const ObjectState s = stateOf(o);
    PanelValues p;
    p.picture = s.sprite.image;
    p.x = s.sprite.x;
    p.y = s.sprite.y;
    p.z = s.sprite.z;
    p.live = s.sprite.live;
    p.hurt = s.sprite.hurt;
    p.onhit = s.sprite.onhit;
    p.onbrake = s.sprite.onbrake;
    p.gibs = s.sprite.gibs;
    p.angle = s.sprite.angle;
    p.material = s.sprite.material;
    p.alpha = s.sprite.alpha;
    p.push = s.sprite.push;
    for (int row = 0; row < functrows::count; ++row)
        p.funclist << functrows::cell(s.funct, row);
    return p;
}

QPoint Arena::dragged(const Tstaticsprite &o, QPoint pointer)
{
    // Offsets the pointer by units::div of each side by 2 and clamps the result to ±maxSide.
    return QPoint(kept(pointer.x() - units::div(o.width(), 2)),
                  kept(pointer.y() - units::div(o.height(), 2)));
}

void Arena::loadImages(const QString &path)
{
    imglist.loadFromFile(path);
}

void Arena::loadSounds(const QString &path)
{
    Wave.loadFromFile(path);
}

QStringList Arena::imageNames() const
{
    QStringList names;
    for (int i = 0; i < imglist.count(); ++i)
        names << imglist.entry(i)->name();
    return names;
}

QStringList Arena::soundNames() const
{
    QStringList names;
    for (int i = 0; i < Wave.count(); ++i)
        names << Wave.entry(i)->name();
    return names;
}

ObjectState Arena::loadedState(const EnvObject &object) const
{
    ObjectState s;
    s.picture = imglist.find(object.sprite.image);
    s.sprite = object.sprite;
    // The name is taken from the found picture rather than from the record.
    s.sprite.image = s.picture->name();
    // Missing sizes fall back to the picture's; both are clamped, and tiled is always cleared
    // below.
    s.sprite.width = kept(object.sprite.width.value_or(s.picture->width()));
    s.sprite.height = kept(object.sprite.height.value_or(s.picture->height()));
    s.sprite.tiled = false;
    // A record without funct values gets zero values.
    s.funct = object.funct.value_or(EnvFunct::zero());
    return s;
}

std::vector<EnvObject> Arena::records() const
{
    std::vector<EnvObject> out;
    out.reserve(objects_.size());
    for (const Tstaticsprite *o : objects_) {
        // Written through stateOf in list order, so each record carries the given place and the
        // current funct values.
        const ObjectState s = stateOf(*o);
        out.push_back(EnvObject{s.sprite, s.funct});
    }
    return out;
}
