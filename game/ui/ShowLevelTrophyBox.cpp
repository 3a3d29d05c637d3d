/*
 * Works out how far a trophy count lies within its arena and, near either end, writes a hint and
 * sets the animator flag.
 */
#include "game/ui/ShowLevelTrophyBox.h"

#include "engine/core/TypeBuilder.h"
#include "game/economy/TrophyDisplays.h"

void ShowLevelTrophyBox::BoolTrue(const Objs& objs) {
  auto key = objs.get<std::string>(0);
  if (!key) return;
  UpdateImage(trophiesIn(objs, trophyCount ? trophyCount->value : 0), *key);
}

void ShowLevelTrophyBox::UpdateImage(std::int32_t count, const std::string& parameterKey) {
  // Keeps a zero divisor out of the division and remainder below.
  if (totalArenas == 0 || distance <= 0) return;
  const std::int32_t arena = count / distance;
  if (arena + 1 >= totalArenas) return;
  const float progress = static_cast<float>(count % distance) / static_cast<float>(distance);
  std::string text;
  if (progress < 0.15f) {
    text = "See Next\nArena";
  } else if (progress > 0.85f) {
    // The index counts from zero and the label from one, so the next arena is index + 2: with
    // distance 100, a count of 290 gives index 2, progress 0.9 and "Arena 4".
    text = "Close to\nArena " + std::to_string(arena + 2);
  } else {
    return;
  }
  if (textMesh) textMesh->text = text;
  BoolTrue(parameterKey);
}

void ShowLevelTrophyBox::reflect(engine::TypeRegistry& r) {
  using Self = ShowLevelTrophyBox;
  r.type<Self, Tamsel::UI::SimpleAnimatorController>("ShowLevelTrophyBox")
      .field<&Self::distance>("distance")
      .field<&Self::trophyCount>("trophyCount")
      .field<&Self::totalArenas>("totalArenas")
      .field<&Self::textMesh>("textMesh");
}
