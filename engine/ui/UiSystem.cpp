/*
 * Lays out the canvases, finds what the pointer is over, sends pointer and drag notices, and draws
 * the graphics. Layout flattens each root canvas into a list of elements, parents before children,
 * which hit testing walks backwards and drawing walks forwards. Once a frame, or when marked
 * stale, layoutIfStale compares recorded inputs with current ones and redoes as little as it can:
 * alphas, subtrees, one canvas or all of them. Routing and drawing both call it first, since they
 * read the rectangles, clips and group states it leaves behind.
 */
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
  // Rectangles that do not meet give a zero size, not a negative one: spans 0..10 and 20..30 give
  // x = 20 and width max(10 - 20, 0) = 0.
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
  const TypeRegistry& types = registry();
  if (!wanted || generation != types.generation()) {
    wanted = types.find(typeid(T));
    generation = types.generation();
  }
  const TypeInfo& type = c->type();
  // The static_cast below is taken only once isA has confirmed the class; without a known TypeInfo
  // on either side the dynamic_cast decides instead.
  if (!wanted || &type == &types.unregistered()) return dynamic_cast<T*>(c);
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
    // Tested after the object's own components, so a handler on the canvas object itself is still
    // found.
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
    // Liveness is tested right before each call, so a handler that an earlier one disabled or
    // destroyed is skipped, and one that it enabled is still told.
    if (Component* c = h.get(); live(c)) f(*dynamic_cast<Handler*>(c));
  }
}

// The first rectangle of an object not destroyed, and whether the object fits the safe area.
std::pair<RectTransform*, bool> rectOf(SceneObject& object) {
  RectTransform* rect = nullptr;
  bool fitsSafeArea = false;
  for (const auto& c : object.components()) {
    if (c->isDestroyed()) continue;
    if (auto* r = kind<RectTransform>(c.get()); r && !rect) rect = r;
    // A disabled SafeArea has no effect, while a disabled rectangle still counts as the object's
    // rectangle.
    fitsSafeArea = fitsSafeArea || (live(c.get()) && kind<SafeArea>(c.get()));
  }
  return {rect, fitsSafeArea};
}

// An object is reachable when no enclosing canvas group makes it ignore the pointer.
bool reachable(SceneObject* o) {
  // A null object or one without a RectTransform counts as unreachable, so callers can pass the
  // result of nearestWith directly.
  const RectTransform* rect = o ? o->getComponent<RectTransform>() : nullptr;
  return rect && rect->groupInteractable();
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime)
    : runtime_(runtime),
      interfaceLive_{&runtime.liveVersionCounterOf<RectTransform>(),
                     &runtime.liveVersionCounterOf<Canvas>(),
                     &runtime.liveVersionCounterOf<CanvasGroup>(),
                     &runtime.liveVersionCounterOf<Selectable>(),
                     &runtime.liveVersionCounterOf<SafeArea>(),
                     &runtime.liveVersionCounterOf<ScrollView>()},
      hoverLive_{&runtime.liveVersionCounterOf<Graphic>(),
                 &runtime.liveVersionCounterOf<PointerHandler>()} {
  // Looked up, not captured: the router may outlive this subsystem.
  if (auto* router = runtime_.subsystem<PointerRouter>()) {
    router->interfaceTakes = [rt = &runtime](Vec2 pixel) {
      UiSystem* ui = rt->subsystem<UiSystem>();
      if (!ui) return false;
      // The router may ask before this frame's layout has run, and the hit test reads stored
      // rectangles only.
      ui->layoutIfStale();
      return ui->hitTest(pixel) != nullptr;
    };
  }
}

UiSystem::~UiSystem() = default;

render::Rect UiSystem::safeArea() const {
  const Screen& s = runtime_.screen();
  const render::Rect full{0, 0, float(s.width), float(s.height)};
  // A safe area reaching past the screen is cut to it; without one the whole screen counts.
  return safeArea_ ? intersect(*safeArea_, full) : full;
}

