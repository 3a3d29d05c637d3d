/*
 * Rebuilds the label's whole text as prefix, dots and suffix on each call, so dots never pile up
 * from one step to the next.
 */
#include "game/ui/AnimateEllipsisTextUpdater.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::UI {

void AnimateEllipsisTextUpdater::show(int dots) {
  engine::ui::Label* label = textMesh.get();
  if (!label) return;
  std::string head = prefix;
  // Turns each typed backslash and n, two characters, into one line break. The search resumes one
  // past the break just written, and the stored prefix stays as it was.
  for (std::size_t at = head.find("\\n"); at != std::string::npos; at = head.find("\\n", at + 1))
    head.replace(at, 2, "\n");
  label->text = head + std::string(static_cast<std::size_t>(dots), '.') + suffix;
}

void AnimateEllipsisTextUpdater::reflect(engine::TypeRegistry& r) {
  using Self = AnimateEllipsisTextUpdater;
  r.type<Self, engine::Component>("Tamsel.UI.AnimateEllipsisTextUpdater")
      .field<&Self::prefix>("prefix")
      .field<&Self::suffix>("suffix")
      .field<&Self::textMesh>("textMesh")
      .operation<&Self::DotZero>("DotZero")
      .operation<&Self::DotOne>("DotOne")
      .operation<&Self::DotTwo>("DotTwo")
      .operation<&Self::DotThree>("DotThree");
}

}  // namespace Tamsel::UI
