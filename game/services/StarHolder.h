// The rating dialog's row of stars: a star tapped selects that many, lights the stars up to it
// and darkens the rest, and stores the count.
#pragma once

#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"
#include "game/services/Star.h"

#include <vector>

class StarHolder : public engine::Component {
 public:
  std::vector<engine::Ref<BaseStar>> starsUI;  // in display order
  Tamsel::Events::RegisterEvent OnStarClicked;
  engine::Ref<Tamsel::IntObject> stars;

  // Handler "StarClicked": objs[1] is the count.
  void StarClicked(const Objs& objs);
  // Positions below `starSelected` light up, the others go dark.
  void StarClicked(std::int32_t starSelected);

  void onEnable() override { OnStarClicked.Register(this, "StarClicked"); }
  void onDisable() override { OnStarClicked.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};
