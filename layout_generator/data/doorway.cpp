/*
 * Destroys a doorway's door object at once if it still exists, and keeps the reference to its
 * tile.
 */
#include "layout_generator/data/doorway.h"

#include "engine/object.h"
#include "layout_generator/data/tile.h"

void Doorway::DestroyDoorInstance() {
  if (engine::GameObject* door = DoorInstance.get()) engine::Object::DestroyImmediate(door);
}

Tile* Doorway::get_Tile() const { return tile_.get(); }

void Doorway::set_Tile(Tile* tile) { tile_ = engine::Ref<Tile>(tile); }
