/*
 * Null comes back when no runtime exists, instead of asking one for its registry.
 */
#include "engine/graphics/RenderRegistry.h"

namespace engine::graphics {

RenderRegistry* RenderRegistry::find() {
  return Runtime::exists() ? Runtime::current().subsystem<RenderRegistry>() : nullptr;
}

}  // namespace engine::graphics
