/*
 * Plays the game's part for effect components: the tests build them in a headless world, call
 * their event handlers directly and then run frames with step or advance. Results are read from
 * where the components leave them, such as a material's colour, the vibration request log, a
 * camera's noise channel or the object pool. The two shake fixtures also run one frame before the
 * test body, because the shakes rely on what that frame sets up.
 */
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/input/Vibration.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/CameraShakeController.h"
#include "game/presentation/CrowdGlow.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/ParticleToTarget.h"
#include "game/presentation/VibrationController.h"
#include "game/timing/ObjectPool.h"
#include "tests/support/Headless.h"

namespace {

using engine::Color;

class Effects : public testing_support::Headless {};

// The lit colour is the configured one times 0.7: red 1 gives 0.7 and green 0.5 gives 0.35.
// RoundStart applies it at once, with no frame run in between.
TEST_F(Effects, CrowdFadesOutAboveSixPucksAtHomeAndBackAtSix) {
  auto& score = rt().assets().create<SOR_GameScore>("Score");
  auto& playerMat = rt().assets().create<engine::Material>("Fans");
  auto& glow = add<CrowdGlow>("crowds");
  glow.gameScore = &score;
  glow.playerCrowdMat = &playerMat;
  glow.playerCrowdEmissionColor = {1, 0.5f, 0, 1};
  glow.flashSpeed = 2;
  score.playerScore = 5;
  glow.RoundStart(Objs{});
  const Color lit = playerMat.GetColor("_EmissionColor");
  EXPECT_FLOAT_EQ(lit.r, 0.7f);
  EXPECT_FLOAT_EQ(lit.g, 0.35f);

  score.playerScore = 7;
  glow.ScoreChanged(Objs{});
  advance(0.2f);
  const float fading = playerMat.GetColor("_EmissionColor").r;
  EXPECT_LT(fading, 0.7f);
  EXPECT_FALSE(glow.isPlayerCrowdMotivated);
  score.playerScore = 8;  // still losing: no new fade starts
  glow.ScoreChanged(Objs{});
  advance(1.f);
  EXPECT_NEAR(playerMat.GetColor("_EmissionColor").r, 0, 1e-4);

  // Six still counts as motivated: seven started the fade, and coming back to exactly six is
  // enough to light the crowd again.
  score.playerScore = 6;
  glow.ScoreChanged(Objs{});
  advance(1.f);
  EXPECT_NEAR(playerMat.GetColor("_EmissionColor").r, 0.7f, 1e-4);
  EXPECT_TRUE(glow.isPlayerCrowdMotivated);
}

// The release at 0.3 s is dropped and the one at 0.6 s gets through. A dropped release is not kept
// for later, or the log would hold three entries instead of two.
TEST_F(Effects, VibrationWaitsHalfASecondIntoTheRoundAndStopsAtItsEnd) {
  auto& v = add<VibrationController>("vibration");
  // A reference to the live log, so the sizes checked below include requests made after this line.
  const auto& requests = engine::Vibration::current().requests();
  v.RoundStart(Objs{});
  advance(0.3f);
  v.SlingRelease(Objs{});
  EXPECT_TRUE(requests.empty());
  advance(0.3f);
  v.SlingRelease(Objs{});
  v.BorderCross(Objs{});
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].pattern, (std::vector<std::int64_t>{0, 10}));
  EXPECT_EQ(requests[1].pattern, (std::vector<std::int64_t>{0, 200}));
  EXPECT_EQ(requests[1].repeat, -1);
  v.RoundComplete(Objs{});
  v.SlingRelease(Objs{});
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(Effects, VibrationPulseFollowsTheRequestedPattern) {
  auto& vibration = engine::Vibration::current();
  const double t0 = rt().time().unscaledTime;
  // The entries alternate pause and pulse in milliseconds: silent until 0.1 s, on until 0.3 s. A
  // second pass would pause until 0.4 s and then pulse again, so a strength of 0 at that moment
  // shows that no second pass is played.
  vibration.vibrate({100, 200}, 0);
  EXPECT_EQ(vibration.strengthAt(t0 + 0.05), 0) << "the pause";
  EXPECT_NEAR(vibration.strengthAt(t0 + 0.2), 0.5f, 1e-4);
  EXPECT_EQ(vibration.strengthAt(t0 + 0.4), 0) << "a repeat plays its first pass only";
}

