#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the state machine's classes (game/core). Safe to call again.
void registerStateTypes(engine::TypeRegistry& r);
