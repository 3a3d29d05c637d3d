/*
 * Checks how service calls are kept in an SQLite file: types and times read back, one table per
 * service, refused names and damaged files. The first group opens a store directly in a temporary
 * folder and sometimes reads the same file through a plain SQLite connection, to see what is
 * really stored. The later tests use the store shared by the process, which lives in the current
 * data folder. That folder and store are global state, so a test that sets them has to put them
 * back.
 */
#include "engine/services/ServiceStore.h"
#include "engine/storage/DataFolder.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;
using namespace engine::services;

class Store : public ::testing::Test {
 protected:
  // Each call opens the file anew. In open()->record(...) the store is destroyed at the end of the
  // statement, so a later open() has to read everything from disk. On failure the test is marked
  // as failed and the result is null.
  std::unique_ptr<ServiceStore> open() {
    auto s = ServiceStore::open(dir.path() / ServiceStore::kFileName);
    EXPECT_TRUE(s) << s.error();
    return s ? std::move(s.value()) : nullptr;
  }
  testing_support::TempDirectory dir;
};

TEST_F(Store, ParametersReadBackWithTheirTypesAfterReopening) {
  // Pairs that are easily mixed up: the text 3 and a number, 32-bit and 64-bit integers, float and
  // double. 1 << 40 does not fit in 32 bits.
  const ServiceParameters sent = {{"none", std::monostate{}},
                                  {"text", std::string("3")},
                                  {"flag", true},
                                  {"small", std::int32_t(-7)},
                                  {"big", std::int64_t(1) << 40},
                                  {"tenth", 0.1f},
                                  {"precise", 0.1}};
  ASSERT_TRUE(open()->record("analytics", "logEvent", sent, 100.0));
  auto calls = open()->calls("analytics", 0);
  ASSERT_TRUE(calls) << calls.error();
  ASSERT_EQ(calls->size(), 1u);
  const RecordedCall& call = calls->front();
  EXPECT_EQ(call.event, "logEvent");
  EXPECT_EQ(call.time, 100.0);
  ASSERT_EQ(call.parameters.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(sent[i].name);
    EXPECT_EQ(call.parameters[i].name, sent[i].name);
    // Variants are equal only if they hold the same alternative, so this compares the type as well
    // as the value.
    EXPECT_EQ(call.parameters[i].value, sent[i].value);
  }
}

TEST_F(Store, FloatsAreStoredAsTheirShortestDecimalAndIntsAsIntegers) {
  ASSERT_TRUE(open()->record("analytics", "logEvent", {{"f", 0.1f}, {"i", std::int64_t(3)}}, 1));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / ServiceStore::kFileName).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  // Parameters are kept as a JSON array of objects in the service's own table, in the order they
  // were sent: index 0 is f, index 1 is i.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT json_extract(parameters, '$[0].value'), "
                               "json_extract(parameters, '$[1].value') FROM service_analytics",
                               -1, &q, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_type(q, 0), SQLITE_FLOAT);
  // Widening 0.1f to a double gives about 0.1000000015. An exact match with 0.1 shows that the
  // shortest decimal was stored instead.
  EXPECT_EQ(sqlite3_column_double(q, 0), 0.1);
  EXPECT_EQ(sqlite3_column_type(q, 1), SQLITE_INTEGER);
  sqlite3_finalize(q);
  sqlite3_close(db);
}

TEST_F(Store, EachServiceHasItsTableAndCallsFilterByTime) {
  auto s = open();
  ASSERT_TRUE(s->record("analytics", "a", {}, 10));
  ASSERT_TRUE(s->record("social", "b", {}, 20));
  ASSERT_TRUE(s->record("analytics", "c", {}, 30));
  EXPECT_EQ(s->services().value(), (std::vector<std::string>{"analytics", "social"}));
  // From time 20 on, the analytics call at 10 drops out and the one at 30 stays; the call at 20
  // belongs to another table.
  auto late = s->calls("analytics", 20);
  ASSERT_TRUE(late);
  ASSERT_EQ(late->size(), 1u);
  EXPECT_EQ(late->front().event, "c");
}

