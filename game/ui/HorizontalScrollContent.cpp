/*
 * Remembers the content entry a carousel view was last given and saves that number on request, as
 * the base behaviour that subclasses can override.
 */
#include "game/ui/HorizontalScrollContent.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

namespace Tamsel::UI {

// The distance is unused here; it is passed for subclasses that react to it.
void HorizontalScrollContent::UpdateContent(std::int32_t entry, float) {
  index_ = entry;
}

// What is saved is the content entry, not the view's place in the row.
void HorizontalScrollContent::SaveItem(const std::string& fileName) {
  Utility::SaveUtility::SaveAsBinaryFormatter(index_, fileName);
}

void HorizontalScrollContent::reflect(engine::TypeRegistry& r) {
  using Self = HorizontalScrollContent;
  r.type<Self, engine::Component>("Tamsel.UI.HorizontalScrollContent")
      .field<&Self::rectTransform>("rectTransform")
      .field<&Self::image>("image")
      .field<&Self::animator>("animator")
      .property<&Self::index>("index");
}

}  // namespace Tamsel::UI
