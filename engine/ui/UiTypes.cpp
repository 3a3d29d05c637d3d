/*
 * Hands the registry to the reflect function of the interface classes, one after another in a
 * fixed sequence. The sequence matters: the registry refuses a class whose base is not registered
 * yet, so a new class goes below the one it derives from.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void registerUiTypes(TypeRegistry& r) {
  RectTransform::reflect(r);
  Canvas::reflect(r);
  CanvasGroup::reflect(r);
  SafeArea::reflect(r);
  Graphic::reflect(r);
  Image::reflect(r);
  RawImage::reflect(r);
  Label::reflect(r);
  Selectable::reflect(r);
  Button::reflect(r);
  Toggle::reflect(r);
  Slider::reflect(r);
  InputField::reflect(r);
  ScrollView::reflect(r);
  EventTrigger::reflect(r);
}

}  // namespace engine::ui
