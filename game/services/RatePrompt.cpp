/*
 * Decides at the start of the menu whether a won match is to be counted and the rating popup
 * requested. Its counters sit in referenced value objects, not in the component.
 */
#include "game/services/RatePrompt.h"

#include "engine/core/TypeBuilder.h"

void RatePrompt::onStart() {
  if (!wonMatches || !promptShown || !stagesSeen || !mapLoader) return;
  const std::int32_t stages = mapLoader->spawnCounter.value();
  if (stages != stagesSeen->value && matchWon && matchWon->value) ++wonMatches->value;
  // Stored before the early return, so that the same match is not counted at the next start.
  stagesSeen->value = stages;
  // With winsBeforePrompt at 3, counts 1 and 2 stop here and 3 goes on.
  if (promptShown->value || wonMatches->value < winsBeforePrompt) return;
  promptShown->value = true;
  if (OnOpenMenu) OnOpenMenu->Invoke(Objs{menuName});
}

void RatePrompt::reflect(engine::TypeRegistry& r) {
  r.type<RatePrompt, engine::Component>("RatePrompt")
      .field<&RatePrompt::matchWon>("matchWon")
      .field<&RatePrompt::mapLoader>("mapLoader")
      .field<&RatePrompt::stagesSeen>("stagesSeen")
      .field<&RatePrompt::wonMatches>("wonMatches")
      .field<&RatePrompt::promptShown>("promptShown")
      .field<&RatePrompt::winsBeforePrompt>("winsBeforePrompt")
      .field<&RatePrompt::OnOpenMenu>("OnOpenMenu")
      .field<&RatePrompt::menuName>("menuName");
}
