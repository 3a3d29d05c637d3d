/*
 * Turns a map of typed values into a JSON file and back. load() takes the bytes from the save
 * guard and accepts the file whole or not at all; getters and setters then work on memory alone,
 * and save() rebuilds the complete text and passes it to the guard. The type is stored with each
 * entry, so an int 1 and a float 1 stay distinct. Changes set unsaved_, and only a successful
 * save() clears it.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/storage/Files.h"
#include "engine/storage/SaveGuard.h"
#include "engine/storage/internal/FloatText.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <spdlog/spdlog.h>

namespace engine::storage {
namespace {

using Json = nlohmann::ordered_json;

// {"format": "gapshot-preferences/1", "entries": {"SlingCount": {"int": 3},
//  "avgLerpSpeed": {"float": 0.5}, "profile": {"text": "..."}}}
constexpr std::string_view kFormat = "gapshot-preferences/1";
constexpr std::size_t kMaxFileBytes = 4 << 20;

// JSON has no NaN or infinities; those floats are spelled as text.
Json floatJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return internal::floatForJson(value);
}

std::optional<float> floatFrom(const Json& json) {
  if (json.is_number()) {
    const double d = json.get<double>();
    // 1e39, for example, yields no value, and load() then treats the entry as bad instead of
    // storing an infinity.
    if (std::fabs(d) > 3.5e38) return std::nullopt;
    return static_cast<float>(d);
  }
  if (json == "nan") return NAN;
  if (json == "inf") return INFINITY;
  if (json == "-inf") return -INFINITY;
  return std::nullopt;
}

}  // namespace

PreferenceStore PreferenceStore::load(const DataFolder& folder) {
  auto path = folder.file(kFileName);
  return load(path ? *path : std::filesystem::path());
}

PreferenceStore PreferenceStore::load(std::filesystem::path file) {
  PreferenceStore store(file);
  if (file.empty()) return store;
  // A file that cannot be read is set aside (or kept, unwritten) by the guard; one that reads but
  // is no preferences file is set aside here, so the next save does not replace it.
  const auto corrupt = [&](std::string_view why) {
    saveGuard().rejectContent(file, why);
    // Drops the entries read before the bad one. The map is cleared directly, not through clear(),
    // so the empty store does not count as changed.
    store.entries_.clear();
    return store;
  };
  auto bytes = saveGuard().read(file, kMaxFileBytes);
  if (!bytes) return store;
  // The last argument turns parse exceptions off; broken text comes back as a discarded value,
  // tested below.
  const Json json = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
  const auto format = json.is_object() ? json.find("format") : json.end();
  if (json.is_discarded() || format == json.end() || *format != kFormat) {
    return corrupt("not a preferences file");
  }
  const auto entries = json.find("entries");
  if (entries == json.end() || !entries->is_object()) return corrupt("no entries");
  for (const auto& [key, entry] : entries->items()) {
    // One type name with one value, as in {"int": 3}; a second member would leave the type
    // undecided.
    if (!entry.is_object() || entry.size() != 1) return corrupt(fmt::format("bad entry '{}'", key));
    const std::string& type = entry.begin().key();
    const Json& value = entry.begin().value();
    // Compared as 64-bit before narrowing: 3000000000 is above INT32_MAX and makes the file
    // corrupt, where a plain cast would change the number.
    if (type == "int" && value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
        value.get<std::int64_t>() <= INT32_MAX) {
      store.entries_.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    } else if (auto f = type == "float" ? floatFrom(value) : std::nullopt) {
      store.entries_.emplace(key, *f);
    } else if (type == "text" && value.is_string()) {
      store.entries_.emplace(key, value.get<std::string>());
    } else {
      return corrupt(fmt::format("bad entry '{}'", key));
    }
  }
  return store;
}

// Null for an absent key and for a value of another type, so the getters give their fallback in
// both cases. The result points into the map and must not be kept across a change to the entry.
template <class T>
const T* PreferenceStore::find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
  const auto* v = find<std::int32_t>(key);
  return v ? *v : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  const auto* v = find<float>(key);
  return v ? *v : fallback;
}

std::string PreferenceStore::getText(std::string_view key, std::string_view fallback) const {
  const auto* v = find<std::string>(key);
  return v ? *v : std::string(fallback);
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  unsaved_ = true;
  entries_.insert_or_assign(std::string(key), value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  unsaved_ = true;
  entries_.insert_or_assign(std::string(key), value);
}

void PreferenceStore::setText(std::string_view key, std::string value) {
  unsaved_ = true;
  entries_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::remove(std::string_view key) {
  // An absent key changes nothing, so it does not mark the store unsaved.
  if (const auto it = entries_.find(key); it != entries_.end()) {
    entries_.erase(it);
    unsaved_ = true;
  }
}

Result<void> PreferenceStore::save() {
  if (file_.empty()) return Error{"the preference store has no file"};
  Json entries = Json::object();
  // The map iterates in key order, so equal stores give equal text whatever order the keys were
  // set in.
  for (const auto& [key, entry] : entries_) {
    if (const auto* i = std::get_if<std::int32_t>(&entry)) {
      entries[key] = Json{{"int", *i}};
    } else if (const auto* f = std::get_if<float>(&entry)) {
      entries[key] = Json{{"float", floatJson(*f)}};
    } else {
      entries[key] = Json{{"text", std::get<std::string>(entry)}};
    }
  }
  const Json json{{"format", kFormat}, {"entries", std::move(entries)}};
  if (file_.has_parent_path()) {
    if (auto created = DataFolder(file_.parent_path()).create(); !created) {
      // The guard is told of the folder failure here because its write() is not reached.
      saveGuard().writeFailed(file_, created.error());
      return created;
    }
  }
  // Invalid UTF-8 in a text is replaced rather than failing the whole save.
  const std::string text = json.dump(1, ' ', false, Json::error_handler_t::replace);
  auto written = saveGuard().write(
      file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // A failed write leaves the flag as it was, so hasUnsavedChanges() still reports pending values.
  if (written) unsaved_ = false;
  return written;
}

}  // namespace engine::storage
