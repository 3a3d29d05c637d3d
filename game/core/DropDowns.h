// Editing hints: lists of allowed values shown by an editor. They change nothing at run time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/core/ValueObjects.h"

class BaseDropDown : public engine::DataAsset {
 public:
  virtual std::vector<std::string> GetStringValues() const { return {}; }
  static void reflect(engine::TypeRegistry& r);
};

class StringDropDown : public BaseDropDown {
 public:
  Tamsel::StringsOption stringOption;
  std::vector<std::string> GetStringValues() const override { return stringOption.values(); }
  static void reflect(engine::TypeRegistry& r);
};

class IntDropDown : public BaseDropDown {
 public:
  std::vector<std::int32_t> values;
  std::vector<std::string> GetStringValues() const override;
  static void reflect(engine::TypeRegistry& r);
};
