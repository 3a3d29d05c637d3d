// The rating dialog's rate-us button: opens the game's page in the app store, whatever the
// number of stars.
#pragma once

#include "engine/core/Component.h"
#include "game/core/ValueObjects.h"

class RateMyApp : public engine::Component {
 public:
  engine::Ref<Tamsel::IntObject> starsSelected;  // not read here

  void RateUsClicked();

  static void reflect(engine::TypeRegistry& r);
};
