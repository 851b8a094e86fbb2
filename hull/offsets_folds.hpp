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
//    point to its highest point; its lowest point: the point the cleaning
//    measures the section from;
//  - the hull's depth: the station height that three quarters of the
//    stations do not exceed (one odd station cannot move it, nor can
//    stations crowded into the overhangs);
//  - the keel line: the stations' lowest points in x order; a station's
//    continuation on one side: the straight line through the two nearest
//    lowest points on that side.
// A station stands upside down when its lowest point is wider than its
// highest and, without its keel point, its points still lie mostly below
// its innermost point (a section inverted about a level line).  A station
// whose points lie mostly more than the first limit below its innermost
// point, and is not upside down, has its keel point alone written above the
// rest (above its deck: a sign slip in a file that measures heights down);
// it is left out of the judgement (the section processing continues its
// contour to the centreline from its lowest points).
//
// refuse_upside_down_stations runs before the orientation check and
// refuses the aftmost station drawn upside down: "station x <x>" / "has
// its section drawn upside down, the keel point highest" / the station /
// "its keel point <z> and all its points stand on lines <a> to <b>".
//
// refuse_folded_offsets refuses, in this order, each through
// refuse_input_value (file, line, value as written, then a line naming the
// station as "station n from aft, x = X", counted among all stations of the
// file) and FatalError::fatal_path:
//  1. a folded height: a point lower than its station's keel point by more
//     than kFoldedHeightShare of the hull's depth, unless it is the bottom
//     of a body drawn over the stations beside it as well (see
//     KeelLine::bottom_of_drawn_body: a keel drawn with its thickness, a
//     bulb under a fin; within kDrawnBodyShare of the keel line on a side
//     whose station reaches as deep, or a station beside it carrying the
//     body on); a flat bottom a little below its centreline point passes,
//     and the cleaning lays it flat.  "height <z> lies <d> below the keel
//     point of its station (<zk> on line <n>)"; the deepest such drop in
//     the file is named;
//  2. a keel point out of line: a lowest point deeper than both its
//     continuations by more than kKeelOutOfLineShare of the hull's depth
//     (with one station on a side, the straight line between the stations
//     beside it; an end station against its one side and the station beside
//     it), unless a station beside it, deeper than the one beyond, lies more
//     than kDrawnBodyShare below its own far continuation: a keel, skeg or
//     fin drawn over two or more stations, whatever its depth from station
//     to station.  A canoe body's keel line, which curves the other way,
//     never lies below its continuations.  Named: an end station farther
//     from the next one than kStationApartRatio times any other spacing by
//     its station line and x; a station beside it standing more than the
//     limit above the line that leaves the deep one out (written too high:
//     it draws the continuations up) as "lies <d> above the straight line
//     between the keel points beside it"; else the keel point itself.
// The refusals of a deep point or keel point close with "a keel or skeg
// drawn on one station only belongs in the appendage file".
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
inline constexpr double kDrawnBodyShare = 0.025;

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

// Refuses the aftmost station drawn upside down (see above); returns when
// there is none, or when the middle station is upside down with most of
// the others (the file's heights run the other way: the orientation check
// names ZAXIS).
void refuse_upside_down_stations(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

// Refuses the worst fold of the offsets as read (see above); returns when
// there is none.  `xaxis` and `zaxis` give the file's signs.
void refuse_folded_offsets(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

}  // namespace brevanto
