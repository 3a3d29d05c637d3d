/*
 * Takes the trophy total when round 1 loads and later writes the signed difference to a label.
 * RoundLoad has to run before ShowResult; until then the start counts as 0.
 */
#include "game/ui/TrophyChangeText.h"

#include "engine/core/TypeBuilder.h"
#include "engine/math/Saturating.h"

void TrophyChangeText::onCreate() {
  OnRoundLoad.Register(this, "RoundLoad");
}

void TrophyChangeText::onDestroy() {
  OnRoundLoad.Unregister();
}

void TrophyChangeText::RoundLoad(const Objs& objs) {
  // A missing round number also compares unequal to 1, so it leaves the stored start alone, as
  // later rounds do.
  if (objs.get<std::int32_t>(1) != 1) return;
  if (const Tamsel::IntObject* count = trophyCount.get()) atStart_ = count->value;
}

void TrophyChangeText::ShowResult() {
  engine::ui::Label* label = textBox.get();
  const Tamsel::IntObject* count = trophyCount.get();
  if (!label || !count) return;
  // Saturates at the limits of the integer instead of overflowing.
  const std::int32_t change = engine::saturatingSub(count->value, atStart_);
  // std::to_string supplies the minus, so only a gain needs its sign added.
  label->text = (change > 0 ? "+" : "") + std::to_string(change) + suffix;
}

void TrophyChangeText::reflect(engine::TypeRegistry& r) {
  r.type<TrophyChangeText, engine::Component>("TrophyChangeText")
      .field<&TrophyChangeText::trophyCount>("trophyCount")
      .field<&TrophyChangeText::textBox>("textBox")
      .field<&TrophyChangeText::OnRoundLoad>("OnRoundLoad")
      .field<&TrophyChangeText::suffix>("suffix")
      .handler<&TrophyChangeText::RoundLoad>("RoundLoad")
      .operation<&TrophyChangeText::ShowResult>("ShowResult");
}
