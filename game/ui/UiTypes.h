#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/ui.
void registerUiTypes(engine::TypeRegistry& r);
