/*
 * Loads, saves and edits the player's profile on named events, which are heard while the component
 * is enabled. gameID and profilePhotoTex are the working values; _gameID and _profilePhotoTex hold
 * the record behind them. An edit changes only the working id, so it reaches the file when
 * SaveProfile runs, and LoadProfile replaces it with the record or the default.
 */
#include "game/services/LoadProfileInfo.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

using Tamsel::Utility::SaveUtility;

// Cuts between characters, not inside one: the continuation bytes of the last allowed character
// still move end, and the next first byte stops the loop. With a limit of 2, the four bytes of
// "aéb" would give the three of "aé". Empty text gives an empty id, not none.
std::optional<std::string> TypedGameID(const std::string& text) {
  std::size_t characters = 0, end = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return std::nullopt;
    if ((c & 0xc0) != 0x80) {  // a character's first byte
      if (characters == kMaxGameIDLength) break;
      ++characters;
    }
    end = i + 1;
  }
  return text.substr(0, end);
}

namespace {
bool holdsValue(const Tamsel::StringOption& o) {
  return o.isValue || o.stringObject;
}
bool holdsPhoto(const Tamsel::TextureOption& o) {
  return o.value() != nullptr;
}
}  // namespace

void LoadProfileInfo::load() {
  engine::Texture* photo = nullptr;
  if (SaveUtility::LoadFromBinaryFormatter(saveFile, _gameID)) {
    if (holdsValue(gameID)) gameID.setValue(_gameID);
    photo = _profilePhotoTex.get();
  } else {
    if (holdsValue(gameID)) gameID.setValue(gameIDDefault);
    photo = profilePhotoTexDefault.get();
  }
  // Only an option that already holds a photo is written to.
  if (holdsPhoto(profilePhotoTex)) profilePhotoTex.setValue(photo);
}

void LoadProfileInfo::onEnable() {
  DoLoadProfile.Register(this, "LoadProfile");
  DoSaveProfile.Register(this, "SaveProfile");
  DoUpdateGamerID.Register(this, "UpdateGameID");
}

void LoadProfileInfo::onDisable() {
  DoLoadProfile.Unregister();
  DoSaveProfile.Unregister();
  DoUpdateGamerID.Unregister();
}

void LoadProfileInfo::LoadProfile(const Objs&) {
  load();
}

void LoadProfileInfo::SaveProfile(const Objs&) {
  // The file takes only the id; the photo stays in memory, in _profilePhotoTex.
  _gameID = gameID.value();
  _profilePhotoTex = profilePhotoTex.value();
  SaveUtility::SaveAsBinaryFormatter(_gameID, saveFile);  // a failure keeps the last record
}

void LoadProfileInfo::UpdateGameID(const Objs& objs) {
  // Text at index 1 wins; the input field at 0 is tried only when there is none.
  if (auto text = objs.get<std::string>(1)) {
    UpdateGameID(*text);
  } else if (auto* input = objs.object<engine::ui::InputField>(0)) {
    UpdateGameID(input);
  }
}

void LoadProfileInfo::UpdateGameID(const std::string& gameIDValue) {
  // Text refused for a control character leaves the current id as it was.
  if (auto id = TypedGameID(gameIDValue)) gameID.setValue(*id);
}

void LoadProfileInfo::UpdateGameID(engine::ui::InputField* input) {
  if (input) UpdateGameID(input->text);
}

void LoadProfileInfo::reflect(engine::TypeRegistry& r) {
  using Self = LoadProfileInfo;
  r.type<Self, engine::Component>("LoadProfileInfo")
      .field<&Self::saveFile>("saveFile")
      .field<&Self::gameIDDefault>("gameIDDefault")
      .field<&Self::profilePhotoTexDefault>("profilePhotoTexDefault")
      .field<&Self::gameID>("gameID")
      .field<&Self::profilePhotoTex>("profilePhotoTex")
      .field<&Self::DoLoadProfile>("DoLoadProfile")
      .field<&Self::DoSaveProfile>("DoSaveProfile")
      .field<&Self::DoUpdateGamerID>("DoUpdateGamerID")
      .handler<&Self::LoadProfile>("LoadProfile")
      .handler<&Self::SaveProfile>("SaveProfile")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateGameID)>("UpdateGameID")
      .operation<static_cast<void (Self::*)(const std::string&)>(&Self::UpdateGameID)>(
          "UpdateGameID")
      .operation<static_cast<void (Self::*)(engine::ui::InputField*)>(&Self::UpdateGameID)>(
          "UpdateGameID");
}
