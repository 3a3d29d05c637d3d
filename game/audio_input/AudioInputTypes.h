#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/audio_input.
void registerAudioInputTypes(engine::TypeRegistry& r);
