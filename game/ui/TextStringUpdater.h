// A label that shows a text received through "UpdateText", between a prefix and a suffix.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"

#include <string>

namespace Tamsel::UI {

class TextStringUpdater : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> textBox;
  std::string prefix, suffix;
  Events::RegisterEvent DoUpdateText;
  Events::RegisterEvent DoReset;  // not joined
  std::string resetText;

  // objs[1] as text; failing that objs[0] as text; failing that a StringObject's value at
  // objs[0]. Anything else leaves the text as it is.
  void UpdateText(const Objs& objs);
  virtual void UpdateText(const std::string& msg);
  void Reset();

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::UI
