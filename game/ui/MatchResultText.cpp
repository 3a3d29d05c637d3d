/*
 * Picks one of two configured texts for a label from a boolean value asset, read at the moment of
 * the call.
 */
#include "game/ui/MatchResultText.h"

#include "engine/core/TypeBuilder.h"

void MatchResultText::ShowResult() {
  engine::ui::Label* label = textBox.get();
  if (!label) return;
  const Tamsel::BoolObject* won = matchWon.get();
  // An unset outcome reference counts as a loss, the same as a false value.
  label->text = won && won->value ? wonText : lostText;
}

void MatchResultText::reflect(engine::TypeRegistry& r) {
  r.type<MatchResultText, engine::Component>("MatchResultText")
      .field<&MatchResultText::matchWon>("matchWon")
      .field<&MatchResultText::textBox>("textBox")
      .field<&MatchResultText::wonText>("wonText")
      .field<&MatchResultText::lostText>("lostText")
      .operation<&MatchResultText::ShowResult>("ShowResult");
}
