#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/services.
void registerServicesTypes(engine::TypeRegistry& r);
