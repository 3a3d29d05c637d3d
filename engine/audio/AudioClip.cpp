#include "engine/audio/AudioClip.h"

namespace engine {

void AudioClip::reflect(TypeRegistry& r) {
  r.type<AudioClip, DataAsset>("engine.AudioClip").field<&AudioClip::file>("file");
}

}  // namespace engine
