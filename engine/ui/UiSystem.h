// The interface subsystem: lays out every canvas from the runtime's screen, routes the
// primary pointer to the controls with the first refusal of every press (PointerRouter asks it
// through `interfaceTakes` before casting into the board), and draws the canvases through a
// painter (the platform's renderer) when one is given. Headless runs lay out and route exactly as
// windowed ones; they just never call draw.
//
// Layout is redone only when something it reads changed since the last one, and only where:
// - everything, when the screen or its safe area changed, an interface component went live or
//   dormant (an element activated, a control or group enabled: interfaceLiveVersion), a canvas's
//   order changed, or an element gained or lost a child (the trees may have changed shape);
// - one canvas, when its groups' pointer flags or its scale changed: the others keep their layout;
// - the subtree of a rectangle whose fields or pose changed: the rest keeps its layout;
// - nothing, when only group alphas changed (a fade): the canvas's alphas are multiplied again.
// A rectangle tells its canvas of every write to what it is placed from (RectTransform), so a
// frame compares only those told, not every element. Objects and components outside the
// interface never cause a layout. The hover's hit test is skipped while the pointer, the layout
// and the liveness of graphics and pointer handlers are as at the last one. Controls refresh their
// parts from their values every frame first, so a slider's new value shows as a moved fill.
//
// Order: canvases by sortingOrder (ties in the order they came alive), and inside a canvas the
// hierarchy depth first, later siblings over earlier ones. The pointer hits the top-most graphic
// with pointerTarget set, whose element is not under a non-blocking canvas group and not clipped
// away by a scroll view's viewport. World-space canvases are laid out alike in their own units,
// drawn with the scene (drawWorldCanvas) and never hit.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/render/InterfacePainter.h"
#include "engine/ui/PointerHandlers.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class InputField;
class RectTransform;
class Selectable;

class UiSystem : public Subsystem {
 public:
  // Pixels a press must move before it becomes a drag.
  static constexpr float kDragThreshold = 10;

  // Install after the PointerRouter: it hooks the interface's first refusal into it.
  explicit UiSystem(Runtime& runtime);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Recomputes every rectangle, group and clip from the screen; runs before pointer routing and
  // before drawing when its inputs changed, and may be called by tests after changing fields.
  void layout();
  // How many times a canvas or a subtree was laid out, and how many rectangles were placed in
  // all (for tests and benchmarks).
  std::uint64_t layoutCount() const { return layoutCount_; }
  std::uint64_t elementsLaidOut() const { return elementsLaidOut_; }
  void routePointer() override;
  // The end of every frame: what the frame's updates changed is laid out when next needed (the
  // next routing, drawing, or a control's rectangle asked for between frames), not here: a
  // headless frame lays out once.
  void draw() override { stale_ = true; }
  // Draws the screen-space canvases.
  void draw(render::InterfacePainter& painter);
  // Draws one world-space canvas's elements in its own units (the painter maps them into the
  // canvas's plane); pictures come from the painter last given to draw().
  void drawWorldCanvas(const Canvas& canvas, render::InterfacePainter& painter);

  // Root canvases in drawing order, as of the last layout.
  std::vector<Canvas*> canvases() const;
  // The top-most pointer target at a pixel, or null, as of the last layout.
  Graphic* hitTest(Vec2 pixel) const;
  // The window-pixel bounds of the first active object of that name that has a rectangle (for a
  // scripted player and tests to press a control); empty when there is none.
  std::optional<render::Rect> screenRectOf(std::string_view objectName);

  // The part of the screen free of notches, in window pixels; the whole screen unless set (a
  // phone platform sets it).
  render::Rect safeArea() const;
  void setSafeArea(std::optional<render::Rect> area) { safeArea_ = area; }

  InputField* focusedField() const;
  void setFocusedField(InputField* field);

  // Texture handles of the painter being drawn with: pictures by content path (empty when
  // unreadable, logged once) and Texture objects (uploaded again when changed).
  render::TextureHandle textureAt(const std::string& contentPath);
  render::TextureHandle textureOf(const Texture& texture);

