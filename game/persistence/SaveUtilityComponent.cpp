/*
 * Writes and reads records as files in one fixed folder, going directly to the file functions
 * instead of through the data folder and its guard. A file that fails to decode therefore stays
 * where it is.
 */
#include "game/persistence/SaveUtilityComponent.h"

#include "engine/core/TypeBuilder.h"
#include "engine/storage/Files.h"

namespace Kestrune::Utility {

std::filesystem::path SaveUtility::pathOf(const std::string& fileName) {
  // The ending is always appended: "slot1" becomes "Assets/Saves/slot1.binary".
  return std::filesystem::path(kFolder) / (fileName + ".binary");
}

bool SaveUtility::write(const nrbf::Document& doc, const std::string& fileName) {
  // A name that would leave the folder is refused.
  if (fileName.empty() || fileName.find('/') != std::string::npos ||
      fileName.find("..") != std::string::npos) {
    return false;
  }
  auto bytes = nrbf::encode(doc);
  if (!bytes) return false;
  std::error_code ec;
  std::filesystem::create_directories(kFolder, ec);
  // A folder that already exists sets no error, so this stops only real failures.
  if (ec) return false;
  return engine::storage::writeFileAtomic(pathOf(fileName), bytes.value()).ok();
}

engine::Result<nrbf::Document> SaveUtility::read(const std::string& fileName) {
  // The same test as in write, so a name that cannot be saved cannot be read either.
  if (fileName.empty() || fileName.find('/') != std::string::npos ||
      fileName.find("..") != std::string::npos) {
    return engine::Error{"not a save name"};
  }
  auto bytes = engine::storage::readFile(pathOf(fileName));
  if (!bytes) return engine::Error{bytes.error()};
  return nrbf::decode(bytes.value());
}

void SaveUtility::reflect(engine::TypeRegistry& r) {
  r.type<SaveUtility, engine::Component>("Kestrune.Utility.SaveUtility");
}

}  // namespace Kestrune::Utility
