#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every class of the engine and the game that content can name. Safe to call again.
void registerGameTypes(engine::TypeRegistry& registry);
