/*
 * Keeps calls made to the local services in an SQLite file, one table per service. The free
 * record() finds the store through store(), which opens it on first use and again when its path
 * changes, then stamps the time and passes the call to ServiceStore::record(). Parameters travel
 * as JSON with a type tag, written by encode() and read back by decode() for calls(). Pointers
 * from store() last only until the path changes or closeStore() runs.
 */
#include "engine/services/ServiceStore.h"

#include "engine/core/Runtime.h"
#include "engine/storage/DataFolder.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace engine::services {
namespace {

using Json = nlohmann::json;

// Table names cannot be bound as statement parameters, so the name goes into the SQL text itself;
// this check is what keeps other SQL out of it.
bool validServiceName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// The double whose shortest text is the float's: 0.1f is kept as 0.1, not 0.100000001490116.
double decimalOf(float f) {
  // to_chars() writes no terminator, so the text is cut at `end` and copied into a string before
  // strtod() reads it.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
  return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

// An array rather than an object keeps the parameters' order and repeated names.
Json encode(const ServiceParameters& parameters) {
  Json out = Json::array();
  for (const ServiceParameter& p : parameters) {
    Json value = std::visit(
        [](const auto& v) -> Json {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>) {
            return nullptr;
          } else if constexpr (std::is_same_v<V, float>) {
            return decimalOf(v);
          } else {
            return v;
          }
        },
        p.value);
    // The tag is needed because a JSON number does not tell int32 from int64, or float from
    // double.
    out.push_back({{"name", p.name}, {"type", typeName(p.value)}, {"value", std::move(value)}});
  }
  return out;
}

// Parameters as encode() wrote them; an entry of an unknown shape reads as null.
ServiceParameters decode(const Json& json) {
  ServiceParameters out;
  // Also covers text that failed to parse: the discarded value is not an array, so the result is
  // empty.
  if (!json.is_array()) return out;
  for (const Json& p : json) {
    if (!p.is_object()) continue;
    ServiceParameter param;
    param.name = p.value("name", "");
    const std::string type = p.value("type", "null");
    // Reading a missing key of a const object is undefined, hence the contains() test. The
    // reference keeps the chosen temporary alive.
    const Json& v = p.contains("value") ? p["value"] : Json();
    // Tag and JSON type must agree; otherwise the parameter keeps its name and the default null
    // value. A NaN float ends up so, because JSON stores it as null.
    if (type == "text" && v.is_string()) {
      param.value = v.get<std::string>();
    } else if (type == "bool" && v.is_boolean()) {
      param.value = v.get<bool>();
    } else if (type == "int32" && v.is_number_integer()) {
      param.value = v.get<std::int32_t>();
    } else if (type == "int64" && v.is_number_integer()) {
      param.value = v.get<std::int64_t>();
    } else if (type == "float" && v.is_number()) {
      // Narrowing undoes decimalOf(): the stored 0.1 becomes 0.1f again.
      param.value = v.get<float>();
    } else if (type == "double" && v.is_number()) {
      param.value = v.get<double>();
    }
    out.push_back(std::move(param));
  }
  return out;
}

// A prepared statement finalised on every path.
class Statement {
 public:
  // A failed prepare leaves a null statement, which callers must test before binding; finalising
  // null does nothing.
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Call it right after the failing step, since SQLite keeps the message of the latest call on the
// connection only.
Result<void> failure(sqlite3* db, const std::string& what) {
  return Result<void>::failure(what + ": " + sqlite3_errmsg(db));
}

Result<void> exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
  // Copied before the release: the message is SQLite's allocation and needs sqlite3_free().
  std::string text = message ? message : "unknown error";
  sqlite3_free(message);
  return Result<void>::failure(text);
}

std::string tableOf(std::string_view service) {
  return "service_" + std::string(service);
}

}  // namespace

