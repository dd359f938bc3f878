#include "editor/model/tstaticsprite.h"

Tstaticsprite::Tstaticsprite(TSpriteEngine &engine, ObjectId id) : TImageSpriteEx(engine), id(id) {}
