/*
 * Wraps TurboJPEG: both directions check their input, create a handle for the one call and turn a
 * library failure into an Error with the library's text. The handle and the encoder's output
 * buffer sit in owning pointers, so each return path releases them.
 */
#include "engine/storage/Jpeg.h"

#include <fmt/format.h>
#include <memory>
#include <turbojpeg.h>

namespace engine::storage {
namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct BufferFree {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

int bytesPerPixel(PixelFormat format) {
  return format == PixelFormat::Rgb ? 3 : 4;
}
int tjFormat(PixelFormat format) {
  return format == PixelFormat::Rgb ? TJPF_RGB : TJPF_RGBA;
}

// The handle must still be open, as the message is read from it. A null handle asks for the error
// of a failed init call, which left no handle behind.
Error jpegError(std::string_view action, tjhandle handle) {
  return Error{fmt::format("cannot {} JPEG: {}", action, tjGetErrorStr2(handle))};
}

}  // namespace

Result<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality) {
  if (image.width <= 0 || image.height <= 0) {
    return Error{fmt::format("cannot encode a {}x{} image", image.width, image.height)};
  }
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * image.height * bytesPerPixel(image.format);
  // tjCompress2() gets a bare pointer and no length, so a short buffer would be read past its end.
  // A 4x2 Rgba image needs 4 * 2 * 4 = 32 bytes.
  if (image.pixels.size() != expected) {
    return Error{fmt::format("a {}x{} image needs {} bytes of pixels, not {}", image.width,
                             image.height, expected, image.pixels.size())};
  }
  if (quality < 1 || quality > 100)
    return Error{fmt::format("JPEG quality {} is not 1-100", quality)};
  Handle handle(tjInitCompress());
  if (!handle) return jpegError("start encoding", nullptr);
  // With a null pointer here the library allocates the output itself.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int failed = tjCompress2(handle.get(), image.pixels.data(), image.width, 0, image.height,
                                 tjFormat(image.format), &out, &size, TJSAMP_420, quality, 0);
  // Takes ownership before the failure check, so the buffer is freed on both paths.
  std::unique_ptr<unsigned char, BufferFree> owned(out);
  if (failed) return jpegError("encode", handle.get());
  return std::vector<std::uint8_t>(out, out + size);
}

Result<Image> decodeJpeg(std::span<const std::uint8_t> jpeg, PixelFormat format,
                         std::size_t maxPixels) {
  Handle handle(tjInitDecompress());
  if (!handle) return jpegError("start decoding", nullptr);
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()),
                          &width, &height, &subsampling, &colorspace) != 0) {
    return jpegError("read the header of", handle.get());
  }
  // Checked on the header alone, before pixel memory is allocated. With the default limit of
  // 16777216 pixels, 4096x4096 still passes and 4096x4097 does not.
  if (width <= 0 || height <= 0 ||
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxPixels) {
    return Error{fmt::format("a {}x{} JPEG is larger than {} pixels", width, height, maxPixels)};
  }
  Image image{width, height, format, {}};
  image.pixels.resize(static_cast<std::size_t>(width) * height * bytesPerPixel(format));
  // Corrupt or truncated data only draws a warning from libjpeg (and a grey picture); a save
  // that holds half an image is unreadable, so warnings fail too.
  if (tjDecompress2(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()),
                    image.pixels.data(), width, 0, height, tjFormat(format),
                    TJFLAG_STOPONWARNING) != 0) {
    return jpegError("decode", handle.get());
  }
  return image;
}

}  // namespace engine::storage
