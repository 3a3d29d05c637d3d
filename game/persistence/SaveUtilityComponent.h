// The component form of the save utility: records in "Assets/Saves/<name>.binary" under the
// working directory, in the same MS-NRBF encoding as the data-folder saves.
#pragma once

#include "engine/core/Component.h"
#include "game/persistence/SaveUtility.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Kestrune::Utility {

class SaveUtility : public engine::Component {
 public:
  static constexpr const char* kFolder = "Assets/Saves";

  template <class T>
  bool Save(const T& data, const std::string& fileName) {
    nrbf::Document doc;
    return NrbfRecords::instance().encode(data, doc) && write(doc, fileName);
  }

  // The record, or nothing when the file is missing or holds something else.
  template <class T>
  std::optional<T> Load(const std::string& fileName) {
    auto doc = read(fileName);
    if (!doc) return std::nullopt;
    T value{};
    if (!NrbfRecords::instance().decode(doc.value(), value)) return std::nullopt;
    return value;
  }

  static void reflect(engine::TypeRegistry& r);

 private:
  static std::filesystem::path pathOf(const std::string& fileName);
  static bool write(const nrbf::Document& doc, const std::string& fileName);
  static engine::Result<nrbf::Document> read(const std::string& fileName);
};

}  // namespace Kestrune::Utility
