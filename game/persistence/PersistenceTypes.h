#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/persistence.
void registerPersistenceTypes(engine::TypeRegistry& r);
