// Rolling frame-time figures for development read-outs.
#pragma once

#include <array>

namespace engine::render {

class FrameTimer {
 public:
  static constexpr int kHistory = 120;

  void addFrame(float seconds);

  float averageMs() const;  // over the kept history
  float worstMs() const;
  float fps() const;
  int count() const { return count_; }
  // Milliseconds, oldest first starting at offset() (a ring, as ImGui's plots take it).
  const float* history() const { return history_.data(); }
  int offset() const { return next_; }

 private:
  std::array<float, kHistory> history_{};
  int next_ = 0;
  int count_ = 0;
};

}  // namespace engine::render
