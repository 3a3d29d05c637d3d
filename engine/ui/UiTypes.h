#pragma once

namespace engine {
class TypeRegistry;
namespace ui {
// Registers the interface classes ("engine.ui.*"). Needs engine.Component registered first.
// Safe to call again.
void registerUiTypes(TypeRegistry& registry);
}  // namespace ui
}  // namespace engine
