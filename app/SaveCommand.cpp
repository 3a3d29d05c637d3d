/*
 * Converts saves between binary NRBF and JSON: one command prints a save to standard output, the
 * other packs JSON into a save. Each failing step ends in fail(), which writes to standard error
 * and gives exit code 1.
 */
#include "app/Commands.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Nrbf.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
namespace nrbf = engine::storage::nrbf;

// A path as given, or else the file of that name in the data folder.
fs::path locate(const std::string& name) {
  // An existing path, relative ones included, wins over a file of the same name in the data
  // folder.
  if (fs::exists(name)) return name;
  auto inFolder = engine::storage::dataFolder().file(name);
  return inFolder ? inFolder.value() : fs::path(name);
}

int fail(const std::string& message) {
  std::fprintf(stderr, "gapshot save: %s\n", message.c_str());
  return 1;
}
}  // namespace

int runSaveDump(const std::string& file) {
  const fs::path path = locate(file);
  auto bytes = engine::storage::readFile(path);
  if (!bytes) return fail(path.string() + ": " + bytes.error());
  auto doc = nrbf::decode(bytes.value());
  if (!doc) return fail(path.string() + ": unreadable: " + doc.error());
  auto json = nrbf::toJson(doc.value());
  if (!json) return fail(json.error());
  std::printf("%s\n", json.value().c_str());
  return 0;
}

// Both paths are taken as given, without locate(). Writing comes last, so JSON that cannot be
// parsed or encoded leaves an existing output file as it was.
int runSavePack(const std::string& jsonFile, const std::string& out) {
  auto text = engine::storage::readFile(jsonFile);
  if (!text) return fail(jsonFile + ": " + text.error());
  auto doc = nrbf::fromJson(
      std::string_view(reinterpret_cast<const char*>(text.value().data()), text.value().size()));
  if (!doc) return fail(jsonFile + ": " + doc.error());
  auto bytes = nrbf::encode(doc.value());
  if (!bytes) return fail(bytes.error());
  if (auto w = engine::storage::writeFileAtomic(out, bytes.value()); !w)
    return fail(out + ": " + w.error());
  return 0;
}
