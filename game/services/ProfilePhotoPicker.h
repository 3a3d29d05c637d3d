// The profile photos the player chooses from: pictures shipped with the game (JPEG files under
// the content folder), decoded once a run. Choosing one puts it into the shared photo option and
// raises OnPhotoChosen with [picker, index], which the photo displays listen to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Texture.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"

#include <cstdint>
#include <string>
#include <vector>

class ProfilePhotoPicker : public engine::Component {
 public:
  std::vector<std::string> photos;  // content paths of the pictures, in the order offered
  Tamsel::TextureOption profilePhoto;
  engine::Ref<Tamsel::Events::EventObject> OnPhotoChosen;

  // An option without a photo gets the first picture that can be read.
  void onEnable() override;

  // Buttons: the picture at `index` (out of range, or unreadable: nothing changes); the one after
  // the photo now chosen, wrapping.
  void ChoosePhoto(std::int32_t index);
  void NextPhoto();
  // The index of the option's photo among `photos`; -1 when it holds none of them.
  std::int32_t ChosenPhoto() const;

  static void reflect(engine::TypeRegistry& r);

 private:
  // The decoded picture; null (logged) when the file cannot be read or is no JPEG.
  engine::Texture* pictureAt(std::size_t index);
  std::vector<engine::Ref<engine::Texture>> pictures_;  // by index, once decoded
};
