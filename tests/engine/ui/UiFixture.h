// A headless runtime with a full-screen canvas (720 x 1280 on a 720 x 1280 screen, so canvas
// units are pixels), elements built in one line, a scripted pointer and a recorder of the calls
// callback lists make.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/routing/PointerRouter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace engine::ui::testing {

class Recorder : public Component {
 public:
  std::vector<std::string> calls;
  void Clicked() { calls.push_back("clicked"); }
  void OnBool(bool v) { calls.push_back(v ? "true" : "false"); }
  void OnFloat(float v) { calls.push_back(std::to_string(v)); }
  void OnText(const std::string& v) { calls.push_back("'" + v + "'"); }

  static void reflect(TypeRegistry& r) {
    r.type<Recorder, Component>("Test.Recorder")
        .operation<&Recorder::Clicked>("Clicked")
        .operation<&Recorder::OnBool>("OnBool")
        .operation<&Recorder::OnFloat>("OnFloat")
        .operation<&Recorder::OnText>("OnText");
  }
};

class UiTest : public testing_support::Headless {
 public:
  UiTest() {
    Recorder::reflect(registry());
    pointer = &rt().addSubsystem(std::make_unique<ScriptedPointer>());
    ui = rt().subsystem<UiSystem>();
    recorder = &add<Recorder>("recorder");
    root = &makeCanvas("Canvas", 0);
  }

  RectTransform& makeCanvas(const std::string& name, int sortingOrder) {
    SceneObject& o = object(name);
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    return o.addComponent<RectTransform>();
  }

  // An element of `size` whose pivot sits `at` from the parent's centre (centre anchors).
  RectTransform& element(const std::string& name, Vec2 at, Vec2 size,
                         RectTransform* parent = nullptr) {
    SceneObject& o = object(name, &(parent ? parent : root)->transform());
    auto& rect = o.addComponent<RectTransform>();
    rect.setAnchoredPosition(at);
    rect.setSizeDelta(size);
    return rect;
  }
  template <class T>
  T& with(RectTransform& rect) {
    return rect.sceneObject().addComponent<T>();
  }

  // A callback list entry calling the recorder.
  CallbackEntry call(const std::string& operation, Value constant = {}) {
    CallbackEntry e;
    e.target = recorder;
    e.operation = operation;
    e.argument = std::move(constant);
    return e;
  }

  // Screen pixel of a point `at` from the centre of a 720 x 1280 screen.
  static Vec2 pixel(Vec2 at) { return {360 + at.x, 640 + at.y}; }

  void press(Vec2 at) {
    pointer->press(pixel(at));
    step();
  }
  void moveTo(Vec2 at) {
    pointer->moveTo(pixel(at));
    step();
  }
  void release() {
    pointer->release();
    step();
  }
  void click(Vec2 at) {
    press(at);
    release();
  }

  ScriptedPointer* pointer = nullptr;
  UiSystem* ui = nullptr;
  Recorder* recorder = nullptr;
  RectTransform* root = nullptr;
};

}  // namespace engine::ui::testing
