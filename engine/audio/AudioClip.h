// A sound clip as content names it: a WAV file under the sounds folder. The audio device loads
// it when it is first played.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/DataAsset.h"

#include <string>

namespace engine {

class AudioClip : public DataAsset {
 public:
  std::string file;  // relative to the sounds folder, e.g. "button.wav"

  audio::ClipHandle handle;  // set by the device that loaded it

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
