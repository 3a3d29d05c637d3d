/*
 * Moves an index through a list of tags and announces each tag it lands on. Both arrow clicks
 * compute a neighbouring index, wrap it or reject it at the ends, and finish in SetCurrentTag,
 * which updates the index, the label and the listeners together. The arrow looks are set
 * separately, and only when looping is off.
 */
#include "game/inventory/TagController.h"

#include "engine/core/TypeBuilder.h"

void TagController::SetDefault(std::int32_t index) {
  if (!showTagsInLoop) setArrows(index);
  SetCurrentTag(index);
}

void TagController::SetCurrentTag(std::int32_t index) {
  // An index outside the list, which includes any index into an empty one, changes and announces
  // nothing.
  if (!inRange(index)) return;
  // Stored before the event, so a listener that calls GetCurrentStringTag gets the new tag.
  currentTagIndex = index;
  if (currentTagUI) currentTagUI->text = tags[index];
  if (OnTagUpdate) OnTagUpdate->Invoke(Objs{engine::Value(this), tags[index]});
}

std::string TagController::GetCurrentStringTag() const {
  return inRange(currentTagIndex) ? tags[currentTagIndex] : std::string();
}

std::int32_t TagController::GetLeftNewIndex(std::int32_t index) const {
  // With five tags, stepping left from 0 gives -1 and wraps to 4. With no tags the result is -1,
  // which SetCurrentTag rejects.
  return index < 0 ? static_cast<std::int32_t>(tags.size()) - 1 : index;
}

std::int32_t TagController::GetRightNewIndex(std::int32_t index) const {
  // With five tags, stepping right from 4 gives 5 and wraps to 0.
  return index >= static_cast<std::int32_t>(tags.size()) ? 0 : index;
}

// True marks an arrow that has nowhere to go: with three tags, index 0 sets it for the left arrow
// and index 2 for the right. A single tag sets it for both.
void TagController::setArrows(std::int32_t index) {
  if (LeftArrowAnim) LeftArrowAnim->SetBool(animParam, index == 0);
  if (RightArrowAnim)
    RightArrowAnim->SetBool(animParam, index == static_cast<std::int32_t>(tags.size()) - 1);
}

void TagController::ShowLeftAnim(std::int32_t index) {
  setArrows(index);
}

void TagController::ShowRightAnim(std::int32_t index) {
  setArrows(index);
}

void TagController::LeftArrowBtnClicked() {
  std::int32_t index = currentTagIndex - 1;
  if (showTagsInLoop) {
    index = GetLeftNewIndex(index);
  } else {
    // Checked before the arrows change, so a click past the first tag leaves their look alone.
    if (!inRange(index)) return;
    ShowLeftAnim(index);
  }
  SetCurrentTag(index);
}

void TagController::RightArrowBtnClicked() {
  std::int32_t index = currentTagIndex + 1;
  if (showTagsInLoop) {
    index = GetRightNewIndex(index);
  } else {
    // The same guard at the other end: with three tags, a click at index 2 gives 3 and stops here.
    if (!inRange(index)) return;
    ShowRightAnim(index);
  }
  SetCurrentTag(index);
}

void TagController::reflect(engine::TypeRegistry& r) {
  using Self = TagController;
  r.type<Self, engine::Component>("TagController")
      .field<&Self::LeftArrowAnim>("LeftArrowAnim")
      .field<&Self::RightArrowAnim>("RightArrowAnim")
      .field<&Self::OnTagUpdate>("OnTagUpdate")
      .field<&Self::animParam>("animParam")
      .field<&Self::currentTagUI>("currentTagUI")
      .field<&Self::showTagsInLoop>("showTagsInLoop")
      .field<&Self::defaultTagIndex>("defaultTagIndex")
      .field<&Self::tags>("tags")
      .operation<&Self::LeftArrowBtnClicked>("LeftArrowBtnClicked")
      .operation<&Self::RightArrowBtnClicked>("RightArrowBtnClicked");
}