void UiSystem::layoutIfStale() {
  const auto frame = static_cast<std::uint64_t>(runtime_.time().frameCount);
  // Further calls in the same frame return here unless stale_ was set again, as draw does.
  if (!stale_ && laidOutFrame_ == frame) return;
  laidOutFrame_ = frame;
  stale_ = false;
  // everythingChanged must run before changeIn: it refreshes the controls, and the anchors they
  // write are among the changes that changeIn looks for.
  if (layoutCount_ == 0 || everythingChanged()) {
    layout();
    return;
  }
  changes_.clear();
  subtrees_.resize(canvases_.size());
  // All canvases are examined before one is laid out, because a single Everything replaces the
  // partial work on the others. changes_ and subtrees_ run parallel to canvases_.
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    subtrees_[i].clear();
    changes_.push_back(changeIn(canvases_[i], subtrees_[i]));
    if (changes_.back() == Change::Everything) {
      layout();
      return;
    }
  }
  bool laidOut = false;
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    CanvasLayout& laid = canvases_[i];
    if (changes_[i] == Change::Canvas) {
      layoutCanvas(laid);
      laidOut = true;
    } else if (changes_[i] == Change::Subtrees) {
      // Later subtrees_ first: laying one out leaves the indices before it as they were.
      for (auto at = subtrees_[i].rbegin(); at != subtrees_[i].rend(); ++at) {
        // False means the whole canvas has been laid out instead, so the remaining indices no
        // longer apply.
        if (!layoutSubtree(laid, *at)) break;
      }
      multiplyAlphas(laid);  // a group outside them may have faded as well
      laidOut = true;
    } else if (changes_[i] == Change::Alpha) {
      multiplyAlphas(laid);
    }
  }
  if (laidOut) laidOutLiveVersion_ = interfaceLiveVersion();  // as after a full layout
}

template <std::size_t N>
std::uint64_t UiSystem::sum(const LiveCounts<N>& counts) {
  // Each count only grows, so the sum changes whenever one of them does.
  std::uint64_t total = 0;
  for (const std::uint64_t* count : counts)
    total += *count;
  return total;
}

std::uint64_t UiSystem::interfaceLiveVersion() const {
  return sum(interfaceLive_);
}

bool UiSystem::everythingChanged() {
  for (const CanvasLayout& laid : canvases_) {
    for (const Ref<Selectable>& control : laid.controls) {
      if (Selectable* c = control.get(); live(c)) c->refresh();
    }
  }
  const Screen& screen = runtime_.screen();
  // These inputs affect all canvases or the set of them, so a difference in one leads to a full
  // layout.
  return interfaceLiveVersion() != laidOutLiveVersion_ || screen.width != laidOutWidth_ ||
         screen.height != laidOutHeight_ || safeArea() != laidOutSafeArea_;
}

// Finds the smallest layout that brings one canvas up to date. Everything outranks Canvas, Canvas
// outranks Subtrees, and Subtrees outranks Alpha, whose work the caller does after the subtrees
// anyway. For Subtrees, the list receives ascending element indices, none inside another's
// subtree.
UiSystem::Change UiSystem::changeIn(const CanvasLayout& laid, std::vector<std::size_t>& subtrees) {
  Canvas* canvas = laid.canvas.get();
  // canvases_ is sorted by this order, so a new value needs the full layout that sorts again.
  if (!canvas || canvas->sortingOrder != laid.sortingOrder) return Change::Everything;
  const Screen& screen = runtime_.screen();
  Change change = Change::None;
  if (canvas->scaleFactorFor(screen.width, screen.height) != canvas->scaleFactor_)
    change = Change::Canvas;
  for (const GroupInputs& g : laid.groups) {
    const CanvasGroup* group = g.group.get();
    if (!group) return Change::Everything;
    // The two flags are handed down by layoutTree and need the canvas laid out again; a changed
    // alpha alone can be multiplied through the existing elements.
    if (group->interactable != g.interactable || group->blocksPointer != g.blocksPointer)
      change = Change::Canvas;
    else if (group->alpha != g.alpha && change == Change::None)
      change = Change::Alpha;
  }
  // Only the rectangles that told the canvas of a write can differ from their last layout.
  bool everything = false;
  for (const Ref<RectTransform>& told : canvas->changedRects_) {
    RectTransform* rect = told.get();
    if (!rect) {
      everything = true;  // destroyed since
      continue;
    }
    rect->queued_ = false;
    const auto i = std::size_t(rect->laidOutIndex_);
    // The stored index is trusted only if that element still holds this very rectangle: it may be
    // negative, past the end, or now belong to another one.
    if (rect->laidOutIndex_ < 0 || i >= laid.elements.size() ||
        laid.elements[i].rect.id() != rect->instanceId())
      continue;  // no longer under this canvas: its new parent's change has told
    const RectTransform::LayoutInputs now = rect->layoutInputs();
    // A write that left the layout inputs as they were, such as a slider setting the same anchors
    // again, costs no layout.
    if (now == rect->laidOutFrom_) continue;
    // A child more or less, or the root moved: the trees (and which canvases are roots) may have
    // changed shape.
    if (now.children != rect->laidOutFrom_.children || laid.elements[i].parent < 0)
      everything = true;
    changedElements_.push_back(i);
  }
  canvas->changedRects_.clear();
  // Acted on only after the loop, so that the remaining rectangles in the list have queued_
  // cleared before the list is emptied; one left queued would be in no list.
  if (everything) {
    changedElements_.clear();
    return Change::Everything;
  }
  std::sort(changedElements_.begin(), changedElements_.end());
  // A subtree occupies the indices from its element up to `end`, so after sorting, comparing with
  // the last one kept finds nesting. If 3, 5 and 9 changed and element 3 ends at 7, then 5 is
  // dropped as part of 3, and 9 is kept.
  for (const std::size_t i : changedElements_) {
    if (subtrees.empty() || i >= std::size_t(laid.elements[subtrees.back()].end))
      subtrees.push_back(i);
  }
  changedElements_.clear();
  if (change == Change::Canvas || subtrees.empty()) return change;
  return Change::Subtrees;
}

