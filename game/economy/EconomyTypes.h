#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/economy.
void registerEconomyTypes(engine::TypeRegistry& r);
