/*
 * Turns a recorded run into JSON lines and back, and computes the build and content identities its
 * header carries. On the way out, small helpers each build one JSON value and writeReplay puts
 * them in order. On the way in, checked accessors mirror those helpers and throw a Bad on the
 * first problem, which readReplay turns into a failure. The number of frames held so far doubles
 * as the reader's position: frame numbers, the total limit and the end line's count are all tested
 * against it, so lines must be read in file order.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace {

using nlohmann::json;
// Written with its keys in the order given, so a line reads as what it is first.
using Line = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kFormat = "gapshot-replay";
// Bounds that keep a damaged or hostile file from asking for absurd work.
constexpr float kLongestFrame = 60;              // seconds
// Limits the whole file's frames rather than one line's, since a single short line can stand for a
// long run of them.
constexpr std::int64_t kMostFrames = 2'000'000;  // nine hours at 60 frames a second
constexpr int kLargestScreen = 16384;

constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and takes four 6-bit digits from them, highest first. A last
// group of n bytes gives n + 1 digits and is filled up with '='. The single byte 'A' (65) makes v
// 0x410000, whose first two digits are both 16, so the text is QQ==. Empty input gives an empty
// text.
std::string toBase64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    // Bytes past the end count as zero, which keeps the real ones at the top of the 24 bits. The
    // unsigned cast stops a byte of 0x80 or more from sign-extending over the bytes already
    // shifted in.
    for (std::size_t k = 0; k < 3; ++k)
      v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Reverses toBase64, giving nothing when the length is not a multiple of four or a character is
// outside the alphabet. Padding counts only as the last one or two characters of the text;
// elsewhere '=' has the value -1 and is refused, as in QQ=A.
std::optional<std::string> fromBase64(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::array<int, 256> value;
  value.fill(-1);
  for (int i = 0; i < 64; ++i)
    value[static_cast<unsigned char>(kBase64[i])] = i;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // Padded places read as zero digits. For QQ== pad is 2, so v is 0x410000 again and the loop
      // below keeps 3 - 2 = 1 byte of it.
      const int d = k >= 4u - pad ? 0 : value[static_cast<unsigned char>(text[i + k])];
      if (d < 0) return std::nullopt;
      v = v << 6 | static_cast<std::uint32_t>(d);
    }
    for (int k = 0; k < 3 - pad; ++k)
      out += static_cast<char>((v >> (16 - 8 * k)) & 255);
  }
  return out;
}

// FNV-1a, 64 bits.
struct Fnv {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // h carries over between calls, so pieces added one after another hash as if they had been
  // joined first. The product wraps at 64 bits, as the hash is defined to.
  void add(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ull;
  }
};

// readScreen takes the four values back by position, so the order here is part of the format.
Line screenJson(const engine::Screen& s) {
  return Line::array({s.width, s.height, s.dpi, s.memoryMB});
}

// The first key tells readEvent which kind it has. Only pointer and key events carry 'down', and
// readEvent insists on it for both.
Line eventJson(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  switch (e.kind) {
    case Kind::Pointer:
      return {{"pointer", {e.position.x, e.position.y}}, {"down", e.down}};
    case Kind::Key:
      return {{"key", static_cast<int>(e.key)}, {"down", e.down}};
    case Kind::Text:
      return {{"text", e.text}};
  }
  return {};
}

// Tells writeReplay which frames may share a line. It must name every detail a frame can carry,
// because a shared line keeps nothing but the duration.
bool quiet(const ReplayFrame& f) {
  return f.events.empty() && !f.screen && f.check.empty();
}

// Reading: each check throws a Bad with what is wrong; the reader adds the line.
struct Bad {
  std::string what;
};

// The reference points into o, so it is good only as long as the parsed line. The test comes first
// because [] on a const object needs the key to be there.
const json& field(const json& o, const char* key) {
  if (!o.is_object() || !o.contains(key)) throw Bad{fmt::format("'{}' is missing", key)};
  return o[key];
}

// Converts only what fits T, so that nothing is rounded or wrapped unnoticed: for an int, 1.5 and
// even 3.0 are not whole numbers, and 3000000000 is out of range. The seed is the one unsigned
// use, at the full 64 bits.
template <class T>
T number(const json& v, const char* what) {
  if (!v.is_number()) throw Bad{fmt::format("'{}' is not a number", what)};
  if constexpr (std::is_integral_v<T>) {
    if (!v.is_number_integer()) throw Bad{fmt::format("'{}' is not a whole number", what)};
    if constexpr (std::is_unsigned_v<T>) {
      // The parser keeps a non-negative whole number as unsigned, so a seed above the signed
      // maximum, up to 2^64 - 1, comes through here intact.
      if (v.is_number_unsigned()) return v.get<T>();
      if (v.get<std::int64_t>() < 0) throw Bad{fmt::format("'{}' is negative", what)};
      return static_cast<T>(v.get<std::int64_t>());
    } else {
      // Has to come before the signed get, which would turn 2^63 into the most negative number and
      // report the wrong thing or pass it on.
      if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        throw Bad{fmt::format("'{}' is too large", what)};
      const std::int64_t n = v.get<std::int64_t>();
      if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        throw Bad{fmt::format("'{}' is out of range", what)};
      return static_cast<T>(n);
    }
  } else {
    const double d = v.get<double>();
    // Tested before the cast because converting a double beyond float's range is undefined; 1e39
    // is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      throw Bad{fmt::format("'{}' is out of range", what)};
    return static_cast<T>(d);
  }
}

std::string text(const json& v, const char* what) {
  if (!v.is_string()) throw Bad{fmt::format("'{}' is not a text", what)};
  return v.get<std::string>();
}

bool flag(const json& v, const char* what) {
  if (!v.is_boolean()) throw Bad{fmt::format("'{}' is not true or false", what)};
  return v.get<bool>();
}

// Serves both the header's screen and a frame's changed one. Width and height may be 1 to
// kLargestScreen, both included.
engine::Screen readScreen(const json& v) {
  if (!v.is_array() || v.size() != 4) throw Bad{"'screen' is not [width, height, dpi, memoryMB]"};
  engine::Screen s;
  s.width = number<int>(v[0], "screen width");
  s.height = number<int>(v[1], "screen height");
  s.dpi = number<float>(v[2], "screen dpi");
  s.memoryMB = number<int>(v[3], "screen memoryMB");
  if (s.width < 1 || s.height < 1 || s.width > kLargestScreen || s.height > kLargestScreen)
    throw Bad{fmt::format("a screen of {}x{} pixels", s.width, s.height)};
  return s;
}

// The first of pointer, key and text that is present decides the kind, and the other two are then
// not looked at.
engine::InputEvent readEvent(const json& v) {
  engine::InputEvent e;
  if (!v.is_object()) throw Bad{"an input event is not an object"};
  if (v.contains("pointer")) {
    const json& p = v["pointer"];
    if (!p.is_array() || p.size() != 2) throw Bad{"'pointer' is not [x, y]"};
    e.kind = engine::InputEvent::Kind::Pointer;
    e.position = {number<float>(p[0], "pointer x"), number<float>(p[1], "pointer y")};
    e.down = flag(field(v, "down"), "down");
  } else if (v.contains("key")) {
    e.kind = engine::InputEvent::Kind::Key;
    const int key = number<int>(v["key"], "key");
    // Checked before the cast, so that the enum holds one of its real keys; Count itself is
    // refused.
    if (key < 0 || key >= static_cast<int>(engine::Key::Count))
      throw Bad{fmt::format("no key {}", key)};
    e.key = static_cast<engine::Key>(key);
    e.down = flag(field(v, "down"), "down");
  } else if (v.contains("text")) {
    e.kind = engine::InputEvent::Kind::Text;
    e.text = text(v["text"], "text");
  } else {
    throw Bad{"an input event is none of pointer, key and text"};
  }
  return e;
}

// Format and version are settled before the remaining fields are read, as those fields mean
// something only in a version this program knows. A throw leaves r partly filled, and readReplay
// then drops it.
void readHeader(const json& h, ReplayFile& r) {
  if (text(field(h, "format"), "format") != kFormat) throw Bad{"not a gapshot replay"};
  const int version = number<int>(field(h, "version"), "version");
  if (version > ReplayFile::kVersion || version < 1)
    throw Bad{fmt::format("format version {}; this program reads version {}", version,
                          ReplayFile::kVersion)};
  r.build = text(field(h, "build"), "build");
  r.content = text(field(h, "content"), "content");
  r.seed = number<std::uint64_t>(field(h, "seed"), "seed");
  r.skill = number<float>(field(h, "skill"), "skill");
  r.ads = text(field(h, "ads"), "ads");
  if (r.ads != "online" && r.ads != "offline" && r.ads != "flaky")
    throw Bad{fmt::format("no ad network '{}'", r.ads)};
  r.fullScreenAds = flag(field(h, "fullScreenAds"), "fullScreenAds");
  r.clock = number<std::int64_t>(field(h, "clock"), "clock");
  r.fixedDeltaTime = number<float>(field(h, "fixedDeltaTime"), "fixedDeltaTime");
  if (!(r.fixedDeltaTime > 0 && r.fixedDeltaTime <= 1)) throw Bad{"'fixedDeltaTime' is not 0 to 1"};
  r.screen = readScreen(field(h, "screen"));
}

// A line after the header: a start file, frames or the end.
void readLine(const json& line, ReplayFile& r) {
  if (!line.is_object()) throw Bad{"not a JSON object"};
  if (line.contains("file")) {
    if (!r.frames.empty()) throw Bad{"a start file after the frames began"};
    const std::string name = text(line["file"], "file");
    // The name becomes a file inside the replay's own folder, so it may not carry a path:
    // '../save' fails on its slash. An embedded zero byte would cut the name short once it reached
    // the system.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos)
      throw Bad{fmt::format("'{}' is not a plain file name", name)};
    auto bytes = fromBase64(text(field(line, "bytes"), "bytes"));
    if (!bytes) throw Bad{"'bytes' is not base64"};
    // Laying the files out would otherwise write the second over the first.
    for (const auto& [other, _] : r.files)
      if (other == name) throw Bad{fmt::format("the file '{}' is there twice", name)};
    r.files.emplace_back(name, std::move(*bytes));
    return;
  }
  if (line.contains("end")) {
    if (r.endHash) throw Bad{"a second end"};
    const json& end = line["end"];
    // Catches frame lines lost from the tail of the recording, which the numbering of the frames
    // alone would not show.
    if (number<std::int64_t>(field(end, "frames"), "frames") !=
        static_cast<std::int64_t>(r.frames.size()))
      throw Bad{"the end counts another number of frames than the file holds"};
    r.endHash = text(field(end, "hash"), "hash");
    r.endSummary = field(end, "summary");
    if (!r.endSummary.is_object()) throw Bad{"'summary' is not an object"};
    return;
  }
  if (r.endHash) throw Bad{"frames after the end"};
  const auto first = number<std::int64_t>(field(line, "frame"), "frame");
  // Numbers start at 1 and leave no gap. With 10 frames held the next line must say 11; if it
  // stands for 5 frames it fills 11 to 15, and the one after it must say 16.
  if (first != static_cast<std::int64_t>(r.frames.size()) + 1)
    throw Bad{fmt::format("frame {} where frame {} comes", first, r.frames.size() + 1)};
  const auto count = line.contains("frames") ? number<std::int64_t>(line["frames"], "frames") : 1;
  // The room left is subtracted from the limit instead of adding count to the size, so a huge
  // count cannot overflow. With 1,999,990 frames held, at most 10 more are taken.
  if (count < 1 || count > kMostFrames - static_cast<std::int64_t>(r.frames.size()))
    throw Bad{fmt::format("{} frames", count)};
  ReplayFrame f;
  f.realDelta = number<float>(field(line, "dt"), "dt");
  if (!(f.realDelta >= 0 && f.realDelta <= kLongestFrame))
    throw Bad{fmt::format("a frame of {} s", f.realDelta)};
  const bool detailed = line.contains("input") || line.contains("screen") || line.contains("check");
  // The frame read here is copied count times below, so an input on a shared line would be played
  // again in each copy.
  if (detailed && count != 1) throw Bad{"input, screen or check on a run of frames"};
  if (line.contains("input")) {
    const json& input = line["input"];
    if (!input.is_array()) throw Bad{"'input' is not a list"};
    for (const json& e : input)
      f.events.push_back(readEvent(e));
  }
  if (line.contains("screen")) f.screen = readScreen(line["screen"]);
  if (line.contains("check")) f.check = text(line["check"], "check");
  r.frames.insert(r.frames.end(), static_cast<std::size_t>(count), f);
}

}  // namespace

std::string buildIdentity() {
  return GAPSHOT_BUILD_ID;
}

// Feeds each regular file's relative name and then its bytes into one hash, in name order. A
// folder that cannot be opened gives the hash of nothing, cbf29ce484222325, rather than a failure.
std::string contentIdentity(const fs::path& contentDir) {
  std::map<std::string, fs::path> files;  // sorted by name: the same on every file system
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The generic form has forward slashes on every platform, so the names hash and sort alike
    // whatever the separator.
    if (it->is_regular_file(ec))
      files[fs::relative(it->path(), contentDir, ec).generic_string()] = it->path();
  }
  Fnv fnv;
  for (const auto& [name, path] : files) {
    // The extra byte is the string's closing zero, which parts the name from the contents. Without
    // it a file 'ab' holding 'c' and a file 'a' holding 'bc' would feed the same bytes.
    fnv.add(name.data(), name.size() + 1);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string b = bytes.str();
    fnv.add(b.data(), b.size());
  }
  return fmt::format("{:016x}", fnv.h);
}

// On success the target is replaced as a whole. On failure an earlier recording there is left as
// it was.
engine::Result<void> writeReplay(const ReplayFile& r, const fs::path& file) {
  std::error_code ec;
  // An error here needs no test of its own: without the folder, opening the temporary file fails.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  // Written beside the target and renamed over it, so a run stopped midway leaves no half file
  // in place of an earlier recording.
  fs::path temporary = file;
  // Appended to the full name, so run.replay is written as run.replay.tmp in the same folder and
  // the rename need not cross file systems.
  temporary += ".tmp";
  {
    // The enclosing block closes the stream before the rename, which some platforms refuse for an
    // open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
      return engine::Result<void>::failure(fmt::format("cannot write {}", temporary.string()));
    out << Line{{"format", kFormat},
                {"version", ReplayFile::kVersion},
                {"build", r.build},
                {"content", r.content},
                {"seed", r.seed},
                {"skill", r.skill},
                {"ads", r.ads},
                {"fullScreenAds", r.fullScreenAds},
                {"clock", r.clock},
                {"fixedDeltaTime", r.fixedDeltaTime},
                {"screen", screenJson(r.screen)}}
               .dump()
        << '\n';
    for (const auto& [name, bytes] : r.files)
      out << Line{{"file", name}, {"bytes", toBase64(bytes)}}.dump() << '\n';
    // Each pass writes one line and moves on by the n frames it covers. Five quiet frames of equal
    // duration at the start become a line with frame 1 and frames 5, and i goes from 0 to 5.
    for (std::size_t i = 0; i < r.frames.size();) {
      const ReplayFrame& f = r.frames[i];
      Line line = {{"frame", i + 1}, {"dt", f.realDelta}};
      std::size_t n = 1;
      if (quiet(f)) {
        // The durations are compared exactly, since every frame of the run gets the one written dt
        // back when read.
        while (i + n < r.frames.size() && quiet(r.frames[i + n]) &&
               r.frames[i + n].realDelta == f.realDelta)
          ++n;
        // Left out for a single frame; readLine takes a missing count as 1.
        if (n > 1) line["frames"] = n;
      } else {
        if (!f.events.empty()) {
          Line events = Line::array();
          for (const engine::InputEvent& e : f.events)
            events.push_back(eventJson(e));
          line["input"] = std::move(events);
        }
        if (f.screen) line["screen"] = screenJson(*f.screen);
        if (!f.check.empty()) line["check"] = f.check;
      }
      out << line.dump() << '\n';
      i += n;
    }
    if (r.endHash) {
      // The summary goes through text because it is a plain json, a different type from the
      // ordered Line.
      out << Line{{"end",
                   {{"frames", r.frames.size()},
                    {"hash", *r.endHash},
                    {"summary", Line::parse(r.endSummary.dump())}}}}
                 .dump()
          << '\n';
    }
    // Pushes the buffer out while the result can still be tested; a full disk would otherwise show
    // only when the stream closes itself, too late to report.
    out.flush();
    if (!out)
      return engine::Result<void>::failure(fmt::format("cannot write {}", temporary.string()));
  }
  // Sets or clears ec itself, so an error left from making the folders does not count here.
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return engine::Result<void>::failure(fmt::format("cannot write {}", file.string()));
  }
  return {};
}

// The first problem ends the reading and nothing of the file is returned. A file without an end
// line is still a success, with endHash unset.
engine::Result<ReplayFile> readReplay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return engine::Result<ReplayFile>::failure(fmt::format("{}: cannot be read", file.string()));
  ReplayFile r;
  std::string line;
  int number = 0;
  try {
    while (std::getline(in, line)) {
      ++number;
      // Blank lines are passed over but counted, so the reported number matches an editor's. A
      // blank first line is not skipped and fails as not JSON.
      if (line.empty() && number > 1) continue;
      // The false makes the parser return a discarded value instead of throwing its own exception,
      // so bad JSON is reported with its line like the other problems.
      const json parsed = json::parse(line, nullptr, false);
      if (parsed.is_discarded()) throw Bad{"not JSON"};
      if (number == 1) {
        readHeader(parsed, r);
      } else {
        readLine(parsed, r);
      }
    }
    if (number == 0) throw Bad{"the file is empty"};
  } catch (const Bad& bad) {
    return engine::Result<ReplayFile>::failure(
        fmt::format("{} line {}: {}", file.string(), number, bad.what));
  }
  return r;
}
