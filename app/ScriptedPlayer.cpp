#include "app/ScriptedPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/Physics.h"
#include "engine/routing/PointerRouter.h"
#include "game/match/MoveAction.h"
#include "game/match/PuckZoneManager.h"
#include "game/match/SOR_PuckPosTracker.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/match/UserPuckController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Board geometry the player sees: the middle line with its gap, the rails, and the launch area
// in front of the player's band.
constexpr float kPuckHeight = 0.07f;
constexpr float kPuckRadius = 0.225f;  // of a puck at its template size
constexpr float kRailX = 2.4f;         // inner faces of the side rails
constexpr float kPastWall = 0.6f;      // a line is clear once it is this far into the far half
constexpr float kLineStep = 0.05f;     // spacing of the lines tried across the middle
constexpr float kHoldZ = -2.8f;        // the front of the launch area, just behind the band
constexpr float kMaxHoldDepth = 0.3f;  // deeper in the launch area is a stronger shot
constexpr float kMaxHoldX = 0.9f;
constexpr float kHoldStep = 0.3f;  // spacing of the spots along the band tried for a clear line
// How much of its speed across a rail a puck keeps off it (the rails' bounciness).
constexpr float kRailBounce = 0.7f;
constexpr float kMinBounceLead = 0.5f;  // the least way a bank shot leaves for the middle line
constexpr float kPull = 0.7f;           // beyond the control's aim threshold, within the board
// The longest a held shot waits for a clear line before it is let go anyway.
constexpr float kPatienceSeconds = 2.5f;
constexpr float kGlanceSeconds = 0.1f;  // how often a holding player looks at the board again
constexpr float kSteadyAim = 0.05f;     // a finger this close to its new aim is held still

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

constexpr float kObstacleHalfWidth = 0.225f;  // a travelling obstacle's, with a little room

// The way each obstacle that travels will sweep next: from where it stands to the waypoint it
// is heading for (while it halts, the one it leaves for next).
struct Sweep {
  engine::Vec3 from, to;
};

// What stands in a shot's way: the ways the travelling obstacles are about to sweep, and the
// width of the puck shot.
struct Obstacles {
  std::vector<Sweep> sweeps;
  float puckRadius = kPuckRadius;
};

Obstacles obstaclesNow(const engine::Runtime& rt, float puckRadius) {
  Obstacles obstacles{{}, puckRadius};
  for (MoveAction* m : rt.findAll<MoveAction>()) {
    const engine::Transform* parent = m->transform().parent();
    const engine::Vec3 target = m->currentTarget();
    obstacles.sweeps.push_back(
        {m->transform().position(), parent ? parent->transformPoint(target) : target});
  }
  return obstacles;
}

// The distance on the board (ignoring height) from p to the segment a-b.
float distanceToSegment(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 ab{b.x - a.x, 0, b.z - a.z};
  const float lengthSquared = ab.lengthSquared();
  const float t =
      lengthSquared < 1e-8f
          ? 0.f
          : std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / lengthSquared, 0.f, 1.f);
  return engine::Vec3{p.x - (a.x + ab.x * t), 0, p.z - (a.z + ab.z * t)}.length();
}

// The distance on the board between the segments a-b and c-d.
float segmentsDistance(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d) {
  auto cross = [](engine::Vec3 o, engine::Vec3 p, engine::Vec3 q) {
    return (p.x - o.x) * (q.z - o.z) - (p.z - o.z) * (q.x - o.x);
  };
  const float d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return 0;
  return std::min({distanceToSegment(a, c, d), distanceToSegment(b, c, d),
                   distanceToSegment(c, a, b), distanceToSegment(d, a, b)});
}

