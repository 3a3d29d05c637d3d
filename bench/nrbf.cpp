// MS-NRBF encode and decode of save-shaped documents: a SessionsData of 1,000 sessions and a
// DailyGiftsData. Counters: records/s (NRBF records in the stream), MB/s (stream bytes) and
// faults (minor page faults per iteration: fresh pages from the kernel, which instruction counts
// do not show).
#include "engine/storage/Nrbf.h"

#include "bench/Median.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace engine::storage::nrbf;

const std::string kLibrary = "Gapshot, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// SessionsData { sessionData: List<SessionData> }, SessionData { userSegementData:
// UserSegementData { userId }, sessionDuration, restTime, startTime, endTime }.
Document sessionsData(int count) {
  Document doc;
  std::vector<Value> sessions;
  sessions.reserve(count);
  const std::int64_t day = 86400 * DateTime::kTicksPerSecond;
  std::int64_t start = 638451396000000000;
  for (int i = 0; i < count; ++i) {
    ClassObject& segment = doc.addClass("UserSegementData", kLibrary);
    segment.set("userId", doc.string("segment_" + std::to_string(i % 7)));
    const std::int64_t duration = (5 + i % 40) * 60 * DateTime::kTicksPerSecond;
    sessions.emplace_back(doc.addClass("SessionData", kLibrary)
                              .set("userSegementData", segment)
                              .set("sessionDuration", TimeSpan{duration})
                              .set("restTime", TimeSpan{day / 3})
                              .set("startTime", DateTime{start, DateTimeKind::Local})
                              .set("endTime", DateTime{start + duration, DateTimeKind::Local}));
    start += day / 2;
  }
  ClassObject& root = doc.addClass("SessionsData", kLibrary);
  root.set("sessionData",
           addList(doc, MemberType::userClass("SessionData", kLibrary), std::move(sessions)));
  doc.setRoot(root);
  return doc;
}

Document dailyGiftsData() {
  Document doc;
  std::vector<Value> days;
  for (int i = 0; i < 7; ++i) {
    days.emplace_back(
        doc.addClass("DayGiftData", kLibrary).set("isUnlocked", i < 4).set("isCollected", i < 3));
  }
  ClassObject& root = doc.addClass("DailyGiftsData", kLibrary);
  root.set("dayGiftData", addList(doc, MemberType::userClass("DayGiftData", kLibrary), days))
      .set("lastGiftOpenOn", DateTime{638451072000000000, DateTimeKind::Local})
      .set("lastGiftCollected", 3)
      .set("numOfGiftsCollected", 0);
  doc.setRoot(root);
  return doc;
}

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void setCounters(benchmark::State& state, const std::vector<std::uint8_t>& bytes,
                 long faultsBefore) {
  const long faults = minorFaults() - faultsBefore;
  DecodeStats stats;
  (void)decode(bytes, {}, &stats);
  using benchmark::Counter;
  state.counters["records"] = Counter(static_cast<double>(stats.records));
  state.counters["bytes"] = Counter(static_cast<double>(bytes.size()));
  state.counters["records/s"] =
      Counter(static_cast<double>(stats.records), Counter::kIsIterationInvariantRate);
  state.counters["MB/s"] =
      Counter(static_cast<double>(bytes.size()) / 1e6, Counter::kIsIterationInvariantRate);
  state.counters["faults"] = Counter(static_cast<double>(faults), Counter::kAvgIterations);
}

void encodeBenchmark(benchmark::State& state, const Document& doc) {
  std::vector<std::uint8_t> bytes;
  const long faults = minorFaults();
  for (auto _ : state) {
    auto encoded = encode(doc);
    benchmark::DoNotOptimize(encoded);
    bytes = std::move(encoded).value();
  }
  setCounters(state, bytes, faults);
}

void decodeBenchmark(benchmark::State& state, const Document& doc) {
  const std::vector<std::uint8_t> bytes = encode(doc).value();
  const long faults = minorFaults();
  for (auto _ : state) {
    auto decoded = decode(bytes);
    benchmark::DoNotOptimize(decoded);
    if (!decoded) state.SkipWithError(decoded.error().c_str());
  }
  setCounters(state, bytes, faults);
}

// Sessions: 1,000 (the save the .NET figures are for) and 10,000 (cost should grow 10x).
void BM_EncodeSessions(benchmark::State& state) {
  const Document doc = sessionsData(static_cast<int>(state.range(0)));
  encodeBenchmark(state, doc);
}
BENCHMARK(BM_EncodeSessions)->Arg(1000)->Arg(10000);

// Sessions: 1,000 (the save the .NET figures are for) and 10,000 (cost should grow 10x).
void BM_DecodeSessions(benchmark::State& state) {
  const Document doc = sessionsData(static_cast<int>(state.range(0)));
  decodeBenchmark(state, doc);
}
BENCHMARK(BM_DecodeSessions)->Arg(1000)->Arg(10000);

// 1,000 and 10,000 sessions encoded and decoded in turn, so both sizes see the same machine: the
// growth counters are the medians of each turn's ratio of 10,000 to 1,000 (linear growth is 10).
void BM_SessionsGrowth(benchmark::State& state) {
  const Document small = sessionsData(1000), big = sessionsData(10000);
  const std::vector<std::uint8_t> smallBytes = encode(small).value(),
                                  bigBytes = encode(big).value();
  const auto seconds = [](auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> encodeGrowth, decodeGrowth;
  for (auto _ : state) {
    const double encodeSmall = seconds([&] { return encode(small); });
    const double encodeBig = seconds([&] { return encode(big); });
    const double decodeSmall = seconds([&] { return decode(smallBytes); });
    const double decodeBig = seconds([&] { return decode(bigBytes); });
    encodeGrowth.push_back(encodeBig / encodeSmall);
    decodeGrowth.push_back(decodeBig / decodeSmall);
    state.SetIterationTime(encodeSmall + encodeBig + decodeSmall + decodeBig);
  }
  state.counters["encodeGrowth"] = bench::median(encodeGrowth);
  state.counters["decodeGrowth"] = bench::median(decodeGrowth);
}
BENCHMARK(BM_SessionsGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a save costs the game: building the records from its data, then encoding.
void BM_BuildAndEncodeSessions(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  const long faults = minorFaults();
  for (auto _ : state) {
    const Document doc = sessionsData(1000);
    bytes = encode(doc).value();
    benchmark::DoNotOptimize(bytes);
  }
  setCounters(state, bytes, faults);
}
BENCHMARK(BM_BuildAndEncodeSessions);

void BM_EncodeDailyGifts(benchmark::State& state) {
  const Document doc = dailyGiftsData();
  encodeBenchmark(state, doc);
}
BENCHMARK(BM_EncodeDailyGifts);

void BM_DecodeDailyGifts(benchmark::State& state) {
  const Document doc = dailyGiftsData();
  decodeBenchmark(state, doc);
}
BENCHMARK(BM_DecodeDailyGifts);

// The save inspector's dump of the large file.
void BM_ToJsonSessions(benchmark::State& state) {
  const Document doc = sessionsData(1000);
  const long faults = minorFaults();
  for (auto _ : state) {
    auto json = toJson(doc);
    benchmark::DoNotOptimize(json);
  }
  setCounters(state, encode(doc).value(), faults);
}
BENCHMARK(BM_ToJsonSessions);

}  // namespace
