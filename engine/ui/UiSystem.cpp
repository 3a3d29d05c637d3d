#include "engine/ui/UiSystem.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/routing/PointerRouter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::ui {
namespace {

render::Rect intersect(const render::Rect& a, const render::Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float right = std::min(a.right(), b.right()), top = std::min(a.top(), b.top());
  return {x, y, std::max(right - x, 0.f), std::max(top - y, 0.f)};
}

bool live(const Component* c) {
  return c && c->isActiveAndEnabled() && !c->isDestroyed();
}

// `c` as a T when it is one. Layout asks this of every component of every element each frame:
// the registry's class chain is a few pointer steps where a failed dynamic_cast compares type
// names. Classes the registry does not know fall back to dynamic_cast.
template <class T>
T* kind(Component* c) {
  static_assert(std::is_base_of_v<Component, T>);
  // Kept until the registry is reset; a class not yet registered is looked up again.
  static const TypeInfo* wanted = nullptr;
  static unsigned generation = 0;
  if (!wanted || generation != registry().generation()) {
    wanted = registry().find(typeid(T));
    generation = registry().generation();
  }
  const TypeInfo& type = c->type();
  if (!wanted || &type == &registry().unregistered()) return dynamic_cast<T*>(c);
  return type.isA(*wanted) ? static_cast<T*>(c) : nullptr;
}

// The nearest object, from `object` up to its canvas root, with a live component of the kind.
template <class Handler>
SceneObject* nearestWith(SceneObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    SceneObject& o = t->sceneObject();
    for (const auto& c : o.components()) {
      if (live(c.get()) && dynamic_cast<Handler*>(c.get())) return &o;
    }
    if (o.getComponent<Canvas>()) break;
  }
  return nullptr;
}

// Calls `f` on every live handler of the kind on the object. Handles are taken first: a notice
// may disable or destroy the others.
template <class Handler, class F>
void send(const Ref<SceneObject>& target, F&& f) {
  SceneObject* o = target.get();
  if (!o) return;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : o->components()) {
    if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& h : handlers) {
    if (Component* c = h.get(); live(c)) f(*dynamic_cast<Handler*>(c));
  }
}

// An object is reachable when no enclosing canvas group makes it ignore the pointer.
bool reachable(SceneObject* o) {
  const RectTransform* rect = o ? o->getComponent<RectTransform>() : nullptr;
  return rect && rect->groupInteractable();
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
  // Looked up, not captured: the router may outlive this subsystem.
  if (auto* router = runtime_.subsystem<PointerRouter>()) {
    router->interfaceTakes = [rt = &runtime](Vec2 pixel) {
      UiSystem* ui = rt->subsystem<UiSystem>();
      if (!ui) return false;
      ui->layoutIfStale();
      return ui->hitTest(pixel) != nullptr;
    };
  }
}

UiSystem::~UiSystem() = default;

render::Rect UiSystem::safeArea() const {
  const Screen& s = runtime_.screen();
  const render::Rect full{0, 0, float(s.width), float(s.height)};
  return safeArea_ ? intersect(*safeArea_, full) : full;
}

void UiSystem::layoutIfStale() {
  const auto frame = static_cast<std::uint64_t>(runtime_.time().frameCount);
  if (!stale_ && laidOutFrame_ == frame) return;
  if (layoutCount_ > 0 && !inputsChanged()) {
    laidOutFrame_ = frame;
    stale_ = false;
    return;
  }
  layout();
}

std::uint64_t UiSystem::interfaceLiveVersion() const {
  // Each count only grows, so the sum changes whenever one of them does.
  return runtime_.liveVersionOf<RectTransform>() + runtime_.liveVersionOf<Canvas>() +
         runtime_.liveVersionOf<CanvasGroup>() + runtime_.liveVersionOf<Selectable>() +
         runtime_.liveVersionOf<SafeArea>() + runtime_.liveVersionOf<ScrollView>();
}

