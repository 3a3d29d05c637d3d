/*
 * Turns a tap on a star into an event and describes both star types to the type registry, the base
 * as abstract.
 */
#include "game/services/Star.h"

#include "engine/core/TypeBuilder.h"

void BaseStar::StarClicked() {
  // StarHolder's handler reads the number from position 1, so the order matters.
  if (OnStarClicked) OnStarClicked->Invoke(Objs{engine::Value(this), starNumber});
}

void BaseStar::reflect(engine::TypeRegistry& r) {
  r.type<BaseStar, engine::Component>("BaseStar")
      .abstract()
      .field<&BaseStar::starNumber>("starNumber")
      .field<&BaseStar::OnStarClicked>("OnStarClicked")
      .operation<&BaseStar::StarClicked>("StarClicked");
}

void Star::reflect(engine::TypeRegistry& r) {
  r.type<Star, BaseStar>("Star")
      .field<&Star::image>("image")
      .field<&Star::activeColor>("activeColor")
      .field<&Star::deactiveColor>("deactiveColor");
}
