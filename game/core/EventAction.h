// The one handler shape of the game: a handler takes an argument list `objs` and returns nothing;
// a named event is an ordered list of bound handlers.
#pragma once

#include "engine/core/NamedEvent.h"
#include "engine/core/Value.h"

using Objs = engine::Args;

namespace Tamsel::Events {
using EventAction = engine::NamedEvent;
}  // namespace Tamsel::Events
