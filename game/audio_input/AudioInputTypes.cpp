/*
 * Runs the registration of the sound and swipe classes one after another. SoundClip and SoundData
 * come before SoundManager, whose fields are built from them.
 */
#include "game/audio_input/AudioInputTypes.h"

#include "game/audio_input/SoundHandler.h"
#include "game/audio_input/SoundManager.h"
#include "game/audio_input/SoundToggle.h"
#include "game/audio_input/SwipeDetector.h"
#include "game/audio_input/SwipeResponder.h"

void registerAudioInputTypes(engine::TypeRegistry& r) {
  Tamsel::SoundClip::reflect(r);
  Tamsel::SoundData::reflect(r);
  Tamsel::SoundManager::reflect(r);
  Tamsel::SoundHandler::reflect(r);
  Tamsel::SoundToggle::reflect(r);
  Tamsel::SwipeDetector::reflect(r);
  Tamsel::TapDetector::reflect(r);
  Tamsel::SwipeResponder::reflect(r);
}
