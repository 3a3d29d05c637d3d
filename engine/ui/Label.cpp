/*
 * Draws a string into the rectangle of its RectTransform. The drawing step fills one TextStyle
 * from the label's fields, shrinks its size if best fit is on, and hands it to the painter. The
 * size is worked out again at each draw and is not stored, so fontSize keeps its value.
 */
#include "engine/ui/Label.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/InterfacePainter.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// The anchors are numbered row by row, three to a row, so the remainder by 3 is the column:
// MiddleRight is 5, and 5 % 3 = 2 gives Right. Reordering the enum would break this.
render::HAlign horizontal(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 0:
      return render::HAlign::Left;
    case 1:
      return render::HAlign::Center;
    default:
      return render::HAlign::Right;
  }
}

// The quotient by 3 is the row: MiddleRight is 5, and 5 / 3 = 1 gives Middle.
render::VAlign vertical(TextAnchor a) {
  switch (static_cast<int>(a) / 3) {
    case 0:
      return render::VAlign::Top;
    case 1:
      return render::VAlign::Middle;
    default:
      return render::VAlign::Bottom;
  }
}

}  // namespace

void Label::draw(render::InterfacePainter& painter, UiSystem&) {
  if (text.empty()) return;
  const render::Rect& rect = rectTransform()->rect();
  render::TextStyle style;
  style.font = painter.defaultFont(bold);
  style.size = fontSize;
  style.color = drawColor();
  style.hAlign = horizontal(alignment);
  style.vAlign = vertical(alignment);
  style.lineSpacing = lineSpacing;
  // A wrap width of 0 stands for no wrapping. It is set before the fitting below, because
  // measuring uses the same style as drawing.
  style.wrapWidth = wrap ? std::max(rect.width, 0.f) : 0.f;
  if (bestFit) {
    // Whole sizes from the largest down; the smallest is used even when it does not fit.
    const float low = std::max(minSize, 1.f);
    // With maxSize 40 and minSize 10 this measures 40, 39 and so on down to 11, then takes 10
    // unmeasured. A maxSize below the minimum starts at the minimum, so the loop body does not
    // run.
    for (style.size = std::max(maxSize, low); style.size > low; style.size -= 1) {
      const Vec2 m = painter.measureText(text, style);
      if (m.x <= rect.width && m.y <= rect.height) break;
    }
  }
  painter.drawText(text, style, rect);
}

void Label::reflect(TypeRegistry& r) {
  // These numbers must match the order of the enum in the header, which horizontal() and
  // vertical() also calculate with.
  r.enumeration<TextAnchor>("engine.ui.TextAnchor", {{"UpperLeft", 0},
                                                     {"UpperCenter", 1},
                                                     {"UpperRight", 2},
                                                     {"MiddleLeft", 3},
                                                     {"MiddleCenter", 4},
                                                     {"MiddleRight", 5},
                                                     {"LowerLeft", 6},
                                                     {"LowerCenter", 7},
                                                     {"LowerRight", 8}});
  r.type<Label, Graphic>("engine.ui.Label")
      .field<&Label::text>("text")
      .field<&Label::fontSize>("fontSize")
      .field<&Label::alignment>("alignment")
      .field<&Label::bold>("bold")
      .field<&Label::wrap>("wrap")
      .field<&Label::lineSpacing>("lineSpacing")
      .field<&Label::bestFit>("bestFit")
      .field<&Label::minSize>("minSize")
      .field<&Label::maxSize>("maxSize")
      .operation<&Label::SetText>("SetText");
}

}  // namespace engine::ui
