/*
 * Receives a star's event, unpacks the chosen number, stores it and repaints the row.
 */
#include "game/services/StarHolder.h"

#include "engine/core/TypeBuilder.h"

void StarHolder::StarClicked(const Objs& objs) {
  // An event without an integer at position 1 changes nothing.
  if (auto n = objs.get<std::int32_t>(1)) StarClicked(*n);
}

void StarHolder::StarClicked(std::int32_t starSelected) {
  if (stars) stars->value = starSelected;
  for (std::size_t i = 0; i < starsUI.size(); ++i) {
    BaseStar* star = starsUI[i].get();
    if (!star) continue;
    // The index counts from 0 and the selection from 1: a choice of 3 lights indexes 0, 1 and 2.
    // The signed cast makes a zero or negative choice darken the whole row.
    if (static_cast<std::int64_t>(i) < starSelected) {
      star->Activate();
    } else {
      star->Deactivate();
    }
  }
}

void StarHolder::reflect(engine::TypeRegistry& r) {
  using Self = StarHolder;
  r.type<StarHolder, engine::Component>("StarHolder")
      .field<&Self::starsUI>("starsUI")
      .field<&Self::OnStarClicked>("OnStarClicked")
      .field<&Self::stars>("stars")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::StarClicked)>("StarClicked")
      .operation<static_cast<void (Self::*)(std::int32_t)>(&Self::StarClicked)>("StarClicked");
}
