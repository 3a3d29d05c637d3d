#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A marker with no fields and no behaviour, kept so that content naming it loads.
class RotateAction : public engine::Component {
 public:
  static void reflect(engine::TypeRegistry& r);
};