TEST_F(Store, RefusesServiceNamesThatAreNoPlainIdentifier) {
  auto s = open();
  // The service name becomes part of a table name, which SQL cannot take as a bound parameter, so
  // anything but a plain lower-case identifier is refused.
  for (const char* bad : {"", "Analytics", "a; DROP TABLE x", "ads-2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(s->record(bad, "e", {}, 1));
    EXPECT_FALSE(s->calls(bad, 0));
  }
  // The refused calls must not leave a table behind either.
  EXPECT_TRUE(s->services()->empty());
}

TEST_F(Store, UsesWriteAheadLogging) {
  auto s = open();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / ServiceStore::kFileName).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  // The journal mode is a property of the database file, so a second connection sees what the
  // store has set.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &q, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "wal");
  sqlite3_finalize(q);
  sqlite3_close(db);
}

TEST_F(Store, AFileThatIsNoDatabaseFailsToOpenWithItsName) {
  fs::create_directories(dir.path());
  std::FILE* f = std::fopen((dir.path() / ServiceStore::kFileName).c_str(), "wb");
  std::fputs("not a database, just text long enough to be looked at by the reader.......", f);
  std::fclose(f);
  // Opening a path directly reports the damage and leaves the decision to the caller; the shared
  // store further down replaces the file instead.
  auto s = ServiceStore::open(dir.path() / ServiceStore::kFileName);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("services.db"), std::string::npos) << s.error();
}

}  // namespace

namespace {

TEST_F(Store, TheStoreOfTheDataFolderMovesADamagedFileAsideAndStartsAfresh) {
  fs::create_directories(dir.path());
  const fs::path file = dir.path() / ServiceStore::kFileName;
  std::FILE* f = std::fopen(file.c_str(), "wb");
  std::fputs("not a database, just text long enough to be looked at by the reader.......", f);
  std::fclose(f);
  // From here on the free functions record and store work in this folder.
  engine::storage::setDataFolder(engine::storage::DataFolder(dir.path()));
  // The first use of the shared store meets the damaged file, and this call must still be kept in
  // the fresh one.
  record("analytics", "logEvent", {{"x", std::int64_t(1)}});
  ASSERT_NE(store(), nullptr);
  EXPECT_EQ(store()->calls("analytics", 0)->size(), 1u);
  // The store is closed before the folder is reset, so no later test goes on writing to this
  // temporary file.
  closeStore();
  engine::storage::resetDataFolder();
  // Counts the files set aside. Exactly one means that the damaged file was kept and that the
  // second use did not move the new one as well.
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir.path()))
    aside += e.path().filename().string().starts_with("services.db.bad-");
  EXPECT_EQ(aside, 1);
}

// No test reaches the player's folder: every test program runs with XDG_DATA_HOME in a temporary
// folder, and a headless run records into a folder of its own.
class HeadlessRun : public testing_support::Headless {};

TEST_F(HeadlessRun, RecordsIntoAFolderOfItsOwnNeverTheUsers) {
  const fs::path environment = engine::storage::DataFolder::fromEnvironment().root();
  // A result of 0 from rfind means that the path begins with the temporary folder.
  EXPECT_EQ(environment.string().rfind(fs::temp_directory_path().string(), 0), 0u) << environment;
  const fs::path own = engine::storage::dataFolder().root();
  EXPECT_NE(own, environment);
  EXPECT_EQ(own.string().rfind(fs::temp_directory_path().string(), 0), 0u) << own;
  // Writes through the shared store, so the file must appear in the run's own folder.
  record("analytics", "probe", {});
  EXPECT_TRUE(fs::exists(own / ServiceStore::kFileName));
}

}  // namespace
