/*
 * Registers the type by name alone, without fields or handlers.
 */
#include "game/match/RotateAction.h"

#include "engine/core/TypeBuilder.h"

void RotateAction::reflect(engine::TypeRegistry& r) {
  r.type<RotateAction, engine::Component>("RotateAction");
}
