// The controls that show and read the profile: the id in a label or an input field, the id read
// from an input field, the photo in an image. Each refreshes when enabled and on its "Update..."
// handler.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

// Takes the input field's text (as a typed id) into the option.
class ReadProfileGameID : public engine::Component {
 public:
  engine::Ref<engine::ui::InputField> gameIDInput;
  Tamsel::StringOption gameIDData;
  Tamsel::Events::RegisterEvent DoUpdate;

  void UpdateText(const Objs&);
  void onEnable() override;
  void onDisable() override { DoUpdate.Unregister(); }
  static void reflect(engine::TypeRegistry& r);
};

class DisplayProfileGameID : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> gameIDText;
  Tamsel::StringOption gameIDData;
  Tamsel::Events::RegisterEvent DoUpdate;

  void UpdateText(const Objs&);
  void onEnable() override;
  void onDisable() override { DoUpdate.Unregister(); }
  static void reflect(engine::TypeRegistry& r);
};

class DisplayProfileInputGameID : public engine::Component {
 public:
  engine::Ref<engine::ui::InputField> gameIDText;
  Tamsel::StringOption gameIDData;
  Tamsel::Events::RegisterEvent DoUpdate;

  void UpdateText(const Objs&);
  void onEnable() override;
  void onDisable() override { DoUpdate.Unregister(); }
  static void reflect(engine::TypeRegistry& r);
};

class DisplayProfilePhoto : public engine::Component {
 public:
  engine::Ref<engine::ui::RawImage> profilePhoto;
  Tamsel::TextureOption profilePhotoData;
  Tamsel::Events::RegisterEvent DoUpdate;

  void UpdatePhoto(const Objs&);
  void onEnable() override;
  void onDisable() override { DoUpdate.Unregister(); }
  static void reflect(engine::TypeRegistry& r);
};
