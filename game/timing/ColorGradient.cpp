/*
 * Registers the same three colours for two types, the plain record and the data asset built on it.
 */
#include "game/timing/ColorGradient.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Collections {

void ColorGradient::reflect(engine::TypeRegistry& r) {
  r.type<ColorGradient>("Tamsel.Collections.ColorGradient")
      .field<&ColorGradient::top>("top")
      .field<&ColorGradient::middle>("middle")
      .field<&ColorGradient::bottom>("bottom");
}

void ColorGradientObject::reflect(engine::TypeRegistry& r) {
  // The registered base is DataAsset alone, so the fields inherited from ColorGradient are listed
  // again here.
  r.type<ColorGradientObject, engine::DataAsset>("Tamsel.Collections.ColorGradientObject")
      .field<&ColorGradientObject::top>("top")
      .field<&ColorGradientObject::middle>("middle")
      .field<&ColorGradientObject::bottom>("bottom");
}

}  // namespace Tamsel::Collections