void UiSystem::layout() {
  laidOutFrame_ = static_cast<std::uint64_t>(runtime_.time().frameCount);
  stale_ = false;
  const Screen& screen = runtime_.screen();
  // The screen and safe area are recorded here for everythingChanged to compare with.
  laidOutWidth_ = screen.width;
  laidOutHeight_ = screen.height;
  laidOutSafeArea_ = safeArea();
  std::vector<Canvas*> roots;
  for (Canvas* canvas : runtime_.findAll<Canvas>()) {
    // A canvas inside another canvas's tree is laid out as part of it.
    const Transform* parent = canvas->transform().parent();
    if (!parent || !parent->sceneObject().getComponentInParent<Canvas>()) roots.push_back(canvas);
  }
  // Stable, so canvases of equal sortingOrder keep the order findAll gave them. Later ones are
  // drawn later and hit first.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  canvases_.clear();
  for (Canvas* canvas : roots) {
    canvases_.push_back({canvas, canvas->sortingOrder, {}, {}, {}});
    layoutCanvas(canvases_.back());
  }
  // Last: the controls' refreshes during the layout may have changed what is live.
  laidOutLiveVersion_ = interfaceLiveVersion();
}

void UiSystem::layoutCanvas(CanvasLayout& laid) {
  // The count also tells hover that rectangles may have moved under a resting pointer.
  ++layoutCount_;
  laid.elements.clear();
  laid.groups.clear();
  laid.controls.clear();
  viewports_.clear();
  // Taken from all scroll views, not only those under this canvas, and kept as ids. layoutTree
  // starts a clip at a rectangle whose id is listed.
  for (ScrollView* s : runtime_.findAll<ScrollView>()) {
    if (RectTransform* v = s->viewRect()) viewports_.push_back(v->instanceId());
  }
  Canvas& canvas = *laid.canvas;
  const Screen& screen = runtime_.screen();
  const float scale = canvas.scaleFactorFor(screen.width, screen.height);
  canvas.scaleFactor_ = scale;  // also without a rectangle, or the scale would differ every frame
  RectTransform* root = canvas.getComponent<RectTransform>();
  // Without a rectangle the canvas keeps its entry with empty lists, so nothing of it is drawn or
  // hit. The flag keeps the warning from repeating at each layout.
  if (!root) {
    if (!canvas.warnedNoRect_) {
      spdlog::warn("canvas on '{}' has no engine.ui.RectTransform; nothing under it is shown",
                   canvas.sceneObject().name());
    }
    canvas.warnedNoRect_ = true;
    return;
  }
  if (canvas.isWorldSpace()) {
    // Its own size about its pivot, in the units of its object's plane.
    const Vec2 size = root->sizeDelta(), pivot = root->pivot();
    // A size of 200 x 100 with pivot (0.5, 0) gives the rectangle {-100, 0, 200, 100}.
    root->layoutAsRoot({-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}, {});
  } else {
    // The root rectangle is centred on the origin in canvas units, and the transform scales it and
    // moves it to the screen's centre. At 1920 x 1080 and scale 2 it is {-480, -270, 960, 540};
    // its left edge lands on -480 * 2 + 960 = 0.
    const float w = screen.width / scale, h = screen.height / scale;
    render::Transform2D toScreen{scale, 0, 0, scale, screen.width / 2.f, screen.height / 2.f};
    root->layoutAsRoot({-w / 2, -h / 2, w, h}, toScreen);
  }
  layoutTree(*root, laid, -1, 1, true, true, std::nullopt);
}

