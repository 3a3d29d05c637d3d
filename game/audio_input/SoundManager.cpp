/*
 * Builds the name-to-clip table from the audios list and keeps the sound switch in memory and in a
 * save file. Init has to run before lookups by name, since it fills the table, and it also
 * restores the saved switch. Both setters go through apply, which updates the state, raises the
 * matching event and then saves if asked.
 */
#include "game/audio_input/SoundManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

#include <spdlog/spdlog.h>

namespace Tamsel {

void SoundManager::Init() {
  audioClip.clear();
  for (const SoundClip& s : audios) {
    // emplace keeps the entry already present, so the first clip listed under a name wins.
    if (!audioClip.emplace(s.name, s.clip).second)
      spdlog::warn("SoundManager: clip name '{}' is listed twice", s.name);
  }
  SoundData loaded;
  if (Utility::SaveUtility::LoadFromBinaryFormatter(_soundFile, loaded)) {
    soundData = loaded;
    // Using the setter lets linked handlers hear the restored state; it also writes the file
    // again.
    SetSoundActive(Objs{loaded.soundActive});
  } else {
    soundData = SoundData{};
    // When nothing could be loaded, sound starts on and that state is saved.
    SetSoundActive(Objs{true});
  }
}

void SoundManager::SetSoundActive(const Objs& args) {
  apply(args, true);
}

void SoundManager::SetSoundActiveWithoutSave(const Objs& args) {
  apply(args, false);
}

void SoundManager::apply(const Objs& args, bool save) {
  // A list without a boolean first element is no request.
  auto v = args.get<bool>(0);
  if (!v) return;
  // Both copies change before the event is raised, so a handler that reads SoundActive sees the
  // new value.
  _soundActive = *v;
  soundData.soundActive = *v;
  Events::EventAction& e = *v ? OnSoundOn : OnSoundOff;
  if (!e.empty()) e.raise(Objs{});
  if (save) Utility::SaveUtility::SaveAsBinaryFormatter(soundData, _soundFile);
}

engine::AudioClip* SoundManager::GetAudioClipByName(const std::string& name) const {
  auto it = audioClip.find(name);
  if (it == audioClip.end()) {
    spdlog::warn("SoundManager: no clip named '{}'", name);
    return nullptr;
  }
  return it->second.get();
}

void SoundClip::reflect(engine::TypeRegistry& r) {
  r.type<SoundClip>("Tamsel.SoundClip")
      .field<&SoundClip::name>("name")
      .field<&SoundClip::clip>("clip");
}

void SoundData::reflect(engine::TypeRegistry& r) {
  r.type<SoundData>("Tamsel.SoundData").field<&SoundData::soundActive>("soundActive");
  NrbfRecords::instance().record<SoundData>();
}

void SoundManager::reflect(engine::TypeRegistry& r) {
  r.type<SoundManager, engine::DataAsset>("Tamsel.SoundManager")
      .field<&SoundManager::audios>("audios")
      .event<&SoundManager::OnSoundOn>("OnSoundOn")
      .event<&SoundManager::OnSoundOff>("OnSoundOff")
      .property<&SoundManager::SoundActive>("SoundActive")
      .handler<static_cast<void (SoundManager::*)(const Objs&)>(&SoundManager::SetSoundActive)>(
          "SetSoundActive")
      .handler<&SoundManager::SetSoundActiveWithoutSave>("SetSoundActiveWithoutSave")
      .operation<static_cast<void (SoundManager::*)(bool)>(&SoundManager::SetSoundActive)>(
          "SoundActive");
}

}  // namespace Tamsel