// Nothing solid but pucks stands on the way from a to b, for a puck's whole width, nor will a
// travelling obstacle sweep across it.
bool clear(engine::Vec3 a, engine::Vec3 b, const Obstacles& obstacles) {
  const engine::Vec3 along = b - a;
  const float length = along.length();
  if (length < 1e-4f) return true;
  for (const Sweep& s : obstacles.sweeps) {
    if (segmentsDistance(a, b, s.from, s.to) < kObstacleHalfWidth + obstacles.puckRadius)
      return false;
  }
  const engine::Vec3 dir = along * (1.f / length);
  const engine::Vec3 side{dir.z, 0, -dir.x};
  constexpr std::uint32_t kNotBoardOrPucks = ~((1u << 8) | (1u << PuckZoneManager::kPuckLayer));
  const float r = obstacles.puckRadius;
  for (float offset : {-0.9f * r, 0.f, 0.9f * r}) {
    if (engine::Physics::raycast(a + side * offset, dir, length, kNotBoardOrPucks, false))
      return false;
  }
  return true;
}

// Whether a shot from `from` aimed at `aim` reaches the far half through the middle line at x,
// either straight or (railX not 0) off the rail whose puck-centre line is railX.
bool reaches(engine::Vec3 from, float x, float railX, const Obstacles& obstacles,
             engine::Vec3& aim) {
  const engine::Vec3 cross{x, kPuckHeight, 0};
  if (railX == 0) {
    aim = cross;
    const engine::Vec3 dir = (cross - from).normalized();
    return clear(from, cross + dir * (kPastWall / std::max(dir.z, 0.1f)), obstacles);
  }
  // Off the rail: the puck keeps only part of its speed across the rail, so it leaves the rail
  // at a steeper angle than it came. With a the distance to the rail's centre line across the
  // board, c the crossing's, and d the way to the middle line, the bounce is u along the board
  // where c / (d - u) = kRailBounce * a / u.
  const float a = std::abs(railX - from.x), c = std::abs(railX - x), d = -from.z;
  if (d <= 0 || a < 1e-3f || (railX - from.x) * (railX - x) <= 0) return false;
  const float u = kRailBounce * a * d / (c + kRailBounce * a);
  if (d - u < kMinBounceLead) return false;  // along the rail into the wall's corner
  const engine::Vec3 bounce{railX, kPuckHeight, from.z + u};
  aim = bounce;
  const engine::Vec3 toBounce = (bounce - from).normalized();
  const engine::Vec3 after = (cross - bounce).normalized();
  return clear(from, bounce - toBounce * obstacles.puckRadius, obstacles) &&
         clear(bounce, cross + after * (kPastWall / std::max(after.z, 0.1f)), obstacles);
}

// The lines tried across the middle from a spot: lineCount(edge) of them, line i crossing it at
// lineX(edge, i), from the one nearest the left rail to the one nearest the right; edge is the
// nearest a puck's centre comes to a rail.
int lineCount(float edge) {
  return static_cast<int>(2 * edge / kLineStep) + 1;
}
float lineX(float edge, float i) {
  return -edge + i * kLineStep;
}

// Whether line i is open from `from`, straight (railX 0) or off the rail at railX.
std::function<bool(int)> lineOpen(engine::Vec3 from, float railX, float edge,
                                  const Obstacles& obstacles) {
  return [=, &obstacles](int i) {
    engine::Vec3 aim;
    return reaches(from, lineX(edge, static_cast<float>(i)), railX, obstacles, aim);
  };
}

// Whether some line across the middle is open from `from`, straight or off either rail.
bool anyLineOpen(engine::Vec3 from, const Obstacles& obstacles) {
  const float edge = kRailX - obstacles.puckRadius;
  for (float railX : {0.f, -edge, edge}) {
    if (someOpenIndex(lineCount(edge), lineOpen(from, railX, edge, obstacles)) >= 0) return true;
  }
  return false;
}