bool UiSystem::inputsChanged() {
  for (const Ref<Selectable>& control : controls_) {
    if (Selectable* c = control.get(); live(c)) c->refresh();
  }
  const Screen& screen = runtime_.screen();
  if (interfaceLiveVersion() != laidOutLiveVersion_ || screen.width != laidOutWidth_ ||
      screen.height != laidOutHeight_ || safeArea() != laidOutSafeArea_) {
    return true;
  }
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    const Canvas* canvas = canvases_[i].get();
    if (!canvas || canvas->sortingOrder != laidOutSortingOrders_[i] ||
        canvas->scaleFactorFor(screen.width, screen.height) != canvas->scaleFactor_) {
      return true;
    }
  }
  for (const GroupInputs& g : groups_) {
    const CanvasGroup* group = g.group.get();
    if (!group || group->alpha != g.alpha || group->interactable != g.interactable ||
        group->blocksPointer != g.blocksPointer) {
      return true;
    }
  }
  for (const Ref<RectTransform>& r : order_) {
    const RectTransform* rect = r.get();
    if (!rect || rect->layoutInputs() != rect->laidOutFrom_) return true;
  }
  return false;
}

void UiSystem::layout() {
  laidOutFrame_ = static_cast<std::uint64_t>(runtime_.time().frameCount);
  stale_ = false;
  ++layoutCount_;
  const Screen& screen = runtime_.screen();
  laidOutWidth_ = screen.width;
  laidOutHeight_ = screen.height;
  laidOutSafeArea_ = safeArea();
  groups_.clear();
  controls_.clear();
  viewports_.clear();
  for (ScrollView* s : runtime_.findAll<ScrollView>()) {
    if (RectTransform* v = s->viewRect()) viewports_.push_back(v->instanceId());
  }
  std::vector<Canvas*> roots;
  for (Canvas* canvas : runtime_.findAll<Canvas>()) {
    // A canvas inside another canvas's tree is laid out as part of it.
    const Transform* parent = canvas->transform().parent();
    if (!parent || !parent->sceneObject().getComponentInParent<Canvas>()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  canvases_.assign(roots.begin(), roots.end());
  laidOutSortingOrders_.clear();
  for (const Canvas* canvas : roots)
    laidOutSortingOrders_.push_back(canvas->sortingOrder);
  order_.clear();
  for (Canvas* canvas : roots) {
    RectTransform* root = canvas->getComponent<RectTransform>();
    if (!root) {
      if (!canvas->warnedNoRect_) {
        spdlog::warn("canvas on '{}' has no engine.ui.RectTransform; nothing under it is shown",
                     canvas->sceneObject().name());
      }
      canvas->warnedNoRect_ = true;
      continue;
    }
    const float scale = canvas->scaleFactorFor(screen.width, screen.height);
    canvas->scaleFactor_ = scale;
    if (canvas->isWorldSpace()) {
      // Its own size about its pivot, in the units of its object's plane.
      const Vec2 size = root->sizeDelta;
      root->layoutAsRoot({-size.x * root->pivot.x, -size.y * root->pivot.y, size.x, size.y}, {});
    } else {
      const float w = screen.width / scale, h = screen.height / scale;
      render::Transform2D toScreen{scale, 0, 0, scale, screen.width / 2.f, screen.height / 2.f};
      root->layoutAsRoot({-w / 2, -h / 2, w, h}, toScreen);
    }
    layoutTree(*root, *canvas, 1, true, true, std::nullopt);
  }
  // Last: the controls' refreshes during the layout may have changed what is live.
  laidOutLiveVersion_ = interfaceLiveVersion();
}

void UiSystem::layoutTree(RectTransform& rect, Canvas& canvas, float alpha, bool interactable,
                          bool blocks, std::optional<render::Rect> clip) {
  SceneObject& object = rect.sceneObject();
  std::vector<Selectable*> controls;
  for (const auto& c : object.components()) {
    if (!live(c.get())) continue;
    if (auto* group = kind<CanvasGroup>(c.get())) {
      groups_.push_back({group, group->alpha, group->interactable, group->blocksPointer});
      alpha *= group->alpha;
      interactable = interactable && group->interactable;
      blocks = blocks && group->blocksPointer;
    } else if (auto* control = kind<Selectable>(c.get())) {
      controls.push_back(control);
    }
  }
  if (std::find(viewports_.begin(), viewports_.end(), rect.instanceId()) != viewports_.end())
    clip = clip ? intersect(*clip, rect.screenRect()) : rect.screenRect();
  rect.laidOutFrom_ = rect.layoutInputs();
  rect.canvas_ = &canvas;
  rect.groupAlpha_ = alpha;
  rect.groupInteractable_ = interactable;
  rect.groupBlocks_ = blocks;
  rect.clipped_ = clip.has_value();
  rect.clip_ = clip.value_or(render::Rect{});
  order_.emplace_back(&rect);

  // Controls place their parts (fills, handles, check marks) before the children are laid out.
  for (Selectable* control : controls) {
    control->refresh();
    controls_.emplace_back(control);
  }

  for (Transform* t : object.transform().children()) {
    SceneObject& child = t->sceneObject();
    if (!child.activeSelf()) continue;  // its parent, this object, is active
    RectTransform* childRect = nullptr;
    bool fitsSafeArea = false;
    for (const auto& c : child.components()) {
      if (c->isDestroyed()) continue;
      if (auto* r = kind<RectTransform>(c.get()); r && !childRect) childRect = r;
      fitsSafeArea = fitsSafeArea || (live(c.get()) && kind<SafeArea>(c.get()));
    }
    if (!childRect) continue;
    if (fitsSafeArea) {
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
    if (const Canvas* canvas = rect->canvas(); canvas && canvas->isWorldSpace()) continue;
    if (const render::Rect* clip = rect->clipRect(); clip && !clip->contains(pixel)) continue;
    if (!rect->containsScreenPoint(pixel)) continue;
    for (const auto& c : rect->sceneObject().components()) {
      if (!live(c.get())) continue;
      if (auto* g = kind<Graphic>(c.get()); g && g->pointerTarget) return g;
    }
  }
  return nullptr;
}

std::optional<render::Rect> UiSystem::screenRectOf(std::string_view objectName) {
  layoutIfStale();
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
  InputField* f = focused_.get();
  return live(f) ? f : nullptr;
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
  SceneObject* now = g ? nearestWith<PointerHandler>(g->sceneObject()) : nullptr;
  if (now == hovered_.get()) return;
  const PointerEvent e{pixel, pressPosition_, {}};
  send<PointerHandler>(hovered_, [&](PointerHandler& h) { h.pointerExited(e); });
  hovered_ = now;
  send<PointerHandler>(hovered_, [&](PointerHandler& h) { h.pointerEntered(e); });
}

void UiSystem::press(Vec2 pixel) {
  pressed_ = nullptr;
  dragged_ = nullptr;
  dragging_ = false;
  pressing_ = false;
  pressPosition_ = lastPosition_ = pixel;
  Graphic* g = hitTest(pixel);
  SceneObject* handler = g ? nearestWith<PointerHandler>(g->sceneObject()) : nullptr;
  if (InputField* field = focusedField(); field && &field->sceneObject() != handler)
    field->DeactivateInputField();
  if (!g) return;
  pressing_ = true;
  if (reachable(handler)) pressed_ = handler;
  if (SceneObject* d = nearestWith<DragHandler>(g->sceneObject()); reachable(d)) dragged_ = d;
  const PointerEvent e = event(pixel);
  send<PointerHandler>(pressed_, [&](PointerHandler& h) { h.pointerPressed(e); });
  send<DragHandler>(dragged_, [&](DragHandler& d) { d.initializePotentialDrag(e); });
}

void UiSystem::move(Vec2 pixel) {
  if (!dragging_) {
    if (!dragged_ || (pixel - pressPosition_).length() < kDragThreshold) return;
    dragging_ = true;
    const PointerEvent e = event(pixel);
    // A drag taken by another object (a scroll view above a button) ends the press: no click.
    if (pressed_.get() != dragged_.get()) {
      send<PointerHandler>(pressed_, [&](PointerHandler& h) { h.pointerReleased(e); });
      pressed_ = nullptr;
    }
    send<DragHandler>(dragged_, [&](DragHandler& d) { d.beginDrag(e); });
    send<DragHandler>(dragged_, [&](DragHandler& d) { d.drag(e); });
    return;
  }
  if (pixel == lastPosition_) return;
  const PointerEvent e = event(pixel);
  send<DragHandler>(dragged_, [&](DragHandler& d) { d.drag(e); });
}

void UiSystem::release(Vec2 pixel) {
  const PointerEvent e = event(pixel);
  if (dragging_) send<DragHandler>(dragged_, [&](DragHandler& d) { d.endDrag(e); });
  if (pressed_) {
    send<PointerHandler>(pressed_, [&](PointerHandler& h) { h.pointerReleased(e); });
    Graphic* g = hitTest(pixel);
    SceneObject* under = g ? nearestWith<PointerHandler>(g->sceneObject()) : nullptr;
    if (under && under == pressed_.get())
      send<PointerHandler>(pressed_, [&](PointerHandler& h) { h.pointerClicked(e); });
  }
  pressed_ = nullptr;
  dragged_ = nullptr;
  dragging_ = false;
  pressing_ = false;
}

void UiSystem::draw(render::InterfacePainter& painter) {
  if (textureOwner_ != &painter) {
    // Handles belong to one painter.
    textureOwner_ = &painter;
    pictures_.clear();
    uploads_.clear();
  }
  std::erase_if(uploads_, [&](const auto& entry) {
    if (Object::find(entry.first)) return false;
    painter.destroyTexture(entry.second.handle);  // its Texture is gone
    return true;
  });
  stale_ = true;  // the frame's updates ran since the pointer was routed
  layoutIfStale();
  for (const Ref<RectTransform>& rect : order_) {
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (canvas && !canvas->isWorldSpace()) drawElement(painter, *rect);
  }
}

void UiSystem::drawWorldCanvas(const Canvas& canvas, render::InterfacePainter& painter) {
  if (!canvas.isWorldSpace()) return;
  layoutIfStale();
  for (const Ref<RectTransform>& rect : order_) {
    if (rect && rect->canvas() == &canvas) drawElement(painter, *rect);
  }
}

void UiSystem::drawElement(render::InterfacePainter& painter, RectTransform& rect) {
  if (!(rect.groupAlpha() > 0)) return;
  const render::Rect* clip = rect.clipRect();
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;
  bool any = false;
  for (const auto& c : rect.sceneObject().components()) {
    if (!live(c.get())) continue;
    auto* g = kind<Graphic>(c.get());
    if (!g || !g->shown()) continue;
    if (!any) {
      any = true;
      if (clip) painter.pushClip(*clip);
      painter.pushOpacity(rect.groupAlpha());
      painter.pushTransform(rect.toScreen());
    }
    g->draw(painter, *this);
  }
  if (!any) return;
  painter.popTransform();
  painter.popOpacity();
  if (clip) painter.popClip();
}

render::TextureHandle UiSystem::textureAt(const std::string& contentPath) {
  if (!textureOwner_) return {};
  auto [it, fresh] = pictures_.try_emplace(contentPath);
  if (fresh) {
    const std::string file = runtime_.assets().contentDir() + "/" + contentPath;
    auto loaded = textureOwner_->loadTexture(file, {.linearFilter = true, .repeat = false});
    if (loaded)
      it->second = *loaded;
    else
      spdlog::warn("interface picture '{}' cannot be read: {}", contentPath, loaded.error());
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
