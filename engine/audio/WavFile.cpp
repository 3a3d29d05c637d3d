/*
 * Reads just enough of a WAV file to know its format and length, and writes 16-bit PCM files.
 * inspectWav() walks the chunks in order, validates the format chunk and stops at the first data
 * chunk, whose size gives the frame count. The file functions wrap the in-memory ones and add the
 * path to failures. Numbers are read and written byte by byte, lowest byte first, so the host's
 * byte order does not matter.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::audio {

namespace {

// The bytes 44 AC 00 00 (hex) give 0x0000AC44, which is 44100. Each byte is widened before
// shifting so that the top one cannot overflow a signed int.
uint32_t read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t read16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The array length of 5 counts the terminating zero, which is not written.
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(tag[i]));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

Result<WavInfo> fail(const char* message) {
  return Result<WavInfo>::failure(message);
}

}  // namespace

Result<WavInfo> inspectWav(std::span<const uint8_t> bytes) {
  const uint8_t* b = bytes.data();
  // The size test must come first, as the comparisons read up to byte 12.
  if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF WAVE file");
  }
  WavInfo info;
  bool haveFormat = false;
  int blockAlign = 0;
  size_t at = 12;
  // A chunk header takes 8 bytes; fewer than that left over at the end are ignored.
  while (at + 8 <= bytes.size()) {
    const uint32_t size = read32(b + at + 4);
    const uint8_t* body = b + at + 8;
    const size_t available = bytes.size() - (at + 8);
    if (std::memcmp(b + at, "fmt ", 4) == 0) {
      // Both the declared size and the bytes really present must cover the 16 bytes read below.
      if (size < 16 || available < 16) return fail("format chunk too short");
      uint16_t tag = read16(body);
      // The extensible form keeps the real format tag in the first two bytes of its subformat
      // field, at offset 24. A chunk too short for that keeps 0xFFFE and is refused below.
      if (tag == 0xFFFE && size >= 40 && available >= 40) tag = read16(body + 24);  // extensible
      info.channels = read16(body + 2);
      info.sampleRate = static_cast<int>(read32(body + 4));
      blockAlign = read16(body + 12);
      info.bitsPerSample = read16(body + 14);
      info.floatSamples = tag == 3;
      if (tag != 1 && tag != 3) return fail("compressed WAV data is not supported");
      if (info.channels < 1 || info.channels > 8) return fail("bad channel count");
      if (info.sampleRate < 1000 || info.sampleRate > 384000) return fail("bad sample rate");
      const int bits = info.bitsPerSample;
      if (info.floatSamples ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        return fail("unsupported sample size");
      }
      // Stereo 16-bit must give 2 * 16 / 8 = 4 bytes. With at least one channel and 8 bits, this
      // also guarantees that the division by blockAlign below is never by zero.
      if (blockAlign != info.channels * bits / 8) return fail("inconsistent block size");
      haveFormat = true;
    } else if (std::memcmp(b + at, "data", 4) == 0) {
      // The frame count needs blockAlign, so the format has to be known by now.
      if (!haveFormat) return fail("data chunk before the format chunk");
      // Streaming writers leave the size open; count what is there.
      const size_t dataBytes = size > available ? available : size;
      // An incomplete last frame is dropped: 10 bytes at 4 bytes a frame count as 2 frames.
      info.frames = dataBytes / static_cast<size_t>(blockAlign);
      if (info.frames == 0) return fail("no samples");
      return info;
    }
    // Other chunks are skipped by their declared size. One of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  return fail(haveFormat ? "no data chunk" : "no format chunk");
}

Result<WavInfo> inspectWavFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<WavInfo>::failure("cannot open " + path);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  Result<WavInfo> info = inspectWav(bytes);
  if (!info) return Result<WavInfo>::failure(path + ": " + info.error());
  return info;
}

std::vector<uint8_t> encodeWav16(std::span<const int16_t> samples, int sampleRate, int channels) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  // The header is 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
  // chunk's tag and size.
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the samples.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, static_cast<uint16_t>(channels));
  put32(out, static_cast<uint32_t>(sampleRate));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
  put16(out, static_cast<uint16_t>(channels * 2));
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (int16_t s : samples)
    put16(out, static_cast<uint16_t>(s));
  return out;
}

Result<void> writeWavFile(const std::string& path, std::span<const int16_t> samples, int sampleRate,
                          int channels) {
  const std::vector<uint8_t> bytes = encodeWav16(samples, sampleRate, channels);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open shows up here too, since writing to an unopened stream sets its error state.
  if (!out) return Result<void>::failure("cannot write " + path);
  return {};
}

}  // namespace engine::audio
