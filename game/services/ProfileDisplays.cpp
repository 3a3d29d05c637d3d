/*
 * Moves the player's id and photo between shared options and on-screen controls. ProfileControl
 * supplies the flow: enabling calls Refresh once, then registers DoUpdate, whose events reach the
 * same virtual Refresh. ReadProfileGameID writes into its option, while the other subclasses copy
 * out of theirs. A Refresh whose control is unset does nothing.
 */
#include "game/services/ProfileDisplays.h"

#include "engine/core/TypeBuilder.h"
#include "game/services/LoadProfileInfo.h"

void ProfileControl::onEnable() {
  Refresh();
  // The name is virtual: DisplayProfilePhoto joins as "UpdatePhoto", the others as "UpdateText".
  // It has to be one of the handler names registered in reflect.
  DoUpdate.Register(this, handlerName());
}

void ReadProfileGameID::Refresh() {
  if (!gameIDInput) return;
  // When TypedGameID returns none, the option keeps its former id.
  if (auto id = TypedGameID(gameIDInput->text)) gameIDData.setValue(*id);
}

void DisplayProfileGameID::Refresh() {
  if (gameIDText) gameIDText->text = gameIDData.value();
}

void DisplayProfileInputGameID::Refresh() {
  // Set without notifying, so that showing the stored id does not pass for the player typing one.
  if (gameIDText) gameIDText->SetTextWithoutNotify(gameIDData.value());
}

void DisplayProfilePhoto::Refresh() {
  // An option without a photo clears the image's texture.
  if (profilePhoto) profilePhoto->texture = profilePhotoData.value();
}

void ProfileControl::reflect(engine::TypeRegistry& r) {
  using Handler = void (ProfileControl::*)(const Objs&);
  // Both names run the same Refresh; the cast picks the overload that takes Objs.
  r.type<ProfileControl, engine::Component>("ProfileControl")
      .abstract()
      .field<&ProfileControl::DoUpdate>("DoUpdate")
      .handler<static_cast<Handler>(&ProfileControl::Refresh)>("UpdateText")
      .handler<static_cast<Handler>(&ProfileControl::Refresh)>("UpdatePhoto");
}

void ReadProfileGameID::reflect(engine::TypeRegistry& r) {
  r.type<ReadProfileGameID, ProfileControl>("ReadProfileGameID")
      .field<&ReadProfileGameID::gameIDInput>("gameIDInput")
      .field<&ReadProfileGameID::gameIDData>("gameIDData");
}

void DisplayProfileGameID::reflect(engine::TypeRegistry& r) {
  r.type<DisplayProfileGameID, ProfileControl>("DisplayProfileGameID")
      .field<&DisplayProfileGameID::gameIDText>("gameIDText")
      .field<&DisplayProfileGameID::gameIDData>("gameIDData");
}

void DisplayProfileInputGameID::reflect(engine::TypeRegistry& r) {
  r.type<DisplayProfileInputGameID, ProfileControl>("DisplayProfileInputGameID")
      .field<&DisplayProfileInputGameID::gameIDText>("gameIDText")
      .field<&DisplayProfileInputGameID::gameIDData>("gameIDData");
}

void DisplayProfilePhoto::reflect(engine::TypeRegistry& r) {
  r.type<DisplayProfilePhoto, ProfileControl>("DisplayProfilePhoto")
      .field<&DisplayProfilePhoto::profilePhoto>("profilePhoto")
      .field<&DisplayProfilePhoto::profilePhotoData>("profilePhotoData");
}
