#pragma once

#include "engine/core/DataAsset.h"

// Marks assets that hold designer-set parameters (class prefix SOE_).
class EditableSO : public engine::DataAsset {
 public:
  static void reflect(engine::TypeRegistry& r);
};

// Marks assets that hold data the game writes at run time (class prefix SOR_).
class ReadOnlySO : public engine::DataAsset {
 public:
  static void reflect(engine::TypeRegistry& r);
};

// One value of an open enumeration, compared by identity.
class EnumReference : public ReadOnlySO {
 public:
  static void reflect(engine::TypeRegistry& r);
};
