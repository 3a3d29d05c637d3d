/*
 * Drives three displays from a trophy count. In each class the event handler takes an argument
 * list, resolves it to one number through trophiesIn, and hands that to the integer overload,
 * which changes the animator, slider or image. The integer overloads are also registered as
 * operations, so they can be called with a count directly. No display stores the count it last
 * showed.
 */
#include "game/economy/TrophyDisplays.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

std::int32_t trophiesIn(const Objs& args, std::int32_t fallback) {
  // Entry 0 is the sender, so the count is looked for at 1. Any other kind of value there leads to
  // the fallback.
  if (auto* count = args.object<Tamsel::IntObject>(1)) return count->value;
  return fallback;
}

void LevelTrophyController::CheckState(std::int32_t count) {
  // The target itself unlocks: with a target of 100, a count of 100 unlocks and 99 locks.
  if (trophyTarget <= static_cast<float>(count)) {
    Unlock();
  } else {
    Lock();
  }
}

void LevelTrophyController::Lock() {
  if (animator) animator->SetBool("Locked", true);
}

void LevelTrophyController::Unlock() {
  if (animator) animator->SetBool("Locked", false);
}

void SliderTrophyController::UpdateSlider(std::int32_t count) {
  // The count goes in unscaled, so the slider's range has to be set in trophies.
  if (slider) slider->SetValueWithoutNotify(static_cast<float>(count));
}

void SelectLevelTrophyController::UpdateImage(const Objs& args) {
  UpdateImage(trophiesIn(args, trophyCount ? trophyCount->value : 0));
}

void SelectLevelTrophyController::UpdateImage(std::int32_t count) {
  // An empty list would make the upper bound below -1, which std::clamp does not allow with a
  // lower bound of 0, and a zero distance would divide by zero. The image then stays as it is.
  if (levelTrophies.empty() || distance <= 0) return;
  const std::int32_t last = static_cast<std::int32_t>(levelTrophies.size()) - 1;
  // With distance 100, increment 1 and three pictures, a count of 50 gives 0 + 1 = 1, while 250
  // gives 2 + 1 = 3, held to the last index, 2.
  const std::int32_t index = std::clamp(count / distance + increment, 0, last);
  if (levelImage) levelImage->texture = levelTrophies[static_cast<std::size_t>(index)];
}

void LevelTrophyController::reflect(engine::TypeRegistry& r) {
  using Self = LevelTrophyController;
  r.type<Self, engine::Component>("LevelTrophyController")
      .field<&Self::trophyTarget>("trophyTarget")
      .field<&Self::trophyCount>("trophyCount")
      .field<&Self::DoCheckState>("DoCheckState")
      .field<&Self::animator>("animator")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::CheckState)>("CheckState")
      .operation<static_cast<void (Self::*)(std::int32_t)>(&Self::CheckState)>("CheckState")
      .operation<&Self::Lock>("Lock")
      .operation<&Self::Unlock>("Unlock");
}

void SliderTrophyController::reflect(engine::TypeRegistry& r) {
  using Self = SliderTrophyController;
  r.type<Self, engine::Component>("SliderTrophyController")
      .field<&Self::trophyCount>("trophyCount")
      .field<&Self::DoUpdate>("DoUpdate")
      .field<&Self::slider>("slider")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateSlider)>("UpdateSlider")
      .operation<static_cast<void (Self::*)(std::int32_t)>(&Self::UpdateSlider)>("UpdateSlider");
}

void SelectLevelTrophyController::reflect(engine::TypeRegistry& r) {
  using Self = SelectLevelTrophyController;
  r.type<Self, engine::Component>("SelectLevelTrophyController")
      .field<&Self::levelImage>("levelImage")
      .field<&Self::levelTrophies>("levelTrophies")
      .field<&Self::distance>("distance")
      .field<&Self::trophyCount>("trophyCount")
      .field<&Self::increment>("increment")
      .field<&Self::DoUpdate>("DoUpdate")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateImage)>("UpdateImage")
      .operation<static_cast<void (Self::*)(std::int32_t)>(&Self::UpdateImage)>("UpdateImage");
}