class Shake : public Effects {
 protected:
  // The settings go in before the first step and virtualCameraNoise is read after it, once the
  // controller has its channel. A small shake peaks at 2.2 and 0.07 whatever the multipliers are;
  // the 3 and 2 set here show up only in a big one.
  Shake() {
    auto& cameraObject = object("camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>();
    profile = &rt().assets().create<engine::NoiseProfile>("Noise");
    shake = &add<CameraShakeController>("rig");
    shake->noiseSettingsShake = profile;
    shake->amiplitudeMulitplier = 3;
    shake->frequencyMultiplier = 2;
    shake->startSpeed = 4;
    shake->returnSpeed = 1;
    step();
    noise = shake->virtualCameraNoise.get();
  }
  // Steps through the ramp; the amplitude it reached.
  float peak() {
    // Ends when the controller itself clears the flag at the top of the ramp, so the gain is read
    // before any frame of decay. With no small shake under way it returns the current gain at
    // once.
    while (shake->doShakeSmall)
      step();
    return noise->amplitudeGain;
  }

  engine::NoiseProfile* profile = nullptr;
  CameraShakeController* shake = nullptr;
  engine::CameraNoise* noise = nullptr;
};

TEST_F(Shake, ASmallShakeRampsUpOnceThenDecaysToRest) {
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->profile.get(), profile);
  advance(1.5f);  // right after start the rig decays from the full gains
  EXPECT_EQ(noise->amplitudeGain, 0);
  shake->OnShakeSmall(Objs{});
  step(5);
  // A marker value: had the second request restarted the ramp, t would no longer be 0.5.
  shake->t = 0.5f;
  shake->OnShakeSmall(Objs{});  // ignored while ramping up
  EXPECT_EQ(shake->t, 0.5f);
  EXPECT_NEAR(peak(), 2.2f, 1e-4);
  EXPECT_NEAR(noise->frequencyGain, 0.07f, 1e-4);
  advance(1.5f);
  EXPECT_EQ(noise->amplitudeGain, 0);
  EXPECT_EQ(noise->frequencyGain, 0);
}

// The order of the two calls decides the result. Small then big multiplies the gains, 2.2 * 3 =
// 6.6 and 0.07 * 2 = 0.14, while big then small peaks at the plain 2.2.
TEST_F(Shake, ABigShakeStrengthensTheShakeUntilTheNextSmallOne) {
  shake->OnShakeSmall(Objs{});
  shake->OnShakeBig(Objs{});
  EXPECT_NEAR(peak(), 2.2f * 3, 1e-4);
  EXPECT_NEAR(noise->frequencyGain, 0.07f * 2, 1e-4);
  advance(2.f);

  shake->OnShakeBig(Objs{});
  shake->OnShakeSmall(Objs{});  // the same frame: the small one resets the gains
  EXPECT_NEAR(peak(), 2.2f, 1e-4);
}

TEST_F(Shake, ARigAboveTheCameraKeepsItsNoiseChannel) {
  auto& rigObject = object("cameraRig");
  auto& rigNoise = rigObject.addComponent<engine::CameraNoise>();
  auto& eye = object("eye");
  eye.transform().setParent(&rigObject.transform());
  eye.addComponent<engine::Camera>();
  auto& controller = rigObject.addComponent<CameraShakeController>();
  step();
  EXPECT_EQ(controller.virtualCameraNoise.get(), &rigNoise);
  EXPECT_EQ(eye.getComponent<engine::CameraNoise>(), nullptr) << "none added on the camera";
}

// A camera rotation shake at 0.1 s a frame: the remainder shrinks by a tenth each frame.
class RotationShake : public Effects {
 protected:
  RotationShake() {
    frameTime = 0.1f;
    auto& o = object("camera");
    o.setActive(false);  // configured before it is created, as content is
    camera = &o.addComponent<Tamsel::CameraShake>();
    camera->shakeAmount = 4;
    camera->shakeDuration = 1;
    o.setActive(true);
    step();  // a shake's first frame runs at once, on the last frame's time
  }
  // Compares exactly, so a shake has to put the identity rotation back and not merely come close
  // to it.
  bool atRest() const { return camera->transform().localRotation() == engine::Quat::identity(); }

  Tamsel::CameraShake* camera = nullptr;
};

TEST_F(RotationShake, TheAmplitudeFollowsTheRemainderAndTheCameraComesBackToRest) {
  camera->OnShakeCamera(Objs{4.f, 1.f});
  EXPECT_TRUE(camera->shaking());
  EXPECT_FALSE(atRest());
  float remaining = 1;
  for (int frame = 0; frame < 5; ++frame) {
    // The amplitude uses the remainder from before the frame's shrink, the duration holds the one
    // after it: frame 0 shows 4 and 0.9, frame 1 shows 3.6 and 0.81.
    EXPECT_NEAR(camera->shakeAmount, 4 * remaining, 1e-4) << "frame " << frame;
    remaining *= 0.9f;
    EXPECT_NEAR(camera->shakeDuration, remaining, 1e-4) << "frame " << frame;
    step();
  }
  // 0.9^43 is just above 0.01 and 0.9^44 below it.
  step(38);
  EXPECT_TRUE(camera->shaking());
  EXPECT_FALSE(atRest());
  // The call ran one frame and the steps since then 43 more, so the remainder is 0.9^44, about
  // 0.0097. The frame that brought it there began above 0.01 and still shook; this one begins
  // below and ends the shake.
  step();
  EXPECT_FALSE(camera->shaking());
  EXPECT_TRUE(atRest());
}

