/*
 * Offers a list of JPEG pictures and puts the chosen one into the shared photo option. onEnable,
 * ChoosePhoto and NextPhoto all obtain pictures through pictureAt, which decodes on first use and
 * then answers from pictures_. The choice itself is not stored as an index: ChosenPhoto works it
 * out by finding the option's texture among the decoded ones.
 */
#include "game/services/ProfilePhotoPicker.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Jpeg.h"

#include <filesystem>
#include <memory>
#include <spdlog/spdlog.h>

namespace {
// A profile picture is small; anything larger is refused before it is decoded.
constexpr std::size_t kMaxPhotoPixels = 1024 * 1024;
}  // namespace

void ProfilePhotoPicker::onEnable() {
  // A photo already in the option is kept, and no event is raised for it.
  if (profilePhoto.value()) return;
  for (std::size_t i = 0; i < photos.size(); ++i) {
    if (pictureAt(i)) {
      // The texture is cached by now, so this does not decode the file again.
      ChoosePhoto(static_cast<std::int32_t>(i));
      return;
    }
  }
}

void ProfilePhotoPicker::ChoosePhoto(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= photos.size()) {
    spdlog::warn("ProfilePhotoPicker: no photo {} (of {})", index, photos.size());
    return;
  }
  engine::Texture* picture = pictureAt(static_cast<std::size_t>(index));
  if (!picture) return;
  profilePhoto.setValue(picture);
  // Raised after the option is set, so listeners that read it find the new photo.
  if (OnPhotoChosen) OnPhotoChosen->Invoke(Objs{engine::Value(this), index});
}

void ProfilePhotoPicker::NextPhoto() {
  if (photos.empty()) return;
  const auto count = static_cast<std::int32_t>(photos.size());
  const std::int32_t from = ChosenPhoto();
  // The first readable picture after the chosen one; an unreadable one is passed over.
  for (std::int32_t step = 1; step <= count; ++step) {
    // With no chosen photo `from` is -1, so step 1 gives index 0. With 3 photos and index 2
    // chosen, step 1 gives (2 + 1) % 3 = 0.
    const std::int32_t next = (from + step) % count;
    // Back at the chosen picture after a full round: no other one could be read.
    if (next == from) return;
    if (pictureAt(static_cast<std::size_t>(next))) {
      ChoosePhoto(next);
      return;
    }
  }
}

std::int32_t ProfilePhotoPicker::ChosenPhoto() const {
  const engine::Texture* held = profilePhoto.value();
  if (!held) return -1;
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    // Compares texture identity, not file names, so a photo that came from elsewhere counts as
    // none.
    if (pictures_[i].get() == held) return static_cast<std::int32_t>(i);
  }
  return -1;
}

engine::Texture* ProfilePhotoPicker::pictureAt(std::size_t index) {
  // Keeps pictures_ as long as photos, so that one index serves both.
  if (pictures_.size() < photos.size()) pictures_.resize(photos.size());
  if (engine::Texture* t = pictures_[index].get()) return t;
  engine::Runtime& rt = engine::runtime();
  const std::filesystem::path file =
      std::filesystem::path(rt.settings().contentDir) / photos[index];
  auto bytes = engine::storage::readFile(file);
  if (!bytes) {
    spdlog::error("ProfilePhotoPicker: {}", bytes.error());
    // Failures are not cached; the next request for this index tries the file again.
    return nullptr;
  }
  auto image = engine::storage::decodeJpeg(bytes.value(), engine::storage::PixelFormat::Rgba,
                                           kMaxPhotoPixels);
  if (!image) {
    spdlog::error("ProfilePhotoPicker: {}: {}", file.string(), image.error());
    return nullptr;
  }
  // The asset store takes over the unique_ptr; pictures_ only refers to the texture.
  engine::Texture& t = rt.assets().adopt(std::make_unique<engine::Texture>());
  t.setName(photos[index]);
  t.setPixels(image.value().width, image.value().height, std::move(image.value().pixels));
  pictures_[index] = &t;
  return &t;
}

void ProfilePhotoPicker::reflect(engine::TypeRegistry& r) {
  using Self = ProfilePhotoPicker;
  r.type<Self, engine::Component>("ProfilePhotoPicker")
      .field<&Self::photos>("photos")
      .field<&Self::profilePhoto>("profilePhoto")
      .field<&Self::OnPhotoChosen>("OnPhotoChosen")
      .operation<&Self::ChoosePhoto>("ChoosePhoto")
      .operation<&Self::NextPhoto>("NextPhoto");
}
