/*
 * Drives the swipe detector, the tap detector and the swipe responder by hand: tests set the
 * pointer, call the drag and tap handlers directly and read what reaches the `ended` event asset.
 * The fixture keeps each delivered argument list in `heard`, so an empty `heard` means the gesture
 * was refused. The mapping from drag to direction is checked through static functions that need no
 * pointer. The responder is fed lists laid out like those of a finished swipe: detector,
 * direction, drag, length.
 */
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/audio_input/SwipeDetector.h"
#include "game/audio_input/SwipeResponder.h"
#include "game/core/EventObject.h"
#include "tests/support/Headless.h"

#include <string>

namespace {

using engine::Vec3;
using Tamsel::SwipeDetector;
using Tamsel::SwipeDirection;
using Tamsel::TapDetector;

class Gestures : public testing_support::Headless {
 protected:
  Gestures() {
    ended = &rt().assets().create<Tamsel::Events::EventObject>("Ended");
    // The callback is a plain function without captures, so the fixture travels as the raw `self`
    // pointer and is cast back inside.
    ended->OnResponse.add(
        {this,
         [](void* self, const Objs& objs) { static_cast<Gestures*>(self)->heard.push_back(objs); },
         {}});
  }
  void pointerAt(float x, float y) { rt().input().setPointer({x, y}, true); }

