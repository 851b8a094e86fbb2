// Offsets that fold below the keel, refused naming the line to mend.
//
// A height written below its own station's keel point (a sign slip, a
// decimal point in the wrong place) folds the section under the keel: the
// cleaning then measures every point from that false lowest point, the keel
// point is continued along a contour that doubles back, and the keel line
// gains a trough of its own.  A keel point written far below the keel points
// around it, or a station written at a wrong x, makes the same kind of
// trough.  refuse_folded_offsets judges the offsets as the file gives them,
// once the axes are checked, and refuses the worst fold it finds, naming
// the file, the line and the value as the file writes it; every depth it
// gives is measured between points of the file, in the file's units.  A
// hull without such a fold passes untouched.
//
// Terms, in the file's units (heights up, x forward, after the axis signs):
//  - a station's keel point as drawn: its innermost point (the smallest
//    half-breadth; the lowest of several there); its height: from that
//    point to its highest point;
//  - the hull's depth: the station height that three quarters of the
//    stations do not exceed (one odd station cannot move it, nor can
//    stations crowded into the overhangs).
// Judged after the orientation check, which has refused heights upside
// down.  A station whose points lie mostly more than the first limit below
// its innermost point has no keel point to judge by (drawn upside down, or
// its keel point written above its deck: the section processing continues
// its contour to the centreline) and is left out.
//
// Refused, in this order, each through refuse_input_value (file, line,
// value as written, then a line naming the station as "station n from aft,
// x = X") and FatalError::fatal_path:
//  1. a folded height: a point lower than its station's keel point by more
//     than kFoldedHeightShare of the hull's depth (a flat bottom a little
//     below its centreline point passes, and the cleaning lays it flat);
//     "height <z> lies <d> below the keel point of its station (<zk> on
//     line <n>)"; the deepest such drop in the file is named;
//  2. a keel point out of line: with the stations in x order, a keel point
//     deeper than what the keel points on each side of it give by straight
//     continuation, both sides, by more than kKeelOutOfLineShare of the
//     hull's depth.  Each side continues the line through its two nearest
//     keel points; a side with only one uses the straight line between the
//     two stations beside the keel point; an end station is judged against
//     its one side and the keel point beside it.  A fair keel line never
//     lies below both continuations where it curves like a canoe body (a
//     trough, a pointed heel, a kink into an overhang): only a hollow that
//     curves the other way on both sides does, by its curvature times the
//     spacing squared.  A skeg or a fin drawn over two or more stations is
//     a step the continuation on its own side follows, and passes.  The
//     keel point that stands out most is named: its line and height, and
//     the drop below the straight line between the keel points beside it
//     (an end station: below the keel point beside it); when it is an end
//     station farther from the next one than kStationApartRatio times any
//     other spacing of the file, its station line and x instead, as a
//     station x written wrong.
// Needs three or more stations with points (fewer have messages of their
// own); stations are at distinct x (the reader has refused equal ones).
#pragma once

#include <vector>

#include "state/hull_offsets.hpp"
#include "textio/units.hpp"

namespace brevanto {

inline constexpr double kFoldedHeightShare = 0.05;
inline constexpr double kKeelOutOfLineShare = 0.25;
inline constexpr double kStationApartRatio = 4.0;

// One point as read: half-breadth and height (after the axis signs) and
// the line it stands on.
struct PointAsRead {
  double y = 0.0;
  double z = 0.0;
  long line = 0;
};

// The offsets as the file gives them, kept while the cleaning reorders the
// working copy: the line of each station's x and of each point, in read
// order (filled by the readers), and the stations' x and occupied points
// as read (taken by read_hull_offsets).  Start-up only.
struct OffsetsSource {
  int format = 3;  // the file's layout: where a line holds its x and its height
  RangeArray<long, 1, kMaxOffsetStations> station_line{};
  std::vector<long> point_lines = std::vector<long>(static_cast<std::size_t>(kMaxOffsetPoints * kMaxOffsetStations), 0);
  long& point_line(int p, int s) { return point_lines[index(p, s)]; }
  long point_line(int p, int s) const { return point_lines[index(p, s)]; }

  int nsta = 0;
  RangeArray<double, 1, kMaxOffsetStations> x{};
  std::vector<PointAsRead> points;                       // station after station
  RangeArray<int, 1, kMaxOffsetStations + 1> first{};    // station s: points[first(s) .. first(s + 1))

 private:
  static std::size_t index(int p, int s) { return static_cast<std::size_t>((s - 1) * kMaxOffsetPoints + (p - 1)); }
};

// Keeps the stations' x and their occupied points as read, with their lines.
void keep_offsets_as_read(const HullOffsets& offsets, int nsta, const OffsetPointCounts& counts,
                          OffsetsSource& source);

// Refuses the worst fold of the offsets as read (see above); returns when
// there is none.  `xaxis` and `zaxis` give the file's signs.
void refuse_folded_offsets(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

}  // namespace brevanto
