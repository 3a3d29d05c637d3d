// The full-screen ad of the local ad service: a picture generated from the placement's name, a
// countdown of the seconds left and a close button, over everything else and taking every
// press. A rewarded video's close button is there from the start (closing early skips it); an
// interstitial's appears when its countdown ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

#include <string>

namespace engine::ui {
class Label;
}

namespace engine::services {

class AdService;

class AdScreen : public Component {
 public:
  static constexpr int kSortingOrder = 10000;

  // Builds the screen in the persistent scene; the service destroys it when the ad ends.
  static AdScreen& open(AdService& service, const std::string& placementId, bool rewarded);

  void onUpdate() override;

  static void reflect(TypeRegistry& r);

 private:
  AdService* service_ = nullptr;
  ui::Label* countdown_ = nullptr;
  SceneObject* close_ = nullptr;
};

// The close button's press handler.
class AdCloseButton : public Component, public ui::PointerHandler {
 public:
  void pointerClicked(const ui::PointerEvent&) override;
  static void reflect(TypeRegistry& r);

 private:
  friend class AdScreen;
  AdService* service_ = nullptr;
};

}  // namespace engine::services
