// Asks for a rating once per run, after a configured number of won matches: when the menu comes
// back after a match (the map loader has loaded a stage since it was last seen) that was won, the
// count grows; when it reaches `winsBeforePrompt` the rating popup is requested by name.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "game/scenes/MapLoader.h"

class RatePrompt : public engine::Component {
 public:
  engine::Ref<Tamsel::BoolObject> matchWon;  // the last match's result
  engine::Ref<Tamsel::Map::MapLoader> mapLoader;
  engine::Ref<Tamsel::IntObject> stagesSeen;    // the loader's stage count at the last look
  engine::Ref<Tamsel::IntObject> wonMatches;    // counted this run
  engine::Ref<Tamsel::BoolObject> promptShown;  // this run
  std::int32_t winsBeforePrompt = 3;
  engine::Ref<Tamsel::Events::EventObject> OnOpenMenu;  // raised with (menuName)
  std::string menuName = "Rate";

  // The menu is back: counts a won match and opens the popup when it is time.
  void onStart() override;

  static void reflect(engine::TypeRegistry& r);
};
