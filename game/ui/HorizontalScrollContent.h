// One item view of a horizontal carousel: it is told which content entry it shows and whether
// it is the selected one. Subclasses give the views their looks.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Tamsel::UI {

class HorizontalScrollContent : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> rectTransform;
  engine::Ref<engine::ui::Image> image;
  engine::Ref<engine::Animator> animator;

  std::int32_t index() const { return index_; }

  virtual void Active() {}
  virtual void Deactive() {}
  virtual void UpdateContent(std::int32_t entry, float distance);
  // Saves `index` as a 32-bit integer record under fileName.
  virtual void SaveItem(const std::string& fileName);

  static void reflect(engine::TypeRegistry& r);

 private:
  std::int32_t index_ = 0;
};

}  // namespace Tamsel::UI
