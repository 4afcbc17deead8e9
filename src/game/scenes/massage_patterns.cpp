// The twenty paths of the massage game: four base shapes written out point by point, the others
// made from them by mirroring, turning or starting elsewhere on the same loop.
#include <cmath>
#include <cstddef>
#include <functional>

#include "game/scenes/massage_minigame.h"

namespace velmora::scenes {

namespace {

// Mirrored coordinates are kept to the four decimals the base shapes are written with, so that
// 1 - 0.441 reads 0.559 and not 0.5589999...
double Round4(double value) { return std::round(value * 10000.0) / 10000.0; }

// Keeps the order of the points, so the image of the first checkpoint is still the start and that
// of the last still the end.
std::vector<Point> Mapped(const std::vector<Point>& points, const std::function<Point(const Point&)>& map) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const Point& p : points) {
    const Point q = map(p);
    out.push_back({Round4(q.X), Round4(q.Y)});
  }
  return out;
}

Point MirrorX(const Point& p) { return {1 - p.X, p.Y}; }
Point MirrorY(const Point& p) { return {p.X, 1 - p.Y}; }
// Mirroring both ways equals a half turn: a start at (0.05, 0.05) moves to (0.95, 0.95).
Point MirrorXY(const Point& p) { return {1 - p.X, 1 - p.Y}; }

// Point k of the result is point (offset + direction * k) mod n of the loop.
std::vector<Point> AroundLoop(const std::vector<Point>& loop, int offset, int direction) {
  const int n = static_cast<int>(loop.size());
  std::vector<Point> out;
  out.reserve(loop.size());
  for (int k = 0; k < n; ++k) {
    // The % operator keeps the sign of its left side, so n is added and the remainder taken again.
    // With n = 16, offset 4 and direction -1, k = 5 gives -1, which becomes 15.
    const int index = (((offset + direction * k) % n) + n) % n;
    out.push_back(loop[static_cast<std::size_t>(index)]);
  }
  return out;
}

// Starts at the top left and alternates five steps right of 0.18 with four steps down of 0.225.
const std::vector<Point> kStaircase = {
    {0.05, 0.05}, {0.23, 0.05},  {0.23, 0.275}, {0.41, 0.275}, {0.41, 0.5},
    {0.59, 0.5},  {0.59, 0.725}, {0.77, 0.725}, {0.77, 0.95},  {0.95, 0.95},
};

// Sixteen points 22.5 degrees apart, radius 0.45 around the centre. Indices 0, 4, 8 and 12 are
// top, right, bottom and left, which the offsets in BuildPatterns rely on. The start is not
// repeated, so a trace ends one step short of closing.
const std::vector<Point> kCircleClockwiseFromTop = {
    {0.5, 0.05},      {0.6722, 0.0842}, {0.8182, 0.1818}, {0.9158, 0.3278}, {0.95, 0.5},      {0.9158, 0.6722},
    {0.8182, 0.8182}, {0.6722, 0.9158}, {0.5, 0.95},      {0.3278, 0.9158}, {0.1818, 0.8182}, {0.0842, 0.6722},
    {0.05, 0.5},      {0.0842, 0.3278}, {0.1818, 0.1818}, {0.3278, 0.0842},
};

// Three rows of three points, each run left to right, with one midpoint on each diagonal that
// leads back to the next row.
const std::vector<Point> kZigzagFromTop = {
    {0.15, 0.15}, {0.5, 0.15},  {0.85, 0.15}, {0.5, 0.325}, {0.15, 0.5},  {0.5, 0.5},
    {0.85, 0.5},  {0.5, 0.675}, {0.15, 0.85}, {0.5, 0.85},  {0.85, 0.85},
};

