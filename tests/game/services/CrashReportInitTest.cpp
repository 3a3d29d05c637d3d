// Crash reporting installs its process-wide signal handlers only in a run that asks for it (the
// program's); any other run, such as a test's, leaves the process's handlers alone.
#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/CrashReporter.h"
#include "game/GameTypes.h"
#include "game/services/ServiceStartup.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace CrashReporter = engine::services::CrashReporter;

TEST(CrashReportInit, InstallsTheCrashHandlerOnlyInARunThatAsksForIt) {
  registerGameTypes(engine::registry());
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    engine::RuntimeSettings settings;
    settings.contentDir = GAPSHOT_CONTENT_DIR;
    settings.crashReporting = asked;
    engine::Runtime rt(settings);
    engine::installSubsystems(rt);
    rt.scenes().create("Test").createObject("crash").addComponent<CrashReportInit>();
    // The dependency check completes on a thread of its own and is handed over in a frame.
    for (int i = 0; i < 200 && !CrashReporter::isStarted(); ++i) {
      rt.frame(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(CrashReporter::isStarted(), asked);
    CrashReporter::stop();
  }
}

}  // namespace
