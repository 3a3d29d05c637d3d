/*
 * Keeps the latest frame times in milliseconds in a ring and derives average, worst and rate from
 * them. Until the ring is full, the filled slots are the first count_ ones, so the loops need no
 * wrapping.
 */
#include "engine/render/FrameTimer.h"

#include <algorithm>

namespace engine::render {

void FrameTimer::addFrame(float seconds) {
  history_[next_] = std::max(seconds, 0.f) * 1000.f;
  next_ = (next_ + 1) % kHistory;
  count_ = std::min(count_ + 1, kHistory);
}

float FrameTimer::averageMs() const {
  if (count_ == 0) return 0.f;
  float sum = 0;
  for (int i = 0; i < count_; ++i)
    sum += history_[i];
  return sum / count_;
}

float FrameTimer::worstMs() const {
  return count_ == 0 ? 0.f : *std::max_element(history_.begin(), history_.begin() + count_);
}

float FrameTimer::fps() const {
  const float ms = averageMs();
  // Rate of the mean frame time, not the mean of the rates: 20 ms gives 50.
  return ms > 0 ? 1000.f / ms : 0.f;
}

}  // namespace engine::render
