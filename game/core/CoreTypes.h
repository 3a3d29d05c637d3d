#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/core.
void registerCoreTypes(engine::TypeRegistry& r);
