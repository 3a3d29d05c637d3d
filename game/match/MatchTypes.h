#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/match.
void registerMatchTypes(engine::TypeRegistry& r);
