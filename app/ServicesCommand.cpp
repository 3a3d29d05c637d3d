/*
 * Answers one query about the recorded service calls and returns an exit code: 0 when a report was
 * printed, 1 when the store could not be read, 2 when the start time could not be understood.
 * runServices turns the time text into seconds with parseSince, then gathers everything into one
 * JSON document. Both output forms come from that document, the text form by walking it again, so
 * they report the same data. A store file that does not exist is no failure and gives an empty
 * report.
 */
#include "app/ServicesCommand.h"

#include "engine/services/CrashReporter.h"
#include "engine/services/ServiceStore.h"
#include "engine/storage/DataFolder.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

namespace {

namespace services = engine::services;
using Json = nlohmann::json;

constexpr std::size_t kLastCalls = 20;  // per service

Json valueJson(const services::ServiceValue& v) {
  return std::visit(
      [](const auto& x) -> Json {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>) {
          // Widening 0.1f straight to double would print 0.10000000149011612, so the value goes
          // through its shortest text first. to_chars writes no terminating zero, which is why the
          // string is built from its end pointer.
          char text[32];  // the float's shortest decimal: 0.1f prints as 0.1
          const auto end = std::to_chars(text, text + sizeof text, x).ptr;
          return std::stod(std::string(text, end));
        } else {
          return x;
        }
      },
      v);
}

// Drops the fraction of a second and formats in UTC: 1.9 gives 1970-01-01T00:00:01Z.
std::string isoTime(double seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

Json callJson(const services::RecordedCall& call) {
  Json params = Json::array();
  // Three pairs that each start with a string become a JSON object. The parameters stay an array
  // of such objects, which keeps their order and repeated names.
  for (const auto& p : call.parameters)
    params.push_back(
        {{"name", p.name}, {"type", services::typeName(p.value)}, {"value", valueJson(p.value)}});
  return {
      {"id", call.id}, {"time", isoTime(call.time)}, {"event", call.event}, {"parameters", params}};
}

// Gives strings without the quotes dump would add, so that they can serve as object keys; other
// values keep their JSON form.
std::string valueText(const services::ServiceValue& v) {
  const Json j = valueJson(v);
  return j.is_string() ? j.get<std::string>() : j.dump();
}

}  // namespace

