#include "game/match/RotateAction.h"

void RotateAction::reflect(engine::TypeRegistry& r) {
  r.type<RotateAction, engine::Component>("RotateAction");
}
