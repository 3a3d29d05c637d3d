// Steps through a tab's tags with two arrows and announces the current one (OnTagUpdate
// [selector, tag]). Without looping an arrow hides at its end of the list and a click past an
// end does nothing; with looping the arrows wrap around and never hide.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "game/core/EventObject.h"

class TagController : public engine::Component {
 public:
  engine::Ref<engine::Animator> LeftArrowAnim, RightArrowAnim;
  engine::Ref<Tamsel::Events::EventObject> OnTagUpdate;
  std::string animParam = "isHide";
  engine::Ref<engine::ui::Label> currentTagUI;
  bool showTagsInLoop = false;
  std::int32_t defaultTagIndex = 0;
  std::vector<std::string> tags;
  std::int32_t currentTagIndex = 0;

  void onStart() override { SetDefault(defaultTagIndex); }

  void SetDefault(std::int32_t index);
  void SetCurrentTag(std::int32_t index);
  void LeftArrowBtnClicked();
  void RightArrowBtnClicked();
  // The current tag; empty when there are no tags.
  std::string GetCurrentStringTag() const;
  std::int32_t GetLeftNewIndex(std::int32_t index) const;
  std::int32_t GetRightNewIndex(std::int32_t index) const;
  void ShowLeftAnim(std::int32_t index);
  void ShowRightAnim(std::int32_t index);

  static void reflect(engine::TypeRegistry& r);

 private:
  void setArrows(std::int32_t index);
  bool inRange(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(tags.size());
  }
};
