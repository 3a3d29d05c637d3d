#include "engine/ui/UiSystem.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/input/PointerRouter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::ui {
namespace {

UiSystem* g_current = nullptr;

render::Rect intersect(const render::Rect& a, const render::Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float right = std::min(a.right(), b.right()), top = std::min(a.top(), b.top());
  return {x, y, std::max(right - x, 0.f), std::max(top - y, 0.f)};
}

bool live(const Component* c) {
  return c && c->isActiveAndEnabled() && !c->isDestroyed();
}

// The nearest live component of the wanted kind on `object` or above it, up to its canvas root.
template <class Handler>
Component* nearestHandler(SceneObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    SceneObject& o = t->sceneObject();
    for (const auto& c : o.components()) {
      if (live(c.get()) && dynamic_cast<Handler*>(c.get())) return c.get();
    }
    if (o.getComponent<Canvas>()) break;
  }
  return nullptr;
}

template <class Handler>
Handler* as(const Ref<Component>& ref) {
  Component* c = ref.get();
  return live(c) ? dynamic_cast<Handler*>(c) : nullptr;
}

// A handler is reachable when no enclosing canvas group makes it ignore the pointer.
bool reachable(Component* c) {
  if (!c) return false;
  const RectTransform* rect = c->getComponent<RectTransform>();
  return rect && rect->groupInteractable();
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
  g_current = this;
  if (auto* router = runtime_.subsystem<PointerRouter>()) {
    router->interfaceTakes = [this](Vec2 pixel) {
      layoutIfStale();
      return hitTest(pixel) != nullptr;
    };
  }
}

UiSystem::~UiSystem() {
  if (g_current == this) g_current = nullptr;
  if (Runtime::exists()) {
    if (auto* router = runtime_.subsystem<PointerRouter>()) router->interfaceTakes = nullptr;
  }
}

UiSystem* UiSystem::current() {
  return g_current;
}

render::Rect UiSystem::safeArea() const {
  const Screen& s = runtime_.screen();
  const render::Rect full{0, 0, float(s.width), float(s.height)};
  return safeArea_ ? intersect(*safeArea_, full) : full;
}

void UiSystem::layoutIfStale() {
  if (laidOutFrame_ != static_cast<std::uint64_t>(runtime_.time().frameCount)) layout();
}

