/*
 * Builds a full-screen advertisement out of UI objects and keeps its countdown and close button up
 * to date. open assembles the tree under one root in the persistent scene and puts AdScreen on
 * that root, which is the object the service destroys. From then on onUpdate reads the time left
 * from the service, and a click on the close object goes to AdService::closeShowing, which decides
 * whether the ad ends. The screen keeps no timer of its own.
 */
#include "engine/services/AdScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/services/AdService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <functional>

namespace engine::services {

namespace {

ui::RectTransform& place(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                         Vec2 size) {
  auto& rect = object.addComponent<ui::RectTransform>();
  rect.setAnchorMin(anchorMin);
  rect.setAnchorMax(anchorMax);
  rect.setAnchoredPosition(position);
  rect.setSizeDelta(size);
  return rect;
}

SceneObject& child(SceneObject& parent, const std::string& name) {
  return parent.scene()->createObject(name, &parent.transform());
}

ui::Label& label(SceneObject& object, const std::string& text, float size) {
  auto& l = object.addComponent<ui::Label>();
  l.text = text;
  l.fontSize = size;
  l.bold = true;
  l.alignment = ui::TextAnchor::MiddleCenter;
  l.color = {1, 1, 1, 1};
  return l;
}

// A hue in [0, 1) to a bright colour.
Color hue(float h, float alpha = 1) {
  // The offsets shift one wave per channel, and the clamp and scale keep each channel between 0.25
  // and 0.9. Hue 0 gives {0.9, 0.25, 0.25}, a red; hue 0.5 gives {0.25, 0.9, 0.9}, a cyan.
  auto channel = [h](float offset) {
    const float x = std::fabs(std::fmod(h * 6 + offset, 6.f) - 3.f) - 1.f;
    return 0.25f + 0.65f * std::clamp(x, 0.f, 1.f);
  };
  return {channel(0), channel(4), channel(2), alpha};
}

// Bands of colour and a rounded product shape, coloured from the placement's name, so every
// placement has a picture of its own.
void picture(SceneObject& parent, const std::string& placementId) {
  // Gives 0 to 0.999. std::hash is only required to be consistent within one run of the program,
  // so these colours should not be compared across builds.
  const float base = float(std::hash<std::string>{}(placementId) % 1000) / 1000.f;
  SceneObject& frame = child(parent, "Picture");
  place(frame, {0.08f, 0.25f}, {0.92f, 0.8f}, {}, {});
  frame.addComponent<ui::Image>().color = hue(base);
  constexpr int kBands = 6;
  for (int i = 0; i < kBands; ++i) {
    SceneObject& band = child(frame, "Band");
    const float lo = float(i) / kBands, hi = float(i + 1) / kBands;
    place(band, {0, lo}, {1, hi}, {}, {});
    auto& image = band.addComponent<ui::Image>();
    // fmod wraps the hue back below 1: base 0.9 at band 2 is 1.04 and becomes 0.04.
    image.color = hue(std::fmod(base + 0.07f * float(i), 1.f), 0.85f);
    image.pointerTarget = false;
  }
  SceneObject& product = child(frame, "Product");
  place(product, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 320});
  auto& shape = product.addComponent<ui::Image>();
  shape.color = hue(std::fmod(base + 0.5f, 1.f));
  // Half of the 320 side, which rounds the square into a disc.
  shape.cornerRadius = 160;
  shape.pointerTarget = false;
  SceneObject& brand = child(frame, "Brand");
  place(brand, {0, 0}, {1, 0.2f}, {}, {});
  label(brand, "Try it today!", 44).pointerTarget = false;
}

}  // namespace

AdScreen& AdScreen::open(AdService& service, const std::string& placementId, bool rewarded) {
  Runtime& rt = Runtime::current();
  SceneObject& root = rt.persistentScene().createObject("Full-screen ad");
  place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {});
  auto& canvas = root.addComponent<ui::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  canvas.matchWidthOrHeight = 0.5f;
  // The backdrop takes every press, so nothing below the ad is reached.
  SceneObject& backdrop = child(root, "Backdrop");
  place(backdrop, {0, 0}, {1, 1}, {}, {});
  backdrop.addComponent<ui::Image>().color = {0.05f, 0.05f, 0.08f, 1};
  picture(backdrop, placementId);

  SceneObject& title = child(backdrop, "Title");
  place(title, {0, 0.85f}, {1, 0.95f}, {}, {});
  label(title, rewarded ? "Rewarded video" : "Advertisement", 40).pointerTarget = false;

  SceneObject& countdown = child(backdrop, "Countdown");
  place(countdown, {0, 0.1f}, {1, 0.2f}, {}, {});
  ui::Label& seconds = label(countdown, "", 36);
  seconds.pointerTarget = false;

  SceneObject& close = child(backdrop, "CloseAd");
  place(close, {1, 1}, {1, 1}, {-70, -70}, {90, 90});
  auto& button = close.addComponent<ui::Image>();
  button.color = {1, 1, 1, 0.9f};
  button.cornerRadius = 45;
  SceneObject& cross = child(close, "Cross");
  place(cross, {0, 0}, {1, 1}, {}, {});
  label(cross, "X", 44).color = {0.1f, 0.1f, 0.1f, 1};
  cross.getComponent<ui::Label>()->pointerTarget = false;
  close.addComponent<AdCloseButton>().service_ = &service;
  close.setActive(rewarded);

  auto& screen = root.addComponent<AdScreen>();
  screen.service_ = &service;
  screen.countdown_ = &seconds;
  screen.close_ = &close;
  // Fills the countdown at once instead of waiting for the next update. It needs the three
  // pointers above, and AdService::show must already have set showing_: otherwise the time left
  // reads 0 and an interstitial's close button would appear immediately.
  screen.onUpdate();
  return screen;
}

void AdScreen::onUpdate() {
  const float left = service_->showingSecondsLeft();
  // Rounding up shows 4.2 as 5 and 0.3 as 1, so 0 is never displayed; the text goes blank instead.
  countdown_->text = left > 0 ? std::to_string(int(std::ceil(left))) : "";
  if (left <= 0 && !close_->activeSelf()) close_->setActive(true);
}

void AdCloseButton::pointerClicked(const ui::PointerEvent&) {
  // When the close is accepted, the service destroys the ad's root, and this button sits under it,
  // so nothing should use the button after this call.
  service_->closeShowing();
}

void AdScreen::reflect(TypeRegistry& r) {
  r.type<AdScreen, Component>("engine.services.AdScreen");
}

void AdCloseButton::reflect(TypeRegistry& r) {
  r.type<AdCloseButton, Component>("engine.services.AdCloseButton");
}

}  // namespace engine::services
