/*
 * Registers the clip class with its file name; the device handle stays unregistered.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void AudioClip::reflect(TypeRegistry& r) {
  r.type<AudioClip, DataAsset>("engine.AudioClip").field<&AudioClip::file>("file");
}

}  // namespace engine