void UiSystem::layout() {
  laidOutFrame_ = static_cast<std::uint64_t>(runtime_.time().frameCount);
  const Screen& screen = runtime_.screen();
  viewports_.clear();
  for (ScrollView* s : runtime_.findAll<ScrollView>()) {
    if (RectTransform* v = s->viewRect()) viewports_.push_back(v->instanceId());
  }
  std::vector<Canvas*> roots;
  for (Canvas* c : runtime_.findAll<Canvas>()) {
    // A canvas inside another canvas's tree is laid out as part of it.
    const Transform* parent = c->transform().parent();
    if (!parent || !parent->sceneObject().getComponentInParent<Canvas>()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  canvases_.assign(roots.begin(), roots.end());
  order_.clear();
  for (Canvas* canvas : roots) {
    RectTransform* root = canvas->getComponent<RectTransform>();
    if (!root) {
      spdlog::warn("canvas on '{}' has no engine.ui.RectTransform; nothing under it is shown",
                   canvas->sceneObject().name());
      continue;
    }
    const float scale = canvas->scaleFactorFor(screen.width, screen.height);
    canvas->scaleFactor_ = scale;
    const float w = screen.width / scale, h = screen.height / scale;
    render::Transform2D toScreen{scale, 0, 0, scale, screen.width / 2.f, screen.height / 2.f};
    root->layoutAsRoot({-w / 2, -h / 2, w, h}, toScreen);
    layoutTree(*root, *canvas, 1, true, true, std::nullopt);
  }
}

void UiSystem::layoutTree(RectTransform& rect, Canvas& canvas, float alpha, bool interactable,
                          bool blocks, std::optional<render::Rect> clip) {
  SceneObject& object = rect.sceneObject();
  if (auto* group = object.getComponent<CanvasGroup>(); live(group)) {
    alpha *= group->alpha;
    interactable = interactable && group->interactable;
    blocks = blocks && group->blocksPointer;
  }
  if (std::find(viewports_.begin(), viewports_.end(), rect.instanceId()) != viewports_.end())
    clip = clip ? intersect(*clip, rect.screenRect()) : rect.screenRect();
  rect.canvas_ = &canvas;
  rect.groupAlpha_ = alpha;
  rect.groupInteractable_ = interactable;
  rect.groupBlocks_ = blocks;
  rect.clipped_ = clip.has_value();
  rect.clip_ = clip.value_or(render::Rect{});
  order_.emplace_back(&rect);

  // Controls place their parts (fills, handles, check marks) before the children are laid out.
  for (const auto& c : object.components()) {
    if (!live(c.get())) continue;
    if (auto* s = dynamic_cast<Selectable*>(c.get())) s->updateTint();
    if (auto* t = dynamic_cast<Toggle*>(c.get())) t->updateCheck();
    if (auto* s = dynamic_cast<Slider*>(c.get())) s->updateVisuals();
    if (auto* f = dynamic_cast<InputField*>(c.get())) f->updateDisplay();
  }

  for (Transform* t : object.transform().children()) {
    SceneObject& child = t->sceneObject();
    if (!child.activeInHierarchy()) continue;
    RectTransform* childRect = child.getComponent<RectTransform>();
    if (!childRect) continue;
    if (live(child.getComponent<SafeArea>())) {
      const Screen& s = runtime_.screen();
      const render::Rect area = safeArea();
      if (s.width > 0 && s.height > 0) {
        childRect->anchorMin = {area.x / s.width, area.y / s.height};
        childRect->anchorMax = {area.right() / s.width, area.top() / s.height};
        childRect->anchoredPosition = {};
        childRect->sizeDelta = {};
      }
    }
    childRect->layoutIn(rect.rect(), rect.toScreen());
    layoutTree(*childRect, canvas, alpha, interactable, blocks, clip);
  }
}

Graphic* UiSystem::hitTest(Vec2 pixel) const {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const RectTransform* rect = it->get();
    if (!rect || !rect->groupBlocksPointer()) continue;
    if (const render::Rect* clip = rect->clipRect(); clip && !clip->contains(pixel)) continue;
    if (!rect->containsScreenPoint(pixel)) continue;
    for (const auto& c : rect->sceneObject().components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g && g->pointerTarget && live(g)) return g;
    }
  }
  return nullptr;
}

std::optional<render::Rect> UiSystem::screenRectOf(std::string_view objectName) const {
  for (const Ref<RectTransform>& rect : order_) {
    if (rect && rect->sceneObject().name() == objectName) return rect->screenRect();
  }
  return std::nullopt;
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : canvases_) {
    if (c) out.push_back(c.get());
  }
  return out;
}

InputField* UiSystem::focusedField() const {
  return as<InputField>(focused_);
}

void UiSystem::setFocusedField(InputField* field) {
  InputField* previous = focusedField();
  focused_ = field;
  if (previous && previous != field) previous->DeactivateInputField();
}

PointerEvent UiSystem::event(Vec2 pixel) {
  PointerEvent e{pixel, pressPosition_, pixel - lastPosition_};
  lastPosition_ = pixel;
  return e;
}

void UiSystem::routePointer() {
  layoutIfStale();
  const Input& input = runtime_.input();
  const PointerState& p = input.pointer();
  hover(p.position);
  if (p.wentDown) {
    press(p.position);
  } else if (pressing_ && p.isDown) {
    move(p.position);
  }
  if (p.wentUp && pressing_) release(p.position);
  if (InputField* field = focusedField()) field->receiveTyping(input);
}

void UiSystem::hover(Vec2 pixel) {
  Graphic* g = hitTest(pixel);
  Component* now = g ? nearestHandler<PointerHandler>(g->sceneObject()) : nullptr;
  if (now == hovered_.get()) return;
  const PointerEvent e{pixel, pressPosition_, {}};
  if (auto* old = as<PointerHandler>(hovered_)) old->pointerExited(e);
  hovered_ = now;
  if (auto* h = as<PointerHandler>(hovered_)) h->pointerEntered(e);
}

