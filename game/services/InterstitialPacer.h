// Paces interstitial ads between matches: counts the level-end announcements in a shared value
// (it outlives the arena scenes) and asks for an interstitial after every `matchesPerAd`.
#pragma once

#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "game/scenes/LevelManager.h"

class InterstitialPacer : public Map::LevelObject {
 public:
  std::int32_t matchesPerAd = 3;
  engine::Ref<Tamsel::IntObject> matchesEnded;
  engine::Ref<Tamsel::Events::EventObject> DoShowAd;  // [pacer]

  void OnLevelEnd(::Tamsel::Map::LevelData* level) override;

  static void reflect(engine::TypeRegistry& r);
};
