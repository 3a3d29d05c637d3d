#include "game/services/ProfileDisplays.h"

#include "game/services/LoadProfileInfo.h"

void ReadProfileGameID::UpdateText(const Objs&) {
  if (!gameIDInput) return;
  if (auto id = TypedGameID(gameIDInput->text)) gameIDData.setValue(*id);
}
void ReadProfileGameID::onEnable() {
  UpdateText(Objs{});
  DoUpdate.Register(this, "UpdateText");
}

void DisplayProfileGameID::UpdateText(const Objs&) {
  if (gameIDText) gameIDText->text = gameIDData.value();
}
void DisplayProfileGameID::onEnable() {
  UpdateText(Objs{});
  DoUpdate.Register(this, "UpdateText");
}

void DisplayProfileInputGameID::UpdateText(const Objs&) {
  if (gameIDText) gameIDText->SetTextWithoutNotify(gameIDData.value());
}
void DisplayProfileInputGameID::onEnable() {
  UpdateText(Objs{});
  DoUpdate.Register(this, "UpdateText");
}

void DisplayProfilePhoto::UpdatePhoto(const Objs&) {
  if (profilePhoto) profilePhoto->texture = profilePhotoData.value();
}
void DisplayProfilePhoto::onEnable() {
  UpdatePhoto(Objs{});
  DoUpdate.Register(this, "UpdatePhoto");
}

void ReadProfileGameID::reflect(engine::TypeRegistry& r) {
  using Self = ReadProfileGameID;
  r.type<Self, engine::Component>("ReadProfileGameID")
      .field<&Self::gameIDInput>("gameIDInput")
      .field<&Self::gameIDData>("gameIDData")
      .field<&Self::DoUpdate>("DoUpdate")
      .handler<&Self::UpdateText>("UpdateText");
}
void DisplayProfileGameID::reflect(engine::TypeRegistry& r) {
  using Self = DisplayProfileGameID;
  r.type<Self, engine::Component>("DisplayProfileGameID")
      .field<&Self::gameIDText>("gameIDText")
      .field<&Self::gameIDData>("gameIDData")
      .field<&Self::DoUpdate>("DoUpdate")
      .handler<&Self::UpdateText>("UpdateText");
}
void DisplayProfileInputGameID::reflect(engine::TypeRegistry& r) {
  using Self = DisplayProfileInputGameID;
  r.type<Self, engine::Component>("DisplayProfileInputGameID")
      .field<&Self::gameIDText>("gameIDText")
      .field<&Self::gameIDData>("gameIDData")
      .field<&Self::DoUpdate>("DoUpdate")
      .handler<&Self::UpdateText>("UpdateText");
}
void DisplayProfilePhoto::reflect(engine::TypeRegistry& r) {
  using Self = DisplayProfilePhoto;
  r.type<Self, engine::Component>("DisplayProfilePhoto")
      .field<&Self::profilePhoto>("profilePhoto")
      .field<&Self::profilePhotoData>("profilePhotoData")
      .field<&Self::DoUpdate>("DoUpdate")
      .handler<&Self::UpdatePhoto>("UpdatePhoto");
}