// Lays out one element and its descendants again in place, keeping the rest of the lists. Returns
// false when it had to lay out the whole canvas instead. The element must have a parent; changeIn
// answers Everything for a changed root.
bool UiSystem::layoutSubtree(CanvasLayout& laid, std::size_t index) {
  // A copy, because the list it comes from is cut and refilled below.
  const Element e = laid.elements[index];
  RectTransform* rect = e.rect.get();
  const RectTransform* parent = laid.elements[std::size_t(e.parent)].rect.get();
  if (!rect || !parent) {
    layoutCanvas(laid);  // a later subtree's controls destroyed it
    return false;
  }
  const bool last = std::size_t(e.end) == laid.elements.size();
  // The lists are filled in the same depth-first order, so the first group and control of the
  // element after the subtree mark where the subtree's own end.
  const std::size_t groupsEnd =
      last ? laid.groups.size() : std::size_t(laid.elements[std::size_t(e.end)].firstGroup);
  const std::size_t controlsEnd =
      last ? laid.controls.size() : std::size_t(laid.elements[std::size_t(e.end)].firstControl);
  // The subtree is laid out again at the ends of the lists; what followed it is set aside and
  // put back after.
  auto setAside = [](auto& list, std::size_t from, std::size_t to) {
    // Drops the range from..to and returns what came after it. With 10 elements and a subtree at
    // 3..5, elements 6..9 are moved out and the list is cut to 3, ready for the subtree to be
    // appended.
    std::remove_reference_t<decltype(list)> after(std::make_move_iterator(list.begin() + to),
                                                  std::make_move_iterator(list.end()));
    list.resize(from);
    return after;
  };
  auto elementsAfter = setAside(laid.elements, index, std::size_t(e.end));
  auto groupsAfter = setAside(laid.groups, std::size_t(e.firstGroup), groupsEnd);
  auto controlsAfter = setAside(laid.controls, std::size_t(e.firstControl), controlsEnd);
  ++layoutCount_;
  place(*rect, *parent, rectOf(rect->sceneObject()).second);
  // The parent is not laid out again; the group state and clip it stored last time, which include
  // its own groups and viewport, are handed down instead.
  layoutTree(*rect, laid, e.parent, parent->groupAlpha_, parent->groupInteractable_,
             parent->groupBlocks_, parent->clipped_ ? std::optional(parent->clip_) : std::nullopt);
  // The elements set aside, and the ancestors' `end`, refer to others by absolute index. They stay
  // right only if the subtree fills exactly as many places as before in all three lists.
  if (laid.elements.size() != std::size_t(e.end) || laid.groups.size() != groupsEnd ||
      laid.controls.size() != controlsEnd) {
    layoutCanvas(laid);  // a control's refresh changed what the subtree holds
    return false;
  }
  std::move(elementsAfter.begin(), elementsAfter.end(), std::back_inserter(laid.elements));
  std::move(groupsAfter.begin(), groupsAfter.end(), std::back_inserter(laid.groups));
  std::move(controlsAfter.begin(), controlsAfter.end(), std::back_inserter(laid.controls));
  return true;
}

