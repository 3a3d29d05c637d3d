/*
 * Runs Dear ImGui on a window's existing OpenGL context and draws development text and frame
 * figures with it. SDL events reach ImGui through an observer set on the window. frameOpen_ ties
 * the calls together: newFrame() sets it, the drawing methods do nothing without it, and render()
 * clears it as it submits the draw data.
 */
#include "engine/platform/DebugOverlay.h"

#include "engine/platform/WindowImpl.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cfloat>
#include <imgui.h>
#include <spdlog/spdlog.h>

namespace engine::render {

DebugOverlay::DebugOverlay(Window& window) : window_(window) {}

// Starts the context, then SDL2, then OpenGL3; each failure path undoes only the steps that had
// succeeded, in reverse.
Result<std::unique_ptr<DebugOverlay>> DebugOverlay::create(Window& window) {
  auto fail = [&](const char* message) {
    spdlog::error("overlay: {}", message);
    return Result<std::unique_ptr<DebugOverlay>>::failure(message);
  };
  if (ImGui::GetCurrentContext()) return fail("an ImGui overlay already exists");
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in the working folder
  ImGui::StyleColorsDark();
  Window::Impl& w = window.impl();
  if (!ImGui_ImplSDL2_InitForOpenGL(w.window, w.context)) {
    ImGui::DestroyContext();
    return fail("the ImGui SDL2 back end did not start");
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return fail("the ImGui OpenGL3 back end did not start");
  }
  // Captures nothing: events go to ImGui's global context, so the observer must be cleared before
  // that context is destroyed.
  w.eventObserver = [](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); };
  return std::unique_ptr<DebugOverlay>(new DebugOverlay(window));
}

DebugOverlay::~DebugOverlay() {
  if (frameOpen_) ImGui::EndFrame();
  // Detached before the back ends shut down, so no later event reaches them. The window must still
  // exist here.
  window_.impl().eventObserver = nullptr;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void DebugOverlay::newFrame() {
  if (frameOpen_) ImGui::EndFrame();  // a frame that was never rendered
  // The back ends go first: SDL2 fills in the display size and time step that ImGui::NewFrame()
  // reads.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  frameOpen_ = true;
}

void DebugOverlay::render() {
  if (!frameOpen_) return;
  frameOpen_ = false;
  // Also ends the ImGui frame, so EndFrame() is needed only for frames that are dropped.
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool DebugOverlay::wantsPointer() const {
  return ImGui::GetIO().WantCaptureMouse;
}
bool DebugOverlay::wantsKeyboard() const {
  return ImGui::GetIO().WantCaptureKeyboard;
}

void DebugOverlay::text(std::string_view text, Vec2 topLeft, float fontSize, Color color) {
  if (!frameOpen_) return;
  const ImU32 c = ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  // A backing of the opposite brightness keeps the text readable over whatever the frame shows.
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  // Pure blue has luminance 0.0722 and gets the white backing; pure green, at 0.7152, gets the
  // black one.
  const ImU32 backing = luminance < 0.5f ? IM_COL32(255, 255, 255, 190) : IM_COL32(0, 0, 0, 150);
  // The end pointer is passed because a string_view need not be null-terminated.
  const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(fontSize, FLT_MAX, 0.f, text.data(),
                                                      text.data() + text.size());
  // At font size 20 the pad is 4: the box is 8 wider than the text, which starts 4 in.
  const float pad = fontSize * 0.2f;
  draw->AddRectFilled(ImVec2(topLeft.x, topLeft.y),
                      ImVec2(topLeft.x + size.x + 2 * pad, topLeft.y + size.y), backing, pad);
  draw->AddText(nullptr, fontSize, ImVec2(topLeft.x + pad, topLeft.y), c, text.data(),
                text.data() + text.size());
}

void DebugOverlay::frameTimeWindow(const FrameTimer& timer, const FrameStats* stats) {
  if (!frameOpen_) return;
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.6f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("Frame time", nullptr, flags)) {
    ImGui::Text("%.2f ms (%.0f fps), worst %.2f ms", timer.averageMs(), timer.fps(),
                timer.worstMs());
    // The offset makes the plot start partway through the history and wrap round. The fixed 0 to
    // 40 scale keeps heights comparable between frames.
    ImGui::PlotLines("##frames", timer.history(), FrameTimer::kHistory, timer.offset(), nullptr,
                     0.f, 40.f, ImVec2(240, 48));
    if (stats) {
      ImGui::Text("%d draw calls, %d triangles", stats->drawCalls, stats->triangles);
      ImGui::Text("%d meshes, %d interface quads", stats->meshDraws, stats->uiQuads);
      ImGui::Text("scene %d x %d", stats->sceneWidth, stats->sceneHeight);
    }
  }
  // ImGui requires End() even when Begin() returns false.
  ImGui::End();
}

}  // namespace engine::render
