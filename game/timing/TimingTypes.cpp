/*
 * Hands one registry to the reflect function of each timing class in turn, so a single call makes
 * the whole group known to the engine.
 */
#include "game/timing/TimingTypes.h"

#include "game/timing/AppRestTime.h"
#include "game/timing/ColorGradient.h"
#include "game/timing/Randomizer.h"
#include "game/timing/StopWatch.h"
#include "game/timing/Suspension.h"
#include "game/timing/Timer.h"
#include "game/timing/TimerController.h"
#include "game/timing/TimerCountDown.h"
#include "game/timing/TimerObject.h"
#include "game/timing/TimerReceivers.h"
#include "game/timing/TimerScaleController.h"

// The function is global, as its header declares it, so the using directive stays inside the body.
// A further timing class is registered here only once its own reflect call joins the list.
void registerTimingTypes(engine::TypeRegistry& r) {
  using namespace Tamsel::Collections;
  Timer::reflect(r);
  TimerController::reflect(r);
  AdvanceTimerController::reflect(r);
  TimerObject::reflect(r);
  TimerCountDown::reflect(r);
  TimerScaleController::reflect(r);
  TimerFillReceiver::reflect(r);
  TimerTextReceiver::reflect(r);
  StopWatchObject::reflect(r);
  StopWatchController::reflect(r);
  AppRestTime::reflect(r);
  Suspension::reflect(r);
  Randomizer::reflect(r);
  ColorGradient::reflect(r);
  ColorGradientObject::reflect(r);
}
