// The player's profile: the game id (a display name) saved as "avatarInfo" and the photo, both
// kept in shared options so any screen can show them.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/InputField.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

#include <optional>
#include <string>

// The longest id a name tag shows, in characters.
inline constexpr std::size_t kMaxGameIDLength = 16;
// A typed id as the profile keeps it: cut to kMaxGameIDLength characters; none when it holds a
// control character.
std::optional<std::string> TypedGameID(const std::string& text);

class LoadProfileInfo : public engine::Component {
 public:
  std::string saveFile = "avatarInfo";
  std::string gameIDDefault;
  engine::Ref<engine::Texture> profilePhotoTexDefault;
  Tamsel::StringOption gameID;
  Tamsel::TextureOption profilePhotoTex;
  Tamsel::Events::RegisterEvent DoLoadProfile, DoSaveProfile, DoUpdateGamerID;
  std::string _gameID;
  engine::Ref<engine::Texture> _profilePhotoTex;

  // Handlers "LoadProfile", "SaveProfile", "UpdateGameID" (objs[1] as text, else the text of the
  // input field at objs[0]).
  void LoadProfile(const Objs& objs);
  void SaveProfile(const Objs& objs);
  void UpdateGameID(const Objs& objs);
  // For buttons and input fields. A typed id with a control character changes nothing.
  void UpdateGameID(const std::string& gameIDValue);
  void UpdateGameID(engine::ui::InputField* input);

  void onCreate() override { load(); }
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void load();
};