const char* typeName(const ServiceValue& value) {
  // The order must follow the alternatives of ServiceValue. These words are stored in the rows and
  // compared in decode(), so renaming one makes older values read as null.
  static constexpr const char* names[] = {"null",  "text",  "bool",  "int32",
                                          "int64", "float", "double"};
  return names[value.index()];
}

Result<std::unique_ptr<ServiceStore>> ServiceStore::open(const std::filesystem::path& file) {
  std::error_code ec;
  // An error is not examined here, as opening the file then fails and reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually returns a handle even on failure; it holds the message and still has to be
    // closed, in that order.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return Error{"cannot open " + file.string() + ": " + message};
  }
  // From here the store owns the handle, so the error return below closes it too.
  std::unique_ptr<ServiceStore> store(new ServiceStore(file, db));
  sqlite3_busy_timeout(db, 2000);
  // WAL lets a reader (gapshot services) look while the game writes.
  if (auto r = exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"); !r)
    return Error{file.string() + ": " + r.error()};
  return store;
}

// Closing succeeds only with no statement left open; each Statement is local to a method, so none
// outlives its call.
ServiceStore::~ServiceStore() {
  sqlite3_close(db_);
}

Result<void> ServiceStore::ensureTable(const std::string& table) {
  for (const std::string& t : knownTables_) {
    if (t == table) return {};
  }
  // The name is checked to be [a-z0-9_], so it can stand in the statement as it is.
  if (auto r = exec(db_, "CREATE TABLE IF NOT EXISTS " + table +
                             " (id INTEGER PRIMARY KEY, time REAL NOT NULL, event TEXT NOT NULL,"
                             " parameters TEXT NOT NULL)");
      !r)
    return r;
  // Remembered only after success, so a failed creation is tried again at the next record.
  knownTables_.push_back(table);
  return {};
}

