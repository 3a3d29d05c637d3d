#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/inventory.
void registerInventoryTypes(engine::TypeRegistry& r);
