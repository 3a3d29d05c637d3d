// The controls that show and read the profile: the id in a label or an input field, the id read
// from an input field, the photo in an image. Each refreshes when enabled (before joining its
// record) and on its record's events (handler "UpdateText", "UpdatePhoto" for the photo).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

class ProfileControl : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent DoUpdate;

  virtual void Refresh() = 0;
  void Refresh(const Objs&) { Refresh(); }

  void onEnable() override;
  void onDisable() override { DoUpdate.Unregister(); }

  static void reflect(engine::TypeRegistry& r);

 protected:
  virtual const char* handlerName() const { return "UpdateText"; }
};

// Takes the input field's text (as a typed id) into the option.
class ReadProfileGameID : public ProfileControl {
 public:
  engine::Ref<engine::ui::InputField> gameIDInput;
  Tamsel::StringOption gameIDData;
  void Refresh() override;
  static void reflect(engine::TypeRegistry& r);
};

class DisplayProfileGameID : public ProfileControl {
 public:
  engine::Ref<engine::ui::Label> gameIDText;
  Tamsel::StringOption gameIDData;
  void Refresh() override;
  static void reflect(engine::TypeRegistry& r);
};

class DisplayProfileInputGameID : public ProfileControl {
 public:
  engine::Ref<engine::ui::InputField> gameIDText;
  Tamsel::StringOption gameIDData;
  void Refresh() override;
  static void reflect(engine::TypeRegistry& r);
};

class DisplayProfilePhoto : public ProfileControl {
 public:
  engine::Ref<engine::ui::RawImage> profilePhoto;
  Tamsel::TextureOption profilePhotoData;
  void Refresh() override;
  static void reflect(engine::TypeRegistry& r);

 protected:
  const char* handlerName() const override { return "UpdatePhoto"; }
};
