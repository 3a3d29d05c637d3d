/*
 * Calls the static reflect of the AI classes in turn, data assets before the components that refer
 * to them; a new class here needs its own call.
 */
#include "game/ai/AiTypes.h"

#include "game/ai/AIController.h"
#include "game/ai/AiDifficultyModiferSimple.h"
#include "game/ai/AiDifficultyModifier.h"
#include "game/ai/SOE_DifficultyVariation.h"
#include "game/ai/SOE_DifficultyVariationCombo.h"
#include "game/ai/SOR_SelectedAiLaunchPoint.h"

void registerAiTypes(engine::TypeRegistry& r) {
  SOR_SelectedAiLaunchPoint::reflect(r);
  SOE_DifficultyVariation::reflect(r);
  SOE_DifficultyVariationCombo::reflect(r);
  AiDifficultyModiferSimple::reflect(r);
  AiDifficultyModifier::reflect(r);
  AIController::reflect(r);
}
