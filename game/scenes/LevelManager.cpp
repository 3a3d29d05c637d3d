/*
 * Finds the current level through the map loader and ties a level object's five announcements to
 * its handlers. LevelManager fetches the loader whenever it is enabled, while LevelObject stays
 * registered from creation to destruction. The handler names given to Register are the ones
 * reflect enters, so a renamed handler has to change in both places.
 */
#include "game/scenes/LevelManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/core/GameManager.h"
#include "game/scenes/MapManager.h"

namespace Map {

::Tamsel::Map::LevelData* LevelManager::currentLevel() const {
  // The loader, its current map and that map's level can each be missing, so every link is checked
  // before the next is followed.
  auto* loader = mapLoader_.get();
  auto* map = loader ? loader->currentMap.get() : nullptr;
  return map ? map->currentLevel.get() : nullptr;
}

void LevelManager::onEnable() {
  // A GameManager whose own map loader is empty clears the value as well.
  if (GameManager* game = GameManager::instance()) mapLoader_ = game->mapLoader.get();
}

void LevelManager::reflect(engine::TypeRegistry& r) {
  r.type<LevelManager, engine::Component>("Map.LevelManager")
      .field<&LevelManager::state>("state")
      .field<&LevelManager::levelObjects>("levelObjects")
      .property<&LevelManager::mapLoader>("mapLoader");
}

void LevelObject::onCreate() {
  LevelStart.Register(this, "DoLevelStart");
  LevelPlay.Register(this, "DoLevelPlay");
  LevelComplete.Register(this, "DoLevelComplete");
  LevelFail.Register(this, "DoLevelFail");
  LevelEnd.Register(this, "DoLevelEnd");
}

void LevelObject::onDestroy() {
  // Undoes the five registrations of onCreate; an event added there needs its line here too, or it
  // would outlive the object.
  LevelStart.Unregister();
  LevelPlay.Unregister();
  LevelComplete.Unregister();
  LevelFail.Unregister();
  LevelEnd.Unregister();
}

void LevelObject::reflect(engine::TypeRegistry& r) {
  r.type<LevelObject, engine::Component>("Map.LevelObject")
      .field<&LevelObject::LevelStart>("LevelStart")
      .field<&LevelObject::LevelPlay>("LevelPlay")
      .field<&LevelObject::LevelComplete>("LevelComplete")
      .field<&LevelObject::LevelFail>("LevelFail")
      .field<&LevelObject::LevelEnd>("LevelEnd")
      .handler<&LevelObject::DoLevelStart>("DoLevelStart")
      .handler<&LevelObject::DoLevelPlay>("DoLevelPlay")
      .handler<&LevelObject::DoLevelComplete>("DoLevelComplete")
      .handler<&LevelObject::DoLevelFail>("DoLevelFail")
      .handler<&LevelObject::DoLevelEnd>("DoLevelEnd");
}

}  // namespace Map
