// Three-colour gradient data: top, middle and bottom.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Vec.h"

namespace Tamsel::Collections {

// Unless set, the colours run from opaque white through mid grey to opaque black.
struct ColorGradient {
  engine::Color top{1, 1, 1, 1};
  engine::Color middle{0.5f, 0.5f, 0.5f, 1};
  engine::Color bottom{0, 0, 0, 1};

  static void reflect(engine::TypeRegistry& r);
};

// Declares its own reflect, which hides the inherited one and registers an asset.
class ColorGradientObject : public engine::DataAsset, public ColorGradient {
 public:
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Collections
