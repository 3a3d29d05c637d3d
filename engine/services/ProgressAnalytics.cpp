/*
 * Records one start-up call, without parameters, under the "progress" service.
 */
#include "engine/services/ProgressAnalytics.h"

#include "engine/services/ServiceStore.h"

namespace engine::services::ProgressAnalytics {

void initialize() {
  record("progress", "initialize", {});
}

}  // namespace engine::services::ProgressAnalytics