// Tries lines across the middle, straight first, then off either rail, and aims along the middle
// of the widest run of lines that clear what stands on the board now and the ways the travelling
// obstacles are about to sweep. None when no line is clear.
std::optional<engine::Vec3> chooseTarget(engine::Vec3 from, const Obstacles& obstacles) {
  const float edge = kRailX - obstacles.puckRadius;
  for (float railX : {0.f, -edge, edge}) {
    const OpenRun run = widestOpenRun(lineCount(edge), lineOpen(from, railX, edge, obstacles));
    if (run.length == 0) continue;
    engine::Vec3 aim;
    const float middle = static_cast<float>(run.start) + static_cast<float>(run.length - 1) / 2;
    reaches(from, lineX(edge, middle), railX, obstacles, aim);
    return aim;
  }
  return std::nullopt;
}

constexpr int kCoarseStride = 4;  // a run of open lines is seldom narrower

// Asks `open` about each index once, keeping the answers.
class KeptAnswers {
 public:
  KeptAnswers(int count, const std::function<bool(int)>& open)
      : open_(open), known_(static_cast<std::size_t>(std::max(count, 0)), kUnknown) {}
  bool operator()(int i) {
    signed char& known = known_[static_cast<std::size_t>(i)];
    if (known == kUnknown) known = open_(i) ? 1 : 0;
    return known == 1;
  }

 private:
  static constexpr signed char kUnknown = -1;
  const std::function<bool(int)>& open_;
  std::vector<signed char> known_;
};

// `best`, or the first run longer than it among the runs within [from, to), where `from` is 0 or
// follows a closed index and `to` is the count or a closed index. A longer run than `best` that
// starts at i holds index i + best.length, so while that one is closed the search jumps past it.
OpenRun longerRun(KeptAnswers& open, int from, int to, OpenRun best) {
  int i = from;  // 0 or just past a closed index
  while (i + best.length < to) {
    const int far = i + best.length;
    if (!open(far)) {
      i = far + 1;
      continue;
    }
    int closed = far - 1;
    while (closed >= i && open(closed))
      --closed;
    if (closed >= i) {
      i = closed + 1;
      continue;
    }
    int end = far + 1;
    while (end < to && open(end))
      ++end;
    best = {i, end - i};
    i = end + 1;
  }
  return best;
}

}  // namespace

int someOpenIndex(int count, const std::function<bool(int)>& open) {
  // Outwards from the middle, where the gap mostly is: first every few indices, then the ones
  // between.
  const int middle = count / 2;
  for (int phase = 0; phase < kCoarseStride; ++phase) {
    for (int step = 0;; ++step) {
      const int right = middle + phase + step * kCoarseStride;
      const int left = middle + phase - (step + 1) * kCoarseStride;
      if (right >= count && left < 0) break;
      if (right < count && open(right)) return right;
      if (left >= 0 && open(left)) return left;
    }
  }
  return -1;
}

OpenRun widestOpenRun(int count, const std::function<bool(int)>& isOpen) {
  KeptAnswers open(count, isOpen);
  const int some = someOpenIndex(count, [&](int i) { return open(i); });
  if (some < 0) return {};
  int start = some, end = some + 1;
  while (start > 0 && open(start - 1))
    --start;
  while (end < count && open(end))
    ++end;
  const OpenRun found{start, end - start};
  // Of two runs as long, the earlier counts: one before it wins at the same length, one after
  // it only when longer.
  OpenRun best = longerRun(open, 0, std::max(start - 1, 0), {0, found.length - 1});
  if (best.length < found.length) best = found;
  return longerRun(open, end + 1, count, best);
}

ScriptedPlayer::ScriptedPlayer(engine::Runtime& runtime, engine::ScriptedPointer& pointer,
                               float skill, std::uint64_t seed)
    : rt_(runtime), pointer_(pointer), skill_(std::clamp(skill, 0.f, 1.f)), random_(seed) {}

float ScriptedPlayer::uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

float ScriptedPlayer::gaussian(float sigma) {
  return std::normal_distribution<float>(0.f, sigma)(random_);
}

UserPuckController* ScriptedPlayer::control() {
  if (!control_) control_ = rt_.findFirst<UserPuckController>();
  UserPuckController* c = control_.get();
  return c && c->isActiveAndEnabled() && c->startListening ? c : nullptr;
}