// Tries the forms in turn: empty, plain number, number with a unit, date. A date also starts as a
// number, since stod reads 2026 from "2026-12-26", so a number counts only when it uses up the
// whole text or all but one last character.
std::optional<double> parseSince(const std::string& since, double now) {
  if (since.empty()) return 0.0;
  std::size_t used = 0;
  double number = 0;
  try {
    number = std::stod(since, &used);
  } catch (...) {
    used = 0;
  }
  if (used > 0 && used == since.size()) return number;
  // Negative amounts are refused here, as they would name a time in the future. With `now` at
  // 1000, "90s" gives 910. An unknown unit falls through to the date form, which rejects it.
  if (used > 0 && used + 1 == since.size() && number >= 0) {
    switch (since.back()) {
      case 's':
        return now - number;
      case 'm':
        return now - number * 60;
      case 'h':
        return now - number * 3600;
      case 'd':
        return now - number * 86400;
      default:
        break;
    }
  }
  std::tm tm{};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
  // %n stores how many characters were read and does not count towards the result, so a full date
  // gives 3 and n marks where the time part begins.
  const int got = std::sscanf(since.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n);
  if (got != 3) return std::nullopt;
  std::string rest = since.substr(static_cast<std::size_t>(n));
  // The time is optional, but hours need minutes with them; seconds and a final Z may be left out.
  // For "T01:00:30Z" the first scan leaves ":30Z" and the second leaves "Z". Any other remainder,
  // such as an offset, rejects the whole text.
  if (!rest.empty()) {
    int m = 0;
    if (std::sscanf(rest.c_str(), "T%2d:%2d%n", &h, &mi, &m) != 2) return std::nullopt;
    rest = rest.substr(static_cast<std::size_t>(m));
    if (!rest.empty() && rest[0] == ':') {
      int k = 0;
      if (std::sscanf(rest.c_str(), ":%2d%n", &s, &k) != 1) return std::nullopt;
      rest = rest.substr(static_cast<std::size_t>(k));
    }
    if (rest == "Z") rest.clear();
    if (!rest.empty()) return std::nullopt;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  // tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11. timegm reads the
  // fields as UTC, matching isoTime; mktime would apply the local time zone.
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return static_cast<double>(timegm(&tm));
}

int runServices(const std::string& sinceText, bool json) {
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const auto since = parseSince(sinceText, now);
  if (!since) {
    std::fprintf(stderr,
                 "gapshot services: --since '%s': expected a date-time (2026-12-26T01:00:00, UTC), "
                 "seconds since 1970 or a time ago (90s, 10m, 2h, 1d)\n",
                 sinceText.c_str());
    return 2;
  }
  const auto folder = engine::storage::dataFolder();
  const auto file = folder.root() / services::ServiceStore::kFileName;
  // The containers start out empty so that the printing below finds each key even when there is no
  // store. Crash reports are listed whatever `since` says.
  Json out = {{"store", file.string()},
              {"since", isoTime(*since)},
              {"services", Json::object()},
              {"userProperties", Json::object()},
              {"crashReports", Json::array()}};
  for (const auto& report :
       services::CrashReporter::reports(services::CrashReporter::folderIn(folder.root())))
    out["crashReports"].push_back(report.string());

  // With an error code, exists returns false instead of throwing, so a path that cannot be checked
  // is treated like a missing store.
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    auto store = services::ServiceStore::open(file);
    if (!store) {
      std::fprintf(stderr, "gapshot services: %s\n", store.error().c_str());
      return 1;
    }
    auto names = store.value()->services();
    if (!names) {
      std::fprintf(stderr, "gapshot services: %s\n", names.error().c_str());
      return 1;
    }
    for (const std::string& service : names.value()) {
      auto calls = store.value()->calls(service, *since);
      if (!calls) {
        std::fprintf(stderr, "gapshot services: %s\n", calls.error().c_str());
        return 1;
      }
      std::map<std::string, int> counts;
      for (const auto& call : calls.value()) {
        ++counts[call.event];
        // Calls are taken in the order the store returns them, and a later value for the same
        // property replaces the earlier one, also across services.
        if (call.event == "setUserProperty" && call.parameters.size() == 2)
          out["userProperties"][valueText(call.parameters[0].value)] =
              valueJson(call.parameters[1].value);
      }
      Json last = Json::array();
      const auto& all = calls.value();
      // Of 25 calls the loop starts at index 5, of 12 at index 0. The sizes are compared first
      // because the unsigned subtraction would wrap round for short lists.
      for (std::size_t i = all.size() > kLastCalls ? all.size() - kLastCalls : 0; i < all.size();
           ++i)
        last.push_back(callJson(all[i]));
      out["services"][service] = {{"calls", all.size()}, {"counts", counts}, {"last", last}};
    }
  }

  // Nothing has gone to stdout before this point, so a failed read leaves no half-written report
  // there.
  if (json) {
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
  }
  std::printf("store %s, since %s\n", out["store"].get<std::string>().c_str(),
              out["since"].get<std::string>().c_str());
  if (out["services"].empty()) std::printf("nothing recorded\n");
  for (const auto& [service, s] : out["services"].items()) {
    std::printf("\n%s: %d calls\n", service.c_str(), s["calls"].get<int>());
    for (const auto& [event, n] : s["counts"].items())
      std::printf("  %5d  %s\n", n.get<int>(), event.c_str());
    std::printf("  last:\n");
    for (const Json& call : s["last"]) {
      std::string params;
      for (const Json& p : call["parameters"])
        params += " " + p["name"].get<std::string>() + "=" + p["value"].dump() + " (" +
                  p["type"].get<std::string>() + ")";
      std::printf("    %s %s%s\n", call["time"].get<std::string>().c_str(),
                  call["event"].get<std::string>().c_str(), params.c_str());
    }
  }
  if (!out["userProperties"].empty()) {
    std::printf("\nuser properties:\n");
    for (const auto& [name, value] : out["userProperties"].items())
      std::printf("  %s = %s\n", name.c_str(), value.dump().c_str());
  }
  for (const Json& report : out["crashReports"])
    std::printf("crash report: %s\n", report.get<std::string>().c_str());
  return 0;
}