TEST_F(RotationShake, RequestsDuringAShakeAreOneAndAfterItShakeAnew) {
  camera->OnShakeCamera(Objs{std::string("not a float")});  // the configured shake
  step(10);
  const float remaining = camera->shakeDuration;
  camera->ShakeCamera(8, 1);  // under way: no new routine, no refill
  step();
  EXPECT_NEAR(camera->shakeDuration, remaining * 0.9f, 1e-4);
  step(60);
  ASSERT_FALSE(camera->shaking());
  camera->ShakeCamera();  // a finished shake: the configured one again
  EXPECT_TRUE(camera->shaking());
  // The last shake wore the duration down to almost nothing, so 0.9 means the configured 1 was
  // restored and the first frame has already taken its tenth.
  EXPECT_NEAR(camera->shakeDuration, 0.9f, 1e-4);
  camera->StopShake();
  EXPECT_TRUE(atRest()) << "a stopped shake leaves the camera at rest";
  camera->ShakeCamera(2, 0.5f);
  EXPECT_NEAR(camera->shakeDuration, 0.45f, 1e-4);
  EXPECT_NEAR(camera->shakeAmount, 2, 1e-4);
  camera->setEnabled(false);
  EXPECT_FALSE(camera->shaking());
  EXPECT_TRUE(atRest());
}

// Each frame the particles' distance to the target shrinks to the share of life they have left.
TEST_F(Effects, ParticlesDrawnToATargetEndTheirLivesOnIt) {
  frameTime = 0.25f;
  auto& coins = object("Coins");
  auto& ps = coins.addComponent<engine::ParticleSystem>();
  ps.Stop();
  // With no emission over time and no start speed, the particles are just those emitted by hand,
  // and any movement comes from ParticleToTarget.
  ps.rateOverTime = 0;
  ps.startSpeed = 0;
  ps.startLifetime = 1;
  auto& wallet = object("Wallet");
  wallet.transform().setPosition({0, 4, 0});
  auto& toWallet = coins.addComponent<ParticleToTarget>();
  toWallet.ps = &ps;
  toWallet.target = &wallet.transform();
  EXPECT_FALSE(toWallet.enabled()) << "idle until asked";
  ps.Emit(2);
  step();
  ASSERT_EQ(ps.particleCount(), 2);
  EXPECT_EQ(ps.particles()[0].position, (engine::Vec3{0, 0, 0}));
  toWallet.Active(Objs{});
  step();  // half its life left: halfway
  // The distance of 4 is multiplied by the 0.5 of life left, giving y = 2. Next frame the
  // remaining 2 is multiplied by 0.25, leaving 0.5 and y = 3.5.
  EXPECT_NEAR(ps.particles()[0].position.y, 2, 1e-5);
  step();  // a quarter left: a quarter of the way that remained
  EXPECT_NEAR(ps.particles()[1].position.y, 3.5f, 1e-5);
  toWallet.Deactive(Objs{});
  ps.Emit(1);
  step();
  EXPECT_EQ(ps.particles().back().position, (engine::Vec3{0, 0, 0})) << "left alone again";
}

TEST_F(Effects, AFinishedEffectGoesBackToThePoolWithinItsRefreshRate) {
  auto& o = object("Sparks");
  auto& ps = o.addComponent<engine::ParticleSystem>();
  ps.playOnAwake = false;
  ps.looping = false;
  ps.duration = 0.1f;
  ps.startLifetime = 0.2f;
  ps.rateOverTime = 50;
  auto& controller = o.addComponent<ParticleController>();
  controller.addToPoolOnFinish = true;
  controller.poolTag = "Effects";
  int finished = 0;
  controller.OnFinished.add({&finished, [](void* n, const Objs&) { ++*static_cast<int*>(n); }, {}});
  step();

  controller.Play();
  double lastAlive = 0;
  for (int i = 0; i < 120 && o.activeSelf(); ++i) {
    // Taken before the step, so it holds the time of the last frame that began with the effect
    // alive. The effect can die just after one of the controller's checks, hence a whole
    // refreshRate plus two frames of allowance below.
    if (ps.IsAlive()) lastAlive = rt().time().time;
    step();
  }
  EXPECT_FALSE(o.activeSelf());
  EXPECT_LE(rt().time().time - lastAlive, controller.refreshRate + 2 * frameTime);
  EXPECT_EQ(finished, 1);
  auto& pool = Tamsel::Collections::ObjectPool::intance();
  EXPECT_EQ(pool.GetSceneObject("Effects", "Sparks"), &o);
}

}  // namespace
