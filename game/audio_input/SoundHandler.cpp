/*
 * Looks up clips by name in the game manager's SoundManager and plays them on one audio source,
 * while that manager's on and off events mute or unmute the source. onCreate fetches the manager,
 * onEnable copies the current switch state and joins the events, and onDisable leaves them.
 * followed_ remembers which manager was joined, so unlinking reaches that one even after
 * soundManager has been replaced.
 */
#include "game/audio_input/SoundHandler.h"

#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/core/GameManager.h"

namespace Tamsel {

using Events::EventController;

void SoundHandler::fetchSoundManager() {
  GameManager* gm = GameManager::instance();
  soundManager = gm ? gm->soundManager : nullptr;
}

void SoundHandler::onCreate() {
  if (engine::AudioSource* source = audioSource.get()) source->playOnAwake = false;
  fetchSoundManager();
}

void SoundHandler::onEnable() {
  DoPlayAudioByName.Register(this, "PlayAudioByName");
  linked_ = true;
  if (overrideSoundManager) return;
  // The switch may have changed while this component was disabled and unlinked, so its state is
  // read once before the events take over.
  if (SoundManager* m = soundManager.get()) setMuted(!m->SoundActive());
  follow(true);
}

void SoundHandler::onDisable() {
  // linked_ limits Unregister to once per enable, because SoundOn and SoundOff can call onDisable
  // as well.
  if (linked_) DoPlayAudioByName.Unregister();
  linked_ = false;
  follow(false);
}

void SoundHandler::follow(bool join) {
  // Leaving the old manager first keeps a repeated join from linking the same handlers twice.
  if (SoundManager* m = followed_.peek()) {
    EventController::EventUnlinker(this, m, "OnSoundOn", "SoundOn");
    EventController::EventUnlinker(this, m, "OnSoundOff", "SoundOff");
  }
  followed_ = nullptr;
  if (!join) return;
  if (SoundManager* m = soundManager.get()) {
    EventController::EventLinker(this, m, "OnSoundOn", "SoundOn");
    EventController::EventLinker(this, m, "OnSoundOff", "SoundOff");
    followed_ = m;
  }
}

void SoundHandler::SoundOn(const Objs&) {
  // onEnable does not join the switch events when the flag is set, so this branch handles a flag
  // turned on afterwards. The mute state stays as it was.
  if (overrideSoundManager) {
    onDisable();
    return;
  }
  setMuted(false);
}

void SoundHandler::SoundOff(const Objs&) {
  if (overrideSoundManager) {
    onDisable();
    return;
  }
  setMuted(true);
}

void SoundHandler::setMuted(bool muted) {
  if (engine::AudioSource* source = audioSource.get()) source->setMute(muted);
}

void SoundHandler::PlayAudioByName(const Objs& objs) {
  // A list whose first element is not a string is ignored.
  if (auto name = objs.get<std::string>(0)) PlayAudioByName(*name);
}

void SoundHandler::PlayAudioByName(const std::string& name) {
  engine::AudioSource* source = audioSource.get();
  SoundManager* m = soundManager.get();
  if (!source || !m) return;
  // An unknown name yields null, so the source is then left without a clip.
  source->clip = m->GetAudioClipByName(name);
  source->Play();
}

void SoundHandler::InitPlayAudioByName(const std::string& name) {
  // Picks up a manager that was not yet available in onCreate or has been replaced since.
  fetchSoundManager();
  PlayAudioByName(name);
}

void SoundHandler::StopAudioByName(const std::string& name) {
  engine::AudioSource* source = audioSource.get();
  SoundManager* m = soundManager.get();
  if (!source || !m) return;
  source->clip = m->GetAudioClipByName(name);
  source->Stop();
}

void SoundHandler::PlayDefault() {
  if (engine::AudioSource* source = audioSource.get()) source->Play();
}

void SoundHandler::StopDefault() {
  if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

void SoundHandler::reflect(engine::TypeRegistry& r) {
  using PlayByName = void (SoundHandler::*)(const std::string&);
  using PlayByList = void (SoundHandler::*)(const Objs&);
  // PlayAudioByName is overloaded, so the casts choose one form each: the list form as the event
  // handler, the string form as the operation.
  r.type<SoundHandler, engine::Component>("Tamsel.SoundHandler")
      .field<&SoundHandler::overrideSoundManager>("overrideSoundManager")
      .field<&SoundHandler::DoPlayAudioByName>("DoPlayAudioByName")
      .field<&SoundHandler::audioSource>("audioSource")
      .handler<static_cast<PlayByList>(&SoundHandler::PlayAudioByName)>("PlayAudioByName")
      .handler<&SoundHandler::SoundOn>("SoundOn")
      .handler<&SoundHandler::SoundOff>("SoundOff")
      .operation<static_cast<PlayByName>(&SoundHandler::PlayAudioByName)>("PlayAudioByName")
      .operation<&SoundHandler::InitPlayAudioByName>("InitPlayAudioByName")
      .operation<&SoundHandler::StopAudioByName>("StopAudioByName")
      .operation<&SoundHandler::PlayDefault>("PlayDefault")
      .operation<&SoundHandler::StopDefault>("StopDefault");
}

}  // namespace Tamsel
