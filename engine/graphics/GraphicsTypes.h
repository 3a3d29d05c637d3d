#pragma once

namespace engine {
class TypeRegistry;
// Materials, renderers, lights and render settings.
void registerGraphicsTypes(TypeRegistry& r);
}  // namespace engine