// Goes round the left lobe, crosses the middle between (0.4974, 0.4641) and (0.5026, 0.5256), then
// rounds the right lobe. It is left open, ending at (0.559, 0.2897), and X reaches both 0 and 1.
const std::vector<Point> kInfinity = {
    {0.441, 0.7051},  {0.3949, 0.7615}, {0.3385, 0.8026}, {0.2769, 0.8231}, {0.2205, 0.8231}, {0.159, 0.8026},
    {0.1026, 0.7615}, {0.0564, 0.7051}, {0.0256, 0.6436}, {0.0103, 0.5872}, {0, 0.5256},      {0, 0.4692},
    {0.0103, 0.4128}, {0.0256, 0.3513}, {0.0564, 0.2949}, {0.1026, 0.2333}, {0.159, 0.1974},  {0.2154, 0.1718},
    {0.2769, 0.1718}, {0.3333, 0.1923}, {0.3949, 0.2333}, {0.441, 0.2897},  {0.4718, 0.3462}, {0.4872, 0.4077},
    {0.4974, 0.4641}, {0.5026, 0.5256}, {0.5128, 0.5821}, {0.5282, 0.6436}, {0.559, 0.7},     {0.6, 0.7564},
    {0.6615, 0.8026}, {0.7179, 0.8231}, {0.7795, 0.8231}, {0.8359, 0.8077}, {0.8923, 0.7667}, {0.9436, 0.7051},
    {0.9692, 0.6487}, {0.9897, 0.5872}, {1, 0.5308},      {1, 0.4744},      {0.9897, 0.4128}, {0.9744, 0.3564},
    {0.9436, 0.2949}, {0.9026, 0.2385}, {0.8462, 0.1974}, {0.7846, 0.1718}, {0.7282, 0.1718}, {0.6667, 0.1923},
    {0.6103, 0.2282}, {0.559, 0.2897},
};

// The order of the add calls fixes each pattern's index, and their number has to agree with
// kMassagePatternCount, since reserve does not enforce it.
std::vector<PathPattern> BuildPatterns() {
  std::vector<PathPattern> table;
  table.reserve(kMassagePatternCount);
  const auto add = [&table](const char* name, std::vector<Point> points) {
    table.push_back({name, std::move(points), "hitofude_bg1", "hitofude_mainbg1"});
  };
  add("staircase", kStaircase);
  add("staircase_h", Mapped(kStaircase, MirrorX));
  add("staircase_v", Mapped(kStaircase, MirrorY));
  add("staircase_hv", Mapped(kStaircase, MirrorXY));
  add("circle_cw_t", kCircleClockwiseFromTop);
  add("circle_cw_r", AroundLoop(kCircleClockwiseFromTop, 4, 1));
  add("circle_cw_b", AroundLoop(kCircleClockwiseFromTop, 8, 1));
  add("circle_cw_l", AroundLoop(kCircleClockwiseFromTop, 12, 1));
  // Offset 16 wraps to index 0, so this starts at the top like circle_cw_t, but k = 1 then gives
  // 15, the point to the left.
  add("circle_ccw_t", AroundLoop(kCircleClockwiseFromTop, 16, -1));
  add("circle_ccw_r", AroundLoop(kCircleClockwiseFromTop, 4, -1));
  add("circle_ccw_b", AroundLoop(kCircleClockwiseFromTop, 8, -1));
  add("circle_ccw_l", AroundLoop(kCircleClockwiseFromTop, 12, -1));
  add("zigzag_t", kZigzagFromTop);
  add("zigzag_b", std::vector<Point>(kZigzagFromTop.rbegin(), kZigzagFromTop.rend()));
  // A quarter turn counterclockwise: the start (0.15, 0.15) goes to (0.15, 0.85) and the rows
  // become columns traced upwards, from left to right.
  add("zigzag_l", Mapped(kZigzagFromTop, [](const Point& p) { return Point{p.Y, 1 - p.X}; }));
  // Also columns traced upwards, but from right to left: the start goes to (0.85, 0.85) and the
  // end to (0.15, 0.15).
  add("zigzag_r", Mapped(kZigzagFromTop, [](const Point& p) { return Point{1 - p.Y, 1 - p.X}; }));
  add("infinity", kInfinity);
  add("infinity_h", Mapped(kInfinity, MirrorX));
  add("infinity_v", Mapped(kInfinity, MirrorY));
  add("infinity_hv", Mapped(kInfinity, MirrorXY));
  return table;
}

}  // namespace

// The table is never changed or moved after the first call, so pointers and references to its
// entries stay valid while the program runs.
const std::vector<PathPattern>& MassagePatterns() {
  static const std::vector<PathPattern> table = BuildPatterns();
  return table;
}

}  // namespace velmora::scenes
