/*
 * Collects score pairs from round-end events and rebuilds a label's text from the whole list after
 * each change. The listeners are joined in onCreate and left in onDestroy. The list is kept apart
 * from the label, so scores are still collected while no label is set.
 */
#include "game/ui/RoundScoresText.h"

#include "engine/core/TypeBuilder.h"

void RoundScoresText::onCreate() {
  OnRoundComplete.Register(this, "RoundComplete");
  OnRoundLoad.Register(this, "RoundLoad");
  show();
}

void RoundScoresText::onDestroy() {
  OnRoundComplete.Unregister();
  OnRoundLoad.Unregister();
}

void RoundScoresText::RoundComplete(const Objs& objs) {
  auto player = objs.get<std::int32_t>(1);
  auto ai = objs.get<std::int32_t>(2);
  if (!player || !ai) return;
  scores_.emplace_back(*player, *ai);
  show();
}

void RoundScoresText::RoundLoad(const Objs& objs) {
  // A missing round number compares unequal to 1 as well, so such a list clears nothing.
  if (objs.get<std::int32_t>(1) != 1) return;
  scores_.clear();
  show();
}

void RoundScoresText::show() {
  engine::ui::Label* label = textBox.get();
  if (!label) return;
  std::string text;
  for (const auto& [player, ai] : scores_) {
    // Text is still empty only for the first pair, so separators stand between rounds and not
    // before them.
    if (!text.empty()) text += separator;
    text += std::to_string(player) + "-" + std::to_string(ai);
  }
  label->text = text;
}

void RoundScoresText::reflect(engine::TypeRegistry& r) {
  r.type<RoundScoresText, engine::Component>("RoundScoresText")
      .field<&RoundScoresText::textBox>("textBox")
      .field<&RoundScoresText::OnRoundComplete>("OnRoundComplete")
      .field<&RoundScoresText::OnRoundLoad>("OnRoundLoad")
      .field<&RoundScoresText::separator>("separator")
      .handler<&RoundScoresText::RoundComplete>("RoundComplete")
      .handler<&RoundScoresText::RoundLoad>("RoundLoad");
}