// Appends one rectangle, which the caller has already placed, and then its descendants, depth
// first. Alpha, flags and clip are passed by value, so what an object adds reaches its descendants
// but not its siblings.
void UiSystem::layoutTree(RectTransform& rect, CanvasLayout& laid, int parent, float alpha,
                          bool interactable, bool blocks, std::optional<render::Rect> clip) {
  SceneObject& object = rect.sceneObject();
  std::vector<Selectable*> controls;
  const int firstGroup = int(laid.groups.size());
  for (const auto& c : object.components()) {
    if (!live(c.get())) continue;
    if (auto* group = kind<CanvasGroup>(c.get())) {
      laid.groups.push_back({group, group->alpha, group->interactable, group->blocksPointer});
      // An object's own groups apply to it as well as to its descendants. A group of alpha 0.5
      // inside another of 0.5 leaves 0.25, and one false flag holds for all below it.
      alpha *= group->alpha;
      interactable = interactable && group->interactable;
      blocks = blocks && group->blocksPointer;
    } else if (auto* control = kind<Selectable>(c.get())) {
      controls.push_back(control);
    }
  }
  // Nested viewports narrow the clip to their common part. The clip holds for the viewport's own
  // graphics too.
  if (std::find(viewports_.begin(), viewports_.end(), rect.instanceId()) != viewports_.end())
    clip = clip ? intersect(*clip, rect.screenRect()) : rect.screenRect();
  // Taken after place has written any safe area anchors, so those writes do not count as a change
  // in the next changeIn.
  rect.laidOutFrom_ = rect.layoutInputs();
  if (rect.canvas_.id() != laid.canvas.id()) {
    rect.canvas_ = laid.canvas;
    rect.queued_ = false;  // listed on the canvas it was under, if at all: tell this one
  }
  object.transform().setObserver(&rect);
  rect.groupAlpha_ = alpha;
  rect.groupInteractable_ = interactable;
  rect.groupBlocks_ = blocks;
  rect.clipped_ = clip.has_value();
  rect.clip_ = clip.value_or(render::Rect{});
  ++elementsLaidOut_;
  // Kept as an index, since the recursion below appends to the list and may move its elements.
  const std::size_t index = laid.elements.size();
  rect.laidOutIndex_ = int(index);
  laid.elements.push_back({&rect, parent, 0, firstGroup, int(laid.groups.size()) - firstGroup,
                           int(laid.controls.size())});

  // Controls place their parts (fills, handles, check marks) before the children are laid out.
  for (Selectable* control : controls) {
    control->refresh();
    laid.controls.emplace_back(control);
  }

  for (Transform* t : object.transform().children()) {
    SceneObject& child = t->sceneObject();
    if (!child.activeSelf()) continue;  // its parent, this object, is active
    const auto [childRect, fitsSafeArea] = rectOf(child);
    // A child without a rectangle is left out together with everything below it.
    if (!childRect) continue;
    place(*childRect, rect, fitsSafeArea);
    layoutTree(*childRect, laid, int(index), alpha, interactable, blocks, clip);
  }
  // One past the last descendant: a leaf at index 4 gets 5. It can only be known once the children
  // have been appended.
  laid.elements[index].end = int(laid.elements.size());
}

void UiSystem::place(RectTransform& child, const RectTransform& parent, bool fitsSafeArea) {
  if (fitsSafeArea) {
    const Screen& s = runtime_.screen();
    const render::Rect area = safeArea();
    // The safe area becomes anchors as fractions of the screen: on 1000 x 2000, an area of {0,
    // 100, 1000, 1800} gives (0, 0.05) and (1, 0.95). Zero position and size delta leave no offset
    // from those anchors. Without a screen size there is nothing to divide by, and the rectangle
    // keeps its own anchors.
    if (s.width > 0 && s.height > 0) {
      child.setAnchorMin({area.x / s.width, area.y / s.height});
      child.setAnchorMax({area.right() / s.width, area.top() / s.height});
      child.setAnchoredPosition({});
      child.setSizeDelta({});
    }
  }
  child.layoutIn(parent.rect(), parent.toScreen());
}

// Works out the inherited alphas again without touching the rectangles. One pass is enough, as a
// parent's product is ready before its children need it.
void UiSystem::multiplyAlphas(CanvasLayout& laid) {
  // Parents come before their children.
  std::vector<float> alphas(laid.elements.size());
  for (std::size_t i = 0; i < laid.elements.size(); ++i) {
    const Element& e = laid.elements[i];
    float alpha = e.parent < 0 ? 1 : alphas[std::size_t(e.parent)];
    for (int g = e.firstGroup; g < e.firstGroup + e.groupCount; ++g) {
      GroupInputs& inputs = laid.groups[std::size_t(g)];
      // The value is stored as well, so the next changeIn does not report the same fade again. A
      // destroyed group keeps its last alpha here.
      if (const CanvasGroup* group = inputs.group.get()) inputs.alpha = group->alpha;
      alpha *= inputs.alpha;
    }
    alphas[i] = alpha;
    if (RectTransform* rect = e.rect.get()) rect->groupAlpha_ = alpha;
  }
}

