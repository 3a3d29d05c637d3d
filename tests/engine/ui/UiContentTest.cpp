// An interface written as content: fields set from JSON, callback lists between controls, and an
// animation clip driving a canvas group's opacity, colours and an anchored position.
#include "engine/core/SceneManager.h"
#include "engine/routing/PointerRouter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Headless.h"

namespace engine::ui {
namespace {

// The panel's anchors span the canvas and its sizeDelta is zero, so it fills the screen. Its alpha
// and colour are only starting values, which the clip overwrites. References that begin with #
// name an object by its id, optionally followed by a component class. The check mark sits on top
// of the toggle's box and is no pointer target, so a press in the middle still reaches the toggle.
constexpr const char* kMenu = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [
    {"class": "engine.ui.Canvas", "fields": {"sortingOrder": 2, "matchWidthOrHeight": 0.5}},
    {"class": "engine.ui.RectTransform"}],
   "children": [
    {"id": "panel", "name": "Panel", "components": [
      {"class": "engine.ui.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                      "sizeDelta": [0, 0]}},
      {"class": "engine.ui.CanvasGroup", "fields": {"alpha": 0}},
      {"class": "engine.ui.Image", "fields": {"color": "#202020", "cornerRadius": 12}},
      {"class": "engine.Animator", "fields": {"controller": "asset:ui/PanelIn"}}],
     "children": [
      {"id": "title", "name": "Title", "components": [
        {"class": "engine.ui.RectTransform", "fields": {"sizeDelta": [600, 80]}},
        {"class": "engine.ui.Label", "fields": {"text": "Gapshot", "alignment": "MiddleCenter",
                                                "bold": true, "bestFit": true}}]},
      {"id": "sound", "name": "Sound", "components": [
        {"class": "engine.ui.RectTransform", "fields": {"anchoredPosition": [0, -200],
                                                        "sizeDelta": [120, 120]}},
        {"class": "engine.ui.Image"},
        {"class": "engine.ui.Toggle", "fields": {"isOn": false, "checkGraphic": "#check",
          "onValueChanged": {"calls": [
            {"target": "#title:engine.ui.Label", "operation": "SetText", "argument": "Sound changed"}]}}}],
       "children": [
        {"id": "check", "name": "Check", "components": [
          {"class": "engine.ui.RectTransform", "fields": {"sizeDelta": [60, 60]}},
          {"class": "engine.ui.Image", "fields": {"pointerTarget": false}}]}]}]}]}]})";

class UiContent : public testing_support::HeadlessWithContent {
 public:
  // The scene names the controller and the controller names the clip, so all three files are
  // written before a test loads the scene. The runtime owns the pointer; the fixture only keeps
  // its address.
  UiContent() {
    content().write("assets/ui/PanelInClip.json", R"({"class": "engine.AnimationClip", "fields": {
      "duration": 0.5,
      "opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}],
      "color": [{"time": 0, "value": [0, 0, 0, 1]}, {"time": 0.5, "value": [0.2, 0.4, 0.6, 1]}],
      "anchoredPosition": [{"time": 0, "value": [0, -300]}, {"time": 0.5, "value": [0, 0]}]}})");
    content().write("assets/ui/PanelIn.json", R"({"class": "engine.AnimatorController",
      "fields": {"states": [{"name": "In", "clip": "asset:ui/PanelInClip"}]}})");
    content().write("scenes/Menu.json", kMenu);
    pointer = &rt().addSubsystem(std::make_unique<ScriptedPointer>());
  }
  ScriptedPointer* pointer;
};

TEST_F(UiContent, AMenuFromContentLaysOutAnimatesAndAnswersThePointer) {
  auto scene = rt().scenes().load("Menu");
  ASSERT_TRUE(scene) << scene.error();
  SceneObject* panel = scene.value()->find("Panel");
  ASSERT_TRUE(panel);
  auto* group = panel->getComponent<CanvasGroup>();
  auto* rect = panel->getComponent<RectTransform>();
  step();
  // After a single step the half-second clip is still close to its first keys, alpha 0 and y -300.
  EXPECT_LT(group->alpha, 0.1f);
  EXPECT_LT(rect->anchoredPosition().y, -250);
  // One second is twice the clip's length, so these checks also show that the last keys hold after
  // the end.
  advance(1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(rect->anchoredPosition(), Vec2{});
  const Color c = panel->getComponent<Image>()->color;
  // The content's #202020 has a green of 32 / 255, about 0.125, so 0.4 can only come from the
  // clip.
  EXPECT_FLOAT_EQ(c.g, 0.4f) << "the clip's colour replaces the content's";

  UiSystem& ui = *rt().subsystem<UiSystem>();
  const auto sound = ui.screenRectOf("Sound");
  ASSERT_TRUE(sound);
  // Centre (360, 640 - 200) less half of 120 gives (300, 380). This holds only once the panel has
  // come to rest, because the toggle moves with it.
  EXPECT_EQ(*sound, (render::Rect{300, 380, 120, 120}));
  auto* toggle = scene.value()->find("Sound")->getComponent<Toggle>();
  EXPECT_FALSE(toggle->checkGraphic->shown());
  // Half of 120 from the corner is the toggle's centre, right under the check mark. Press and
  // release get a step each, so that they are seen as two events.
  pointer->press({sound->x + 60, sound->y + 60});
  step();
  pointer->release();
  step();
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(toggle->checkGraphic->shown());
  // The callback passes the constant written in the content, not the toggle's new value.
  EXPECT_EQ(scene.value()->find("Title")->getComponent<Label>()->text, "Sound changed");
}

TEST_F(UiContent, BadInterfaceFieldsFailTheLoadWithThePath) {
  content().write("scenes/BadMenu.json", R"({"objects": [{"name": "Canvas", "components": [
    {"class": "engine.ui.Label", "fields": {"alignment": "Sideways"}}]}]})");
  auto scene = rt().scenes().load("BadMenu");
  ASSERT_FALSE(scene);
  // The message has to name both the field and the rejected value, so that an author can find the
  // mistake in the content.
  EXPECT_NE(scene.error().find("alignment"), std::string::npos) << scene.error();
  EXPECT_NE(scene.error().find("Sideways"), std::string::npos) << scene.error();
}

}  // namespace
}  // namespace engine::ui
