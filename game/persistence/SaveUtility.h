// Every save file of the game: one record or single value per file in the data folder, as
// MS-NRBF (".dat"), as JSON text held in an MS-NRBF string (".json"), or a JPEG (".jpg").
// Failures are reported only as false; files are replaced atomically, so an interrupted save
// keeps the previous file whole.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/persistence/NrbfRecords.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace Tamsel::Utility {

class SaveUtility {
 public:
  template <class T>
  static bool SaveAsBinaryFormatter(const T& data, const std::string& fileName,
                                    const std::string& ext = ".dat") {
    nrbf::Document doc;
    return NrbfRecords::instance().encode(data, doc) && writeDocument(doc, fileName + ext);
  }

  // A missing, unreadable or mistyped file gives the type's default and false.
  template <class T>
  static bool LoadFromBinaryFormatter(const std::string& fileName, T& data,
                                      const std::string& ext = ".dat") {
    data = T{};
    auto doc = readDocument(fileName + ext);
    if (!doc) return false;
    T loaded{};
    if (!NrbfRecords::instance().decode(doc.value(), loaded)) {
      rejectContent(fileName + ext, "not the record its owner reads");
      return false;
    }
    data = std::move(loaded);
    return true;
  }

  template <class T>
  [[deprecated("Save is deprecated, please use SaveAsBinaryFormatter instead.")]] static bool Save(
      const T& data, const std::string& fileName) {
    return SaveAsBinaryFormatter(data, fileName);
  }
  template <class T>
  [[deprecated("Load is deprecated, please use LoadFromBinaryFormatter instead.")]] static bool
  Load(const std::string& fileName, T& data) {
    return LoadFromBinaryFormatter(fileName, data);
  }

  // The plain fields of a record or data asset as one JSON object.
  template <class T>
  static bool SaveAsJson(const T& data, const std::string& fileName, bool prettyPrint = false,
                         const std::string& ext = ".json") {
    return saveJson(engine::registry().of<T>(), engine::targetOf(const_cast<T*>(&data)),
                    fileName + ext, prettyPrint);
  }
  // Overwrites the fields of `data` that the file's JSON names; the others keep their values.
  template <class T>
  static bool LoadFromJson(const std::string& fileName, T& data, const std::string& ext = ".json") {
    return loadJson(engine::registry().of<T>(), engine::targetOf(&data), fileName + ext);
  }

  static bool SaveTexture2D(const engine::Texture& texture, const std::string& fileName);
  // A new texture of the picture's size; null and false when the file is missing or bad.
  static bool LoadTexture2D(const std::string& fileName, engine::Texture*& texture);

  // Where a file of this name goes.
  static std::filesystem::path PathOf(const std::string& fileNameWithExt);

  // The document of a file; fails for a missing, empty or malformed one. An unreadable or
  // malformed file is moved aside first (engine::storage::SaveGuard), so no save replaces it.
  static engine::Result<nrbf::Document> readDocument(const std::string& fileNameWithExt);
  static bool writeDocument(const nrbf::Document& doc, const std::string& fileNameWithExt);
  // A file that was read but holds something its owner cannot use: moved aside.
  static void rejectContent(const std::string& fileNameWithExt, std::string_view why);

 private:
  static bool saveJson(const engine::TypeInfo& type, const void* data, const std::string& file,
                       bool pretty);
  static bool loadJson(const engine::TypeInfo& type, void* data, const std::string& file);
};

}  // namespace Tamsel::Utility
