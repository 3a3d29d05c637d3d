/*
 * Averages the frame rate over a run of frames and turns its distance from the target into a width
 * and height scale for the render buffers. onUpdate gathers the samples and, once enough are in,
 * calls Adjust, which moves both scales by one step within their limits and hands them to the
 * render state. DynamicRes inherits the settings but replaces the update with an empty one.
 */
#include "game/presentation/DynamicResolution.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/DebugText.h"
#include "engine/graphics/RenderState.h"

#include <algorithm>
#include <fmt/format.h>

void DynamicResolution::onUpdate() {
  if (engine::DebugText& readouts = engine::DebugText::current(); readouts.visible) {
    const engine::Screen& s = engine::runtime().screen();
    readouts.show(fmt::format("buffers {:.2f} x {:.2f}, render scale {:.2f}", m_widthScale,
                              m_heightScale, engine::RenderState::current().renderScale),
                  {8, static_cast<float>(s.height - 40 - s.height / 40)},
                  static_cast<float>(s.height / 50), {1, 1, 0, 1});
  }
  // With a period of 30 this is reached with 31 samples in, and the update that takes the average
  // adds no sample of its own.
  if (frameCount > avgFramesMeasurePeriod) {
    averageFps = fpsAccumulater / static_cast<float>(frameCount);
    fpsAccumulater = 0;
    frameCount = 0;
    Adjust();
    return;
  }
  ++frameCount;
  const float dt = engine::time().unscaledDeltaTime;
  // Whole frames per second are summed: 0.017 s gives 58.8 and adds 58. The test avoids a division
  // by zero.
  if (dt > 0) fpsAccumulater += static_cast<float>(static_cast<int>(1.f / dt));
}

void DynamicResolution::Adjust() {
  const float shortfall = static_cast<float>(targetFPS) - averageFps;
  // Up to 5 below the target counts as keeping up: with a target of 60, an average of 55 still
  // raises the scales.
  if (shortfall <= 5) {
    m_widthScale = std::min(m_widthScale + step(0), maxResolutionWidthScale);
    m_heightScale = std::min(m_heightScale + step(0), maxResolutionHeightScale);
    resizeBuffers();
    return;
  }
  // With the default steps, a scale of 1 and a target of 60, an average of 45 gives 0.95, 35 gives
  // 0.8 and 25 gives 0.6. Shortfalls of exactly 20 and 30 take the smaller step.
  const float fall = shortfall > 30 ? step(2) : shortfall > 20 ? step(1) : step(0);
  const float width = std::max(m_widthScale - fall, minResolutionWidthScale);
  const float height = std::max(m_heightScale - fall, minResolutionHeightScale);
  // At the lower limits max returns the same values again, so the buffers are not resized for
  // nothing.
  if (width == m_widthScale && height == m_heightScale) return;
  m_widthScale = width;
  m_heightScale = height;
  resizeBuffers();
}

float DynamicResolution::step(std::size_t i) const {
  return i < scaleModifierThreshold.size() ? scaleModifierThreshold[i] : 0.f;
}

void DynamicResolution::resizeBuffers() const {
  engine::RenderState::current().resizeBuffers(m_widthScale, m_heightScale);
}

void DynamicResolution::reflect(engine::TypeRegistry& r) {
  using Self = DynamicResolution;
  r.type<Self, engine::Component>("DynamicResolution")
      .field<&Self::avgFramesMeasurePeriod>("avgFramesMeasurePeriod")
      .field<&Self::averageFps>("averageFps")
      .field<&Self::fpsAccumulater>("fpsAccumulater")
      .field<&Self::frameCount>("frameCount")
      .field<&Self::maxResolutionWidthScale>("maxResolutionWidthScale")
      .field<&Self::maxResolutionHeightScale>("maxResolutionHeightScale")
      .field<&Self::minResolutionWidthScale>("minResolutionWidthScale")
      .field<&Self::minResolutionHeightScale>("minResolutionHeightScale")
      .field<&Self::scaleModifierThreshold>("scaleModifierThreshold")
      .field<&Self::m_widthScale>("m_widthScale")
      .field<&Self::m_heightScale>("m_heightScale")
      .field<&Self::targetFPS>("targetFPS");
}

void DynamicRes::onStart() {
  engine::time().targetFrameRate = targetFPS;
}

void DynamicRes::reflect(engine::TypeRegistry& r) {
  r.type<DynamicRes, DynamicResolution>("DynamicRes");
}