  Tamsel::Events::EventObject* ended = nullptr;
  std::vector<Objs> heard;
};

// The threshold is inclusive: with a minimum of 50, a drag of 49 pixels is refused and one of
// exactly 50 counts.
TEST_F(Gestures, ASwipeCountsFromItsThresholdOn) {
  auto& swipe = add<SwipeDetector>("carousel");
  swipe.minThershold = 50;
  swipe.OnSwipeEnded = ended;
  pointerAt(100, 100);
  swipe.OnDragBegin();
  pointerAt(149, 100);
  swipe.OnDragEnded();
  EXPECT_TRUE(heard.empty());
  // No new OnDragBegin here: the refused end has kept the start at (100, 100), so this end
  // measures (0, 50).
  pointerAt(100, 150);
  swipe.OnDragEnded();
  ASSERT_EQ(heard.size(), 1u);
  // Index 1 holds the unit direction, index 2 the drag in pixels and index 3 its length.
  EXPECT_EQ(heard[0].get<Vec3>(1), (Vec3{0, 1, 0}));
  EXPECT_EQ(heard[0].get<Vec3>(2), (Vec3{0, 50, 0}));
  EXPECT_EQ(heard[0].get<float>(3), 50.f);
}

TEST_F(Gestures, DiagonalDragsResolveUpOrDown) {
  // The horizontal wins only when it is strictly larger: (4, 3) is right, while the tie (3, 3)
  // goes to the vertical and the sign of y picks up or down. On the board, screen up becomes +z
  // and screen right +x.
  const struct {
    Vec3 drag;
    SwipeDirection direction;
    Vec3 board;
  } cases[] = {{{3, 3, 0}, SwipeDirection::Up, {0, 0, 1}},
               {{-3, -3, 0}, SwipeDirection::Down, {0, 0, -1}},
               {{3, -3, 0}, SwipeDirection::Down, {0, 0, -1}},
               {{4, 3, 0}, SwipeDirection::Right, {1, 0, 0}},
               {{-4, 3, 0}, SwipeDirection::Left, {-1, 0, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(SwipeDetector::GetSwipeEnum(c.drag), c.direction) << c.drag.x << ", " << c.drag.y;
    EXPECT_EQ(SwipeDetector::GetFourSwipeDirection(c.drag), c.board)
        << c.drag.x << ", " << c.drag.y;
  }
}

TEST_F(Gestures, ACameraLookingStraightDownSwipesAlongItsUpAxis) {
  auto& cameraObject = object("camera");
  cameraObject.setTag("MainCamera");
  cameraObject.addComponent<engine::Camera>();
  // Pitched by 90 degrees, the camera's forward axis points down and has no part along the board,
  // so the up axis, now +z, has to give the swipe its direction.
  cameraObject.transform().setLocalRotation(engine::Quat::euler({90, 0, 0}));
  auto& target = object("board");  // faces +z, along the camera's up axis
  EXPECT_EQ(SwipeDetector::GetFourSwipeDirection(Vec3{0, 10, 0}, target.transform()),
            (Vec3{0, 0, 1}));
  // The larger part decides: -10 against 2 gives pure -x, and the small upward part is dropped.
  EXPECT_EQ(SwipeDetector::GetFourSwipeDirection(Vec3{-10, 2, 0}, target.transform()),
            (Vec3{-1, 0, 0}));
}

TEST_F(Gestures, ATapAllowsOneSecondAndOnePixel) {
  auto& tap = add<TapDetector>("result");
  tap.DoTapUp = ended;
  // Both limits are inclusive: 1 s with 1 pixel still taps, while 1.2 s or 1.5 pixels alone is
  // enough to refuse.
  const struct {
    float held, moved;
    bool taps;
  } cases[] = {{1.f, 1.f, true}, {1.2f, 0.f, false}, {0.2f, 1.5f, false}};
  for (const auto& c : cases) {
    pointerAt(200, 300);
    tap.OnTapDown();
    // Starts 0.1 s short of the case's time so that one step can show the count growing; the value
    // is read before it is overwritten below.
    tap.timeCount = c.held - 0.1f;
    step();
    const float held = tap.timeCount;
    pointerAt(200 + c.moved, 300);
    tap.timeCount = c.held;  // exact, past frame rounding
    tap.OnTapUp();
    EXPECT_GT(held, c.held - 0.1f) << "time counts while down";
    EXPECT_EQ(heard.size() == 1, c.taps) << c.held << " s, " << c.moved << " px";
    heard.clear();
  }
}

// Counts the calls a responder makes, by direction.
class SwipeCalls : public engine::Component {
 public:
  std::string log;
  void Left() { log += 'L'; }
  void Right() { log += 'R'; }
  void Up() { log += 'U'; }
  void Down() { log += 'D'; }
};

TEST_F(Gestures, AResponderCallsTheSwipesDirectionForItsOwnDetector) {
  // The callback lists name their operations by string, so the component's methods must be
  // registered under those names before a swipe is sent.
  engine::registry()
      .type<SwipeCalls, engine::Component>("GesturesTest.SwipeCalls")
      .operation<&SwipeCalls::Left>("Left")
      .operation<&SwipeCalls::Right>("Right")
      .operation<&SwipeCalls::Up>("Up")
      .operation<&SwipeCalls::Down>("Down");
  auto& calls = add<SwipeCalls>("tags");
  auto& own = add<SwipeDetector>("tags");
  auto& other = add<SwipeDetector>("elsewhere");
  auto& responder = add<Tamsel::SwipeResponder>("tags");
  responder.detector = &own;
  auto bind = [&](engine::CallbackList& list, const char* operation) {
    list.calls.push_back(
        {.target = &calls, .operation = operation, .argument = {}, .objectArgument = {}});
  };
  bind(responder.onSwipeLeft, "Left");
  bind(responder.onSwipeRight, "Right");
  bind(responder.onSwipeUp, "Up");
  bind(responder.onSwipeDown, "Down");
  // The last drag is a tie between right and down, which resolves to down, hence the final D.
  const Vec3 drags[] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.6f, -0.6f, 0}};
  for (Vec3 d : drags)
    responder.Swiped(Objs{engine::Value(&own), d, d, 1.f});
  EXPECT_EQ(calls.log, "LRUD");
  // A left swipe, which would add a second L if the responder did not compare the sender with its
  // own detector.
  responder.Swiped(Objs{engine::Value(&other), Vec3{-1, 0, 0}, Vec3{-1, 0, 0}, 1.f});
  responder.Swiped(Objs{engine::Value(&own)});  // no direction
  EXPECT_EQ(calls.log, "LRUD") << "another detector's swipe and a list without a direction";
}

}  // namespace
