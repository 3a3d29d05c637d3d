// A "waiting..." text: clip events call DotZero to DotThree in turn.
#pragma once

#include "engine/ui/Label.h"

#include <string>

namespace Tamsel::UI {

class AnimateEllipsisTextUpdater : public engine::Component {
 public:
  std::string prefix, suffix;  // a backslash-n in the prefix is a line break
  engine::Ref<engine::ui::Label> textMesh;

  void DotZero() { show(0); }
  void DotOne() { show(1); }
  void DotTwo() { show(2); }
  void DotThree() { show(3); }

  static void reflect(engine::TypeRegistry& r);

 private:
  void show(int dots);
};

}  // namespace Tamsel::UI