void ScriptedPlayer::rest(float seconds) {
  pointer_.release();
  phase_ = Phase::Resting;
  wait_ = seconds;
}

void ScriptedPlayer::moveFinger(engine::Vec3 to) {
  finger_ = to;
  if (engine::Camera* camera = engine::Camera::main()) {
    const engine::Vec3 s = camera->worldToScreenPoint(to);
    pointer_.moveTo({s.x, s.y});
  }
}

// Presses on one of the player's pucks: the one nearest the gap that is not already in the
// launch area, else any.
bool ScriptedPlayer::pickPuck() {
  UserPuckController* c = control();
  SOR_PuckPosTracker* mine = c ? c->puckPosTracker.get() : nullptr;
  engine::Camera* camera = engine::Camera::main();
  if (!mine || !camera) return false;
  engine::Transform* best = nullptr;
  float bestScore = 1e9f;
  for (const auto& ref : mine->pucks) {
    engine::Transform* puck = ref.get();
    if (!puck) continue;
    const engine::Vec3 p = puck->position();
    // A little randomness so the player does not always reach for the same puck.
    const float score = engine::Vec3{p.x, 0, p.z}.length() + uniform(0.f, 1.5f);
    if (score < bestScore) {
      bestScore = score;
      best = puck;
    }
  }
  if (!best) return false;
  radius_ = 0.5f * best->lossyScale().x;
  finger_ = best->position();
  const engine::Vec3 s = camera->worldToScreenPoint(finger_);
  pointer_.press({s.x, s.y});
  return true;
}

// A spot in the launch area to carry the puck to: from where a line through the gap is open now,
// the nearer the better to a spot drawn at random, as a person moves along the band to see the
// gap past a prop; the drawn spot when no line is open from anywhere.
engine::Vec3 ScriptedPlayer::chooseHold() {
  const engine::Vec3 drawn{uniform(-kMaxHoldX, kMaxHoldX), 0, kHoldZ - uniform(0.f, kMaxHoldDepth)};
  // The spots along the band, the nearest to the drawn one first (of two as near, the left one).
  std::vector<float> spots;
  for (float x = -kMaxHoldX; x <= kMaxHoldX + 1e-4f; x += kHoldStep)
    spots.push_back(x);
  std::stable_sort(spots.begin(), spots.end(),
                   [&](float a, float b) { return std::abs(a - drawn.x) < std::abs(b - drawn.x); });
  const Obstacles obstacles = obstaclesNow(rt_, radius_);
  for (float x : spots) {
    if (anyLineOpen({x, kPuckHeight, drawn.z}, obstacles)) return {x, 0, drawn.z};
  }
  return drawn;
}

// A puck cannot be dragged through a prop: when one stands between the puck and the launch area,
// the hand goes round it by the nearest point level with the puck from which the way is clear.
std::optional<engine::Vec3> ScriptedPlayer::detour(engine::Vec3 from, engine::Vec3 to) const {
  const engine::Vec3 start{from.x, kPuckHeight, from.z}, end{to.x, kPuckHeight, to.z};
  const Obstacles props{{}, radius_};
  if (clear(start, end, props)) return std::nullopt;
  const float reach = kRailX - radius_;
  std::optional<engine::Vec3> best;
  for (float x = -reach; x <= reach; x += kLineStep) {
    const engine::Vec3 via{x, kPuckHeight, from.z};
    if ((!best || std::abs(x - from.x) < std::abs(best->x - from.x)) && clear(start, via, props) &&
        clear(via, end, props))
      best = via;
  }
  return best;
}

