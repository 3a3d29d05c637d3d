/*
 * Turns records, JSON text and textures into files of the data folder and back. A save encodes a
 * document to bytes, has the folder prepare a path and writes through the save guard; a load runs
 * the same steps in reverse. The JSON calls are a layer on this, storing their text as a document
 * that holds one string. Textures go around both the document encoding and the guard, as plain
 * JPEG files.
 */
#include "game/persistence/SaveUtility.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/Texture.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Jpeg.h"
#include "engine/storage/SaveGuard.h"

#include <spdlog/spdlog.h>

namespace Tamsel::Utility {

namespace storage = engine::storage;

// A name the data folder refuses gives an empty path, with the reason dropped.
std::filesystem::path SaveUtility::PathOf(const std::string& name) {
  auto p = storage::dataFolder().file(name);
  return p ? p.value() : std::filesystem::path();
}

engine::Result<nrbf::Document> SaveUtility::readDocument(const std::string& name) {
  auto path = storage::dataFolder().file(name);
  if (!path) return engine::Error{path.error()};
  auto bytes = storage::saveGuard().read(path.value());
  if (!bytes) return engine::Error{bytes.error()};
  auto doc = nrbf::decode(bytes.value());
  // Bytes that were read but do not decode are reported to the guard here; the caller still gets
  // the decode error in `doc`.
  if (!doc) storage::saveGuard().rejectContent(path.value(), doc.error());
  return doc;
}

void SaveUtility::rejectContent(const std::string& name, std::string_view why) {
  // Callers hold only the name, so the path is resolved again; a name without a path leaves
  // nothing to move aside.
  if (auto path = storage::dataFolder().file(name)) storage::saveGuard().rejectContent(*path, why);
}

bool SaveUtility::writeDocument(const nrbf::Document& doc, const std::string& name) {
  auto bytes = nrbf::encode(doc);
  if (!bytes) return false;
  auto path = storage::dataFolder().prepareFile(name);
  if (!path) {
    // No resolved path exists at this point, so the report names the root joined with the plain
    // file name.
    storage::saveGuard().writeFailed(storage::dataFolder().root() / name, path.error());
    return false;
  }
  return storage::saveGuard().write(path.value(), bytes.value()).ok();
}

bool SaveUtility::saveJson(const engine::TypeInfo& type, const void* data, const std::string& file,
                           bool pretty) {
  // Members in declaration order, as the fields are declared.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const engine::FieldInfo* f : type.allFields()) {
    // The field's JSON crosses into the ordered type as text. References are left out here and
    // skipped again by loadJson.
    if (!f->isReference) j[f->name] = nlohmann::ordered_json::parse(f->save(data).dump());
  }
  return writeDocument(nrbf::singleStringDocument(pretty ? j.dump(4) : j.dump()), file);
}

bool SaveUtility::loadJson(const engine::TypeInfo& type, void* data, const std::string& file) {
  auto doc = readDocument(file);
  if (!doc) return false;
  auto text = nrbf::readSingleValue<std::string>(doc.value());
  if (!text) {
    rejectContent(file, "not a JSON text");
    return false;
  }
  engine::Json j = engine::Json::parse(text.value(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed text parses to a discarded value, which is no object either, so
  // this one test catches bad syntax as well as arrays and bare numbers.
  if (!j.is_object()) {
    rejectContent(file, "not a JSON object");
    return false;
  }
  // Walking the file's keys rather than the type's fields leaves absent fields untouched and
  // ignores names the type does not have.
  for (const auto& [key, value] : j.items()) {
    const engine::FieldInfo* f = type.field(key);
    if (!f || f->isReference) continue;
    // A field that does not read keeps its default; the others still load.
    static_cast<void>(f->load(data, value, nullptr));
  }
  return true;
}

bool SaveUtility::SaveTexture2D(const engine::Texture& texture, const std::string& fileName) {
  storage::Image image{texture.width(), texture.height(), storage::PixelFormat::Rgba,
                       texture.pixels()};
  auto jpeg = storage::encodeJpeg(image);
  if (!jpeg) {
    spdlog::error("SaveTexture2D {}: {}", fileName, jpeg.error());
    return false;
  }
  auto path = storage::dataFolder().prepareFile(fileName + ".jpg");
  if (!path) {
    spdlog::error("SaveTexture2D {}: {}", fileName, path.error());
    return false;
  }
  if (auto w = storage::writeFileAtomic(path.value(), jpeg.value()); !w) {
    spdlog::error("SaveTexture2D {}: {}", fileName, w.error());
    return false;
  }
  return true;
}

bool SaveUtility::LoadTexture2D(const std::string& fileName, engine::Texture*& texture) {
  // Cleared first, so that each early return below leaves the caller with null.
  texture = nullptr;
  auto path = storage::dataFolder().file(fileName + ".jpg");
  if (!path) return false;
  auto bytes = storage::readFile(path.value());
  if (!bytes) return false;
  auto image = storage::decodeJpeg(bytes.value());
  if (!image) return false;
  // Created only after decoding succeeded, so a bad file adds nothing to the asset database. The
  // database takes the ownership and the caller gets a plain pointer.
  engine::Texture& t = engine::runtime().assets().adopt(std::make_unique<engine::Texture>());
  t.setName(fileName);
  t.setPixels(image.value().width, image.value().height, std::move(image.value().pixels));
  texture = &t;
  return true;
}

}  // namespace Tamsel::Utility