// Walks canvases and elements in the reverse of the drawing order, so what was drawn last is found
// first, and children come before their parents. World space canvases take no part. It does no
// layout itself, so callers see the rectangles of the last one.
Graphic* UiSystem::hitTest(Vec2 pixel) const {
  for (auto laid = canvases_.rbegin(); laid != canvases_.rend(); ++laid) {
    if (const Canvas* canvas = laid->canvas.get(); canvas && canvas->isWorldSpace()) continue;
    for (auto it = laid->elements.rbegin(); it != laid->elements.rend(); ++it) {
      const RectTransform* rect = it->rect.get();
      // An element whose groups do not block the pointer is passed over, and the search goes on to
      // what lies behind it.
      if (!rect || !rect->groupBlocksPointer()) continue;
      if (const render::Rect* clip = rect->clipRect(); clip && !clip->contains(pixel)) continue;
      if (!rect->containsScreenPoint(pixel)) continue;
      for (const auto& c : rect->sceneObject().components()) {
        if (!live(c.get())) continue;
        if (auto* g = kind<Graphic>(c.get()); g && g->pointerTarget) return g;
      }
    }
  }
  return nullptr;
}

std::optional<render::Rect> UiSystem::screenRectOf(std::string_view objectName) {
  layoutIfStale();
  for (const CanvasLayout& laid : canvases_) {
    for (const Element& e : laid.elements) {
      // When several objects share the name, the first in drawing order is returned.
      if (e.rect && e.rect->sceneObject().name() == objectName) return e.rect->screenRect();
    }
  }
  return std::nullopt;
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const CanvasLayout& laid : canvases_) {
    if (laid.canvas) out.push_back(laid.canvas.get());
  }
  return out;
}

InputField* UiSystem::focusedField() const {
  InputField* f = focused_.get();
  return live(f) ? f : nullptr;
}

void UiSystem::setFocusedField(InputField* field) {
  InputField* previous = focusedField();
  // The new field is stored first, so the previous one is deactivated with the focus already moved
  // on.
  focused_ = field;
  if (previous && previous != field) previous->DeactivateInputField();
}

// The third member is the movement since the previous event, so call this once per pointer step
// and share the result: from (10, 10) to (13, 14) gives (3, 4), and a second call at the same
// place gives zero.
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
  // Not an else: a press and a release that arrive in one frame both get handled, so a quick tap
  // still clicks. Typing comes last and goes to the field that has the focus after them.
  if (p.wentUp && pressing_) release(p.position);
  if (InputField* field = focusedField()) field->receiveTyping(input);
}

void UiSystem::hover(Vec2 pixel) {
  // The hit test reads the layout, the pointer targets' liveness and the handlers' liveness.
  const std::uint64_t live = sum(hoverLive_);
  // The test is repeated only if the pointer moved, something was laid out, or the live graphics
  // or handlers changed; otherwise a resting pointer costs a comparison.
  if (hoverTested_ && pixel == hoverTested_->pixel && layoutCount_ == hoverTested_->layoutCount &&
      live == hoverTested_->liveVersion)
    return;
  hoverTested_ = HoverTest{pixel, layoutCount_, live};
  Graphic* g = hitTest(pixel);
  SceneObject* now = g ? nearestWith<PointerHandler>(g->sceneObject()) : nullptr;
  // Moving between graphics that share the same nearest handler object sends neither an exit nor
  // an enter.
  if (now == hovered_.get()) return;
  // Built by hand because event() would advance lastPosition_, and the move that follows in the
  // same frame would then lose its delta.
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
  // Both positions start here, so the press itself reports no movement.
  pressPosition_ = lastPosition_ = pixel;
  Graphic* g = hitTest(pixel);
  SceneObject* handler = g ? nearestWith<PointerHandler>(g->sceneObject()) : nullptr;
  // Also covers a press on nothing, where the handler is null and the field loses its focus.
  if (InputField* field = focusedField(); field && &field->sceneObject() != handler)
    field->DeactivateInputField();
  if (!g) return;
  pressing_ = true;
  // Reachability is asked of the nearest handler only. If a group makes that one ignore the
  // pointer, the press is not passed on to a handler further up.
  if (reachable(handler)) pressed_ = handler;
  // Looked up separately, as the object that drags may be an ancestor of the one pressed.
  if (SceneObject* d = nearestWith<DragHandler>(g->sceneObject()); reachable(d)) dragged_ = d;
  const PointerEvent e = event(pixel);
  send<PointerHandler>(pressed_, [&](PointerHandler& h) { h.pointerPressed(e); });
  send<DragHandler>(dragged_, [&](DragHandler& d) { d.initializePotentialDrag(e); });
}

