/*
 * Builds a placed object with its fixed id; other fields keep their defaults.
 */
#include "editor/model/tstaticsprite.h"

namespace editor {

Tstaticsprite::Tstaticsprite(TSpriteEngine &engine, ObjectId id) : TImageSpriteEx(engine), id(id) {}

} // namespace editor