void UiSystem::press(Vec2 pixel) {
  pressHandler_ = nullptr;
  dragHandler_ = nullptr;
  dragging_ = false;
  pressing_ = false;
  pressPosition_ = lastPosition_ = pixel;
  Graphic* g = hitTest(pixel);
  Component* handler = g ? nearestHandler<PointerHandler>(g->sceneObject()) : nullptr;
  if (InputField* field = focusedField(); field && field != handler) field->DeactivateInputField();
  if (!g) return;
  pressing_ = true;
  if (reachable(handler)) pressHandler_ = handler;
  if (Component* d = nearestHandler<DragHandler>(g->sceneObject()); reachable(d)) dragHandler_ = d;
  const PointerEvent e = event(pixel);
  if (auto* h = as<PointerHandler>(pressHandler_)) h->pointerPressed(e);
  if (auto* d = as<DragHandler>(dragHandler_)) d->initializePotentialDrag(e);
}

void UiSystem::move(Vec2 pixel) {
  if (!dragging_) {
    if (!as<DragHandler>(dragHandler_) || (pixel - pressPosition_).length() < kDragThreshold)
      return;
    dragging_ = true;
    const PointerEvent e = event(pixel);
    // A drag taken by another handler (a scroll view above a button) ends the press: no click.
    if (pressHandler_.get() != dragHandler_.get()) {
      if (auto* h = as<PointerHandler>(pressHandler_)) h->pointerReleased(e);
      pressHandler_ = nullptr;
    }
    if (auto* d = as<DragHandler>(dragHandler_)) d->beginDrag(e);
    if (auto* d = as<DragHandler>(dragHandler_)) d->drag(e);
    return;
  }
  if (pixel == lastPosition_) return;
  if (auto* d = as<DragHandler>(dragHandler_)) d->drag(event(pixel));
}

void UiSystem::release(Vec2 pixel) {
  const PointerEvent e = event(pixel);
  if (dragging_) {
    if (auto* d = as<DragHandler>(dragHandler_)) d->endDrag(e);
  }
  if (auto* h = as<PointerHandler>(pressHandler_)) {
    h->pointerReleased(e);
    Graphic* g = hitTest(pixel);
    Component* under = g ? nearestHandler<PointerHandler>(g->sceneObject()) : nullptr;
    if (under == pressHandler_.get()) h->pointerClicked(e);
  }
  pressHandler_ = nullptr;
  dragHandler_ = nullptr;
  dragging_ = false;
  pressing_ = false;
}

void UiSystem::draw(render::Renderer& renderer) {
  if (textureOwner_ != &renderer) {
    // Handles belong to one renderer.
    textureOwner_ = &renderer;
    pictures_.clear();
    uploads_.clear();
  }
  layout();
  for (const Ref<RectTransform>& rect : order_) {
    if (rect) drawElement(renderer, *rect);
  }
}

void UiSystem::drawElement(render::Renderer& renderer, RectTransform& rect) {
  if (!(rect.groupAlpha() > 0)) return;
  const render::Rect* clip = rect.clipRect();
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;
  bool any = false;
  for (const auto& c : rect.sceneObject().components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !live(g)) continue;
    if (!any) {
      any = true;
      if (clip) renderer.pushClip(*clip);
      renderer.pushOpacity(rect.groupAlpha());
      renderer.pushTransform(rect.toScreen());
    }
    g->draw(renderer, *this);
  }
  if (!any) return;
  renderer.popTransform();
  renderer.popOpacity();
  if (clip) renderer.popClip();
}

render::TextureHandle UiSystem::textureAt(const std::string& contentPath) {
  if (!textureOwner_) return {};
  auto [it, fresh] = pictures_.try_emplace(contentPath);
  if (fresh) {
    std::string error;
    const std::string file = runtime_.assets().contentDir() + "/" + contentPath;
    it->second = textureOwner_->loadTexture(file, {.linearFilter = true, .repeat = false}, &error);
    if (!it->second) spdlog::warn("interface picture '{}' cannot be read: {}", contentPath, error);
  }
  return it->second;
}

render::TextureHandle UiSystem::textureOf(const Texture& texture) {
  if (!textureOwner_) return {};
  const std::size_t bytes =
      std::size_t(std::max(texture.width(), 0)) * std::size_t(std::max(texture.height(), 0)) * 4;
  if (bytes == 0 || texture.pixels().size() != bytes) return {};
  Uploaded& u = uploads_[texture.instanceId()];
  if (!u.handle || u.version != texture.version()) {
    if (u.handle) textureOwner_->destroyTexture(u.handle);
    u.handle = textureOwner_->createTexture(texture.width(), texture.height(), texture.pixels(),
                                            {.linearFilter = true, .repeat = false});
    u.version = texture.version();
  }
  return u.handle;
}

}  // namespace engine::ui
