// The local progression-analytics SDK: its start-up, recorded in the service store
// ("progress").
#pragma once

namespace engine::services::ProgressAnalytics {

void initialize();

}  // namespace engine::services::ProgressAnalytics
