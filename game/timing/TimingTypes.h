#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the timing classes (game/timing). Safe to call again.
void registerTimingTypes(engine::TypeRegistry& r);
