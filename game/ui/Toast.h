// A short message: "ShowToast" (objs[1] is the text) writes it and raises the animator's
// "showToast" flag; HideToast, called from the clip, lowers it.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"

#include <string>

namespace Tamsel::UI {

class Toast : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> textUI;
  engine::Ref<engine::Animator> animator;
  Events::RegisterEvent DoShowToast;

  void ShowToast(const Objs& objs);
  void ShowToast(const std::string& msg);
  void HideToast();

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::UI