// Where the finger pulls back to for a shot from the held puck along a clear line, turned by
// this shot's aim error; none while no line is clear.
std::optional<engine::Vec3> ScriptedPlayer::pullBack(engine::Vec3 puck) const {
  const std::optional<engine::Vec3> target =
      chooseTarget({puck.x, kPuckHeight, puck.z}, obstaclesNow(rt_, radius_));
  if (!target) return std::nullopt;
  const engine::Vec3 from{puck.x, 0, puck.z};
  const engine::Vec3 line = (from - engine::Vec3{target->x, 0, target->z}).normalized();
  const float cs = std::cos(aimError_), sn = std::sin(aimError_);
  const engine::Vec3 pull{line.x * cs - line.z * sn, 0, line.x * sn + line.z * cs};
  return from + pull * kPull;
}

void ScriptedPlayer::update() {
  const float dt = rt_.time().unscaledDeltaTime > 0 ? rt_.time().unscaledDeltaTime : 1.f / 60.f;
  phaseTime_ += dt;
  UserPuckController* c = control();
  if (!c) {
    // Between rounds (or outside a match) the hand rests.
    if (phase_ != Phase::Resting) rest(0.5f);
    return;
  }
  engine::Transform* held = c->selectedPuckData ? c->selectedPuckData->selectedPuck.get() : nullptr;
  // Slower hands and a longer think between shots at low skill.
  const float handSpeed = lerp(3.f, 8.f, skill_);

  switch (phase_) {
    case Phase::Resting:
      wait_ -= dt;
      if (wait_ > 0) return;
      if (!pickPuck()) {
        rest(0.3f);
        return;
      }
      hold_ = chooseHold();
      via_ = detour(finger_, hold_);
      phase_ = Phase::Carrying;
      phaseTime_ = 0;
      return;

    case Phase::Carrying: {
      if (!held) {
        rest(0.2f);  // the press found no puck of ours
        return;
      }
      const engine::Vec3 goal = via_.value_or(hold_);
      const engine::Vec3 to = goal - finger_;
      const float left = to.length();
      const float stepLength = handSpeed * dt;
      moveFinger(left <= stepLength ? goal : finger_ + to * (stepLength / left));
      if (left > stepLength) return;
      if (via_) {
        via_.reset();
        return;
      }
      phase_ = Phase::Settling;
      phaseTime_ = 0;
      return;
    }

    case Phase::Settling: {
      if (!held) {
        rest(0.2f);
        return;
      }
      const engine::Vec3 p = held->position();
      const bool still = engine::distance({p.x, 0, p.z}, hold_) < 0.08f;
      if (!still && phaseTime_ < 1.f) return;
      // An angle error that shrinks with skill, the same for the whole of this shot.
      aimError_ = gaussian(lerp(0.09f, 0.012f, skill_));
      // One quick move back along a clear line, as a thumb snaps behind the puck (straight back
      // while none is clear), then a short steady hold.
      aim_ = pullBack(p).value_or(engine::Vec3{p.x, 0, p.z - kPull});
      moveFinger(aim_);
      phase_ = Phase::Holding;
      phaseTime_ = 0;
      look_ = kGlanceSeconds;
      wait_ = lerp(0.5f, 0.15f, skill_) + uniform(0.f, 0.2f);
      return;
    }

    case Phase::Holding: {
      if (!held) {
        rest(0.2f);
        return;
      }
      wait_ -= dt;
      look_ -= dt;
      if (look_ > 0) return;
      // Every glance the aim follows the gap and the obstacles while the finger holds. It lets go
      // once the hold is over and the line it holds is still clear, or when it has waited as
      // long as a person would.
      look_ = kGlanceSeconds;
      const std::optional<engine::Vec3> pull = pullBack(held->position());
      const bool steady = pull && engine::distance(*pull, aim_) < kSteadyAim;
      if (pull) {
        aim_ = *pull;
        moveFinger(aim_);
      }
      if (wait_ > 0 || (!steady && phaseTime_ < kPatienceSeconds)) return;
      rest(lerp(1.6f, 0.4f, skill_) + uniform(0.f, lerp(1.2f, 0.4f, skill_)));
      return;
    }
  }
}
