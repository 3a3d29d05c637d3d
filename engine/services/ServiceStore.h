// The local stand-ins of the outside services record every call they receive here: one SQLite
// database ("services.db") in the data folder, in WAL mode so `gapshot services` can read it while
// the game writes. Each service has a table of its own; a call is an event name and typed
// parameters, kept with their types (a float sent as 0.1 reads back as the float 0.1, an int as
// an integer).
//
//   engine::services::record("analytics", "logEvent",
//                             {{"name", std::string("match_start")}, {"arena", std::int64_t(2)}});
//
// Main thread only.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine::services {

// A parameter value as a service received it; monostate is an explicit null.
using ServiceValue =
    std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, float, double>;

struct ServiceParameter {
  std::string name;
  ServiceValue value;
};
using ServiceParameters = std::vector<ServiceParameter>;

// "null", "text", "bool", "int32", "int64", "float" or "double".
const char* typeName(const ServiceValue& value);

struct RecordedCall {
  std::int64_t id = 0;  // increasing within a service
  std::string service;
  std::string event;
  double time = 0;  // seconds since 1970-01-01 UTC
  ServiceParameters parameters;
};

class ServiceStore {
 public:
  static constexpr const char* kFileName = "services.db";

  // Opens the database, creating it (and its folder) when missing.
  static Result<std::unique_ptr<ServiceStore>> open(const std::filesystem::path& file);
  ~ServiceStore();
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  const std::filesystem::path& file() const { return file_; }

  // Adds one call at `time` (seconds since 1970 UTC). A service name is lower-case letters,
  // digits and '_' (it names a table).
  Result<void> record(std::string_view service, std::string_view event,
                      const ServiceParameters& parameters, double time);

  // The services that recorded anything, by name.
  Result<std::vector<std::string>> services() const;
  // The calls of one service at or after `since`, oldest first.
  Result<std::vector<RecordedCall>> calls(std::string_view service, double since) const;

 private:
  ServiceStore(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}
  Result<void> ensureTable(const std::string& table);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::vector<std::string> knownTables_;
};

// The store in the current data folder, opened at first use and again when the data folder
// changes; null (logged once per folder) when it cannot be opened.
ServiceStore* store();
// Records into store() at the runtime clock's time (the system clock without a runtime). A
// failure is logged; the game goes on.
void record(std::string_view service, std::string_view event, const ServiceParameters& parameters);
// Closes the store; the next store() opens it again.
void closeStore();
// Keeps the store in `folder` whatever the data folder becomes (the simulation plays in a fresh
// data folder and still reports into the player's store); an empty path follows the data folder
// again.
void keepStoreIn(const std::filesystem::path& folder);

}  // namespace engine::services