 private:
  // What the last layout of one root canvas read besides each rectangle's own inputs
  // (RectTransform::laidOutFrom_), and what it laid out.
  struct GroupInputs {
    Ref<CanvasGroup> group;
    float alpha;
    bool interactable, blocksPointer;
  };
  struct Element {
    Ref<RectTransform> rect;
    int parent;                  // index in elements, -1 at the canvas root
    int end;                     // one past its subtree in elements
    int firstGroup, groupCount;  // its own groups, in groups
    int firstControl;            // in controls, where its own and its subtree's begin
  };
  struct CanvasLayout {
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    std::vector<Element> elements;  // drawing order
    std::vector<GroupInputs> groups;
    std::vector<Ref<Selectable>> controls;
  };
  // What a canvas needs since its last layout, least to most.
  enum class Change { None, Alpha, Subtrees, Canvas, Everything };

  void layoutCanvas(CanvasLayout& laid);
  // False when it had to lay out the whole canvas instead (its subtree changed shape).
  bool layoutSubtree(CanvasLayout& laid, std::size_t index);
  void layoutTree(RectTransform& rect, CanvasLayout& laid, int parent, float alpha,
                  bool interactable, bool blocks, std::optional<render::Rect> clip);
  void place(RectTransform& child, const RectTransform& parent, bool fitsSafeArea);
  void multiplyAlphas(CanvasLayout& laid);
  void drawElement(render::InterfacePainter& painter, RectTransform& rect);
  void layoutIfStale();
  bool everythingChanged();
  // `subtrees` receives the elements whose subtrees need a layout (none inside another). Takes
  // the canvas's list of changed rectangles.
  Change changeIn(const CanvasLayout& laid, std::vector<std::size_t>& subtrees);
  // Changes whenever a component that layout reads the liveness of goes live or dormant.
  std::uint64_t interfaceLiveVersion() const;
  // The runtime's live-version counts of some classes (Runtime::liveVersionCounterOf).
  template <std::size_t N>
  using LiveCounts = std::array<const std::uint64_t*, N>;
  template <std::size_t N>
  static std::uint64_t sum(const LiveCounts<N>& counts);
  void press(Vec2 pixel);
  void move(Vec2 pixel);
  void release(Vec2 pixel);
  void hover(Vec2 pixel);
  PointerEvent event(Vec2 pixel);

  Runtime& runtime_;
  // What layout reads the liveness of, and what the hover's hit test does.
  LiveCounts<6> interfaceLive_;
  LiveCounts<2> hoverLive_;
  std::optional<render::Rect> safeArea_;
  std::vector<CanvasLayout> canvases_;  // root canvases in drawing order
  // Per frame, by canvas: what changed, and the subtrees to lay out again (kept, so that a frame
  // allocates nothing).
  std::vector<Change> changes_;
  std::vector<std::vector<std::size_t>> subtrees_;
  std::vector<std::size_t> changedElements_;
  std::uint64_t laidOutFrame_ = ~0ull;
  bool stale_ = true;  // the frame ended after the last layout
  std::uint64_t layoutCount_ = 0;
  std::uint64_t elementsLaidOut_ = 0;

  // What the last full layout read.
  std::uint64_t laidOutLiveVersion_ = 0;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  render::Rect laidOutSafeArea_{};

  // The press being routed: the objects whose handlers take it (see PointerHandlers.h).
  Ref<SceneObject> pressed_;
  Ref<SceneObject> dragged_;
  Ref<SceneObject> hovered_;
  // What the last hover's hit test read: the same again gives the same answer.
  struct HoverTest {
    Vec2 pixel;
    std::uint64_t layoutCount, liveVersion;
  };
  std::optional<HoverTest> hoverTested_;
  Ref<InputField> focused_;
  Vec2 pressPosition_{};
  Vec2 lastPosition_{};
  bool pressing_ = false;
  bool dragging_ = false;
  std::vector<InstanceId> viewports_;  // rectangles that clip what lies under them

  render::InterfacePainter* textureOwner_ = nullptr;
  std::unordered_map<std::string, render::TextureHandle> pictures_;
  struct Uploaded {
    render::TextureHandle handle;
    std::uint32_t version;
  };
  std::unordered_map<InstanceId, Uploaded> uploads_;
};

}  // namespace engine::ui
