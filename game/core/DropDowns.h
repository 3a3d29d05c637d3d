// Editing hints: lists of allowed values shown by an editor. They change nothing at run time.
#pragma once

#include "engine/core/DataAsset.h"
#include "game/core/ValueObjects.h"

#include <string>
#include <vector>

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
