/*
 * Starts three independent services from their components' onStart. Social start-up and crash
 * reporting finish in callbacks, so neither can be taken as ready when onStart returns. Progress
 * analytics is a single call.
 */
#include "game/services/ServiceStartup.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/DependencyCheck.h"
#include "engine/services/ProgressAnalytics.h"
#include "engine/services/SocialSdk.h"
#include "engine/storage/DataFolder.h"

#include <spdlog/spdlog.h>

namespace services = engine::services;

void SocialSdkInit::Init() {
  if (services::SocialSdk::isInitialized()) {
    // This path activates the app without raising the init events; those come only from
    // OnSocialInitComplete.
    services::SocialSdk::activateApp();
    return;
  }
  // The callback holds a Ref and tests it before the call, instead of relying on a bare `this`.
  engine::Ref<SocialSdkInit> self(this);
  services::SocialSdk::init(engine::runtime(), [self] {
    if (self) self->OnSocialInitComplete();
  });
}

void SocialSdkInit::OnSocialInitComplete() {
  services::SocialSdk::activateApp();
  if (OnSocialInit) OnSocialInit->Invoke(Objs{});
  onSocialInit.raise(Objs{});
}

void SocialSdkInit::onApplicationPause(bool paused) {
  // Coming back from a pause gives an SDK that is not initialised another try.
  if (!paused && !services::SocialSdk::isInitialized()) Init();
}

void ProgressAnalyticsInit::onStart() {
  services::ProgressAnalytics::initialize();
}

void CrashReportInit::onStart() {
  const auto folder = services::CrashReporter::folderIn(engine::storage::dataFolder().root());
  // Earlier reports are logged before the setting is checked, so a run with reporting off lists
  // them too.
  for (const auto& report : services::CrashReporter::reports(folder))
    spdlog::warn("crash reporting: an earlier run left a report: {}", report.string());
  if (!engine::runtime().settings().crashReporting) {
    spdlog::debug("crash reporting: off in this run");
    return;
  }
  // The folder is captured by value, because the callback may run after this method's local
  // variables are gone.
  services::checkDependencies(engine::runtime(), [folder](const std::string& status) {
    if (status == services::kAvailable) {
      services::CrashReporter::start(folder);
    } else {
      spdlog::error("crash reporting: dependency check: {}", status);
    }
  });
}

void SocialSdkInit::reflect(engine::TypeRegistry& r) {
  r.type<SocialSdkInit, engine::Component>("SocialSdkInit")
      .field<&SocialSdkInit::OnSocialInit>("OnSocialInit")
      .event<&SocialSdkInit::onSocialInit>("onSocialInit");
}

void ProgressAnalyticsInit::reflect(engine::TypeRegistry& r) {
  r.type<ProgressAnalyticsInit, engine::Component>("ProgressAnalyticsInit");
}

void CrashReportInit::reflect(engine::TypeRegistry& r) {
  r.type<CrashReportInit, engine::Component>("CrashReportInit");
}