Result<void> ServiceStore::record(std::string_view service, std::string_view event,
                                  const ServiceParameters& parameters, double time) {
  // Must come before the name is built into any SQL.
  if (!validServiceName(service))
    return Result<void>::failure("service name '" + std::string(service) +
                                 "' is not lower-case letters, digits and '_'");
  const std::string table = tableOf(service);
  if (auto r = ensureTable(table); !r) return r;
  Statement insert(db_, "INSERT INTO " + table + " (time, event, parameters) VALUES (?, ?, ?)");
  if (!insert) return failure(db_, "recording into " + table);
  const std::string params = encode(parameters).dump();
  sqlite3_bind_double(insert.get(), 1, time);
  // The view may lack a terminator, so its length is passed. SQLITE_TRANSIENT makes SQLite take
  // its own copy.
  sqlite3_bind_text(insert.get(), 2, event.data(), static_cast<int>(event.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_text(insert.get(), 3, params.c_str(), static_cast<int>(params.size()),
                    SQLITE_TRANSIENT);
  if (sqlite3_step(insert.get()) != SQLITE_DONE) return failure(db_, "recording into " + table);
  return {};
}

Result<std::vector<std::string>> ServiceStore::services() const {
  // In LIKE a bare underscore matches any character, hence the escape.
  Statement query(db_,
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'service\\_%' "
                  "ESCAPE '\\' ORDER BY name");
  if (!query) return Error{std::string("listing services: ") + sqlite3_errmsg(db_)};
  std::vector<std::string> out;
  while (sqlite3_step(query.get()) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    // Drops the 8-character prefix: "service_links" is listed as "links".
    if (name) out.emplace_back(name + std::string_view("service_").size());
  }
  return out;
}

// Returns the calls in the order they were recorded, with `since` inclusive. A service that has
// recorded nothing has no table, so it gives an error rather than an empty list.
Result<std::vector<RecordedCall>> ServiceStore::calls(std::string_view service,
                                                      double since) const {
  if (!validServiceName(service)) return Error{"no service '" + std::string(service) + "'"};
  const std::string table = tableOf(service);
  Statement query(
      db_, "SELECT id, time, event, parameters FROM " + table + " WHERE time >= ? ORDER BY id");
  if (!query) return Error{"reading " + table + ": " + sqlite3_errmsg(db_)};
  sqlite3_bind_double(query.get(), 1, since);
  std::vector<RecordedCall> out;
  // Kept beyond the loop to tell the end of the rows (SQLITE_DONE) from a read error, which
  // discards the rows read so far.
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
    RecordedCall call;
    call.id = sqlite3_column_int64(query.get(), 0);
    call.service = service;
    call.time = sqlite3_column_double(query.get(), 1);
    if (const auto* e = sqlite3_column_text(query.get(), 2))
      call.event = reinterpret_cast<const char*>(e);
    if (const auto* p = sqlite3_column_text(query.get(), 3))
      call.parameters = decode(
          Json::parse(reinterpret_cast<const char*>(p), nullptr, /*allow_exceptions=*/false));
    out.push_back(std::move(call));
  }
  if (rc != SQLITE_DONE) return Error{"reading " + table + ": " + sqlite3_errmsg(db_)};
  return out;
}

namespace {
// The one store shared by the free functions below. It has no lock, so they must be called from
// one thread at a time.
struct OpenStore {
  std::unique_ptr<ServiceStore> store;
  std::filesystem::path file;  // the file tried last, opened or not
  std::filesystem::path kept;  // keepStoreIn's folder
};
OpenStore& openStore() {
  static OpenStore s;
  return s;
}
}  // namespace

ServiceStore* store() {
  OpenStore& s = openStore();
  // Worked out on each call, so a changed folder takes effect at the next use.
  const auto file = s.kept.empty() ? storage::dataFolder().file(ServiceStore::kFileName)
                                   : storage::DataFolder(s.kept).file(ServiceStore::kFileName);
  if (!file) return nullptr;
  // After a failed open this returns null without trying again; closeStore() or another path
  // allows a new attempt.
  if (file.value() == s.file) return s.store.get();
  // The old store is closed before the new path is tried.
  s.store.reset();
  s.file = file.value();
  auto opened = ServiceStore::open(s.file);
  std::error_code ec;
  // Only an existing file is moved aside; a missing folder or the like goes straight to the error
  // below.
  if (!opened && std::filesystem::is_regular_file(s.file, ec)) {
    // A damaged store is kept for a look, and the services start a fresh one.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The suffix is in seconds since 1970, for example ".bad-1700000000", appended to the full
    // file name.
    auto aside = s.file;
    aside += ".bad-" + std::to_string(stamp);
    std::filesystem::rename(s.file, aside, ec);
    spdlog::error("services: {}; moved aside to {}", opened.error(), aside.string());
    // Tried again only if the rename worked, else the same file would fail once more.
    if (!ec) opened = ServiceStore::open(s.file);
  }
  if (!opened) {
    spdlog::error("services: {}", opened.error());
    return nullptr;
  }
  s.store = std::move(opened.value());
  return s.store.get();
}

void record(std::string_view service, std::string_view event, const ServiceParameters& parameters) {
  ServiceStore* s = store();
  // Recording is best effort: without a store the call is dropped, and callers get no error.
  if (!s) return;
  // Uses the runtime's clock when there is one, so that the times follow it, and the system clock
  // otherwise.
  const auto now =
      Runtime::exists() ? Runtime::current().clock().now() : std::chrono::system_clock::now();
  const double time = std::chrono::duration<double>(now.time_since_epoch()).count();
  if (auto r = s->record(service, event, parameters, time); !r)
    spdlog::error("services: {}", r.error());
}

void closeStore() {
  OpenStore& s = openStore();
  s.store.reset();
  // Forgetting the path makes the next store() open the file again, even one that failed before.
  s.file.clear();
}

void keepStoreIn(const std::filesystem::path& folder) {
  // Nothing is opened or closed here; the next store() call sees the new path. An empty folder
  // goes back to the data folder.
  openStore().kept = folder;
}

}  // namespace engine::services
