// One star of the rating dialog. Its button calls StarClicked, which raises OnStarClicked with
// (this star, starNumber).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "game/core/EventObject.h"

class BaseStar : public engine::Component {
 public:
  std::int32_t starNumber = 0;  // its position, counting from 1
  engine::Ref<Tamsel::Events::EventObject> OnStarClicked;

  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  void StarClicked();

  // Every star begins dark.
  void onStart() override { Deactivate(); }

  static void reflect(engine::TypeRegistry& r);
};

class Star : public BaseStar {
 public:
  engine::Ref<engine::ui::Image> image;
  engine::Color activeColor{247 / 255.f, 1, 0, 1};            // bright yellow
  engine::Color deactiveColor{96 / 255.f, 99 / 255.f, 0, 1};  // dark olive

  void Activate() override { paint(activeColor); }
  void Deactivate() override { paint(deactiveColor); }

  static void reflect(engine::TypeRegistry& r);

 private:
  void paint(engine::Color c) {
    if (image) image->color = c;
  }
};