void UiSystem::move(Vec2 pixel) {
  if (!dragging_) {
    // The distance is taken from where the press began, so slow movement adds up. lastPosition_
    // stays there until the threshold is reached, and the first drag event therefore carries the
    // whole way from the press.
    if (!dragged_ || (pixel - pressPosition_).length() < kDragThreshold) return;
    dragging_ = true;
    // One event serves the release, beginDrag and the first drag, so they agree on position and
    // delta.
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

// The order of notices is endDrag, pointerReleased, then pointerClicked. After a drag on the
// pressed object itself a click can still follow.
void UiSystem::release(Vec2 pixel) {
  const PointerEvent e = event(pixel);
  if (dragging_) send<DragHandler>(dragged_, [&](DragHandler& d) { d.endDrag(e); });
  if (pressed_) {
    send<PointerHandler>(pressed_, [&](PointerHandler& h) { h.pointerReleased(e); });
    Graphic* g = hitTest(pixel);
    SceneObject* under = g ? nearestWith<PointerHandler>(g->sceneObject()) : nullptr;
    // A click needs the pointer to end over the same handler object that was pressed; released
    // elsewhere, the press ends without one.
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
    // The old handles are dropped without being destroyed, because the new painter did not create
    // them.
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
  for (const CanvasLayout& laid : canvases_) {
    const Canvas* canvas = laid.canvas.get();
    if (!canvas || canvas->isWorldSpace()) continue;
    for (const Element& e : laid.elements) {
      // The elements' order paints parents before children and earlier siblings before later ones.
      if (e.rect) drawElement(painter, *e.rect);
    }
  }
}

// Draws the one world space canvas it is given, with the same element order as draw. A canvas that
// is not a root has no entry of its own here and so draws nothing.
void UiSystem::drawWorldCanvas(const Canvas& canvas, render::InterfacePainter& painter) {
  if (!canvas.isWorldSpace()) return;
  layoutIfStale();
  for (const CanvasLayout& laid : canvases_) {
    if (laid.canvas.get() != &canvas) continue;
    for (const Element& e : laid.elements) {
      if (e.rect) drawElement(painter, *e.rect);
    }
  }
}

void UiSystem::drawElement(render::InterfacePainter& painter, RectTransform& rect) {
  // Written as a negation so that a NaN alpha is skipped along with zero.
  if (!(rect.groupAlpha() > 0)) return;
  const render::Rect* clip = rect.clipRect();
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;
  bool any = false;
  for (const auto& c : rect.sceneObject().components()) {
    if (!live(c.get())) continue;
    auto* g = kind<Graphic>(c.get());
    if (!g || !g->shown()) continue;
    // The painter's state is pushed only when the first shown graphic turns up, so elements with
    // nothing to draw cost no pushes. The pops below mirror it in reverse order, under the same
    // conditions.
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
  // The entry is made before loading, so a picture that cannot be read keeps its empty handle: it
  // is neither tried nor warned about again until the painter changes.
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
  // Four bytes a pixel: 64 x 32 needs 8192. Negative sizes count as zero, which would otherwise
  // become huge as size_t, and pixel data of another length yields an empty handle.
  const std::size_t bytes =
      std::size_t(std::max(texture.width(), 0)) * std::size_t(std::max(texture.height(), 0)) * 4;
  if (bytes == 0 || texture.pixels().size() != bytes) return {};
  Uploaded& u = uploads_[texture.instanceId()];
  // Uploaded on first use and again when the texture's version differs from the one uploaded. The
  // old handle is destroyed first, as the entry holds only one.
  if (!u.handle || u.version != texture.version()) {
    if (u.handle) textureOwner_->destroyTexture(u.handle);
    u.handle = textureOwner_->createTexture(texture.width(), texture.height(), texture.pixels(),
                                            {.linearFilter = true, .repeat = false});
    u.version = texture.version();
  }
  return u.handle;
}

}  // namespace engine::ui
