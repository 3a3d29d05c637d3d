#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the match statistics: SOR_StatsHolder, StoreUserData, StatsCalculator.
void registerStatsTypes(engine::TypeRegistry& r);
