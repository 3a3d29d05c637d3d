#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the classes of game/ai. Its fields name the match statistics, which
// registerStatsTypes registers.
void registerAiTypes(engine::TypeRegistry& r);
