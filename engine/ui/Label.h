// A text label laid out inside its rectangle: DejaVu Sans (bold optional) at `fontSize` canvas
// units, aligned by `alignment`, broken at spaces to fit the width when `wrap` is set. With
// `bestFit` the size is the largest from `maxSize` down to `minSize` at which the text fits the
// rectangle. Labels are no pointer targets unless set so.
#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace engine::ui {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Label : public Graphic {
 public:
  Label() { pointerTarget = false; }

  std::string text;
  float fontSize = 28;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1;
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 40;

  // Public operation for callback lists (an input field's onValueChanged, for example).
  void SetText(const std::string& value) { text = value; }

  void draw(render::InterfacePainter& painter, UiSystem& ui) override;
  static void reflect(TypeRegistry& r);
};

}  // namespace engine::ui
