// Offsets judged as the file draws them, before the cleaning reorders them.
// A typo is one number: a fold made by one point on one station is refused
// by that point's line (refuse_input_value, then FatalError::fatal_path).
// A fold drawn with more points, or on neighbouring stations, is a drawn
// body (keel, skeg, twin keels, bulwark), named in one console warning; the
// run then goes on exactly as without it.  Figures are in the file's units;
// limits are shares of the hull's depth, the station height (keel point to
// highest point) that three quarters of the stations do not exceed.
//
// A station's contour: its points in the file's order, from the keel end
// (reversed when more of its steps fall than rise).  It turns back where a
// height falls after a rise, by more than rounding (kRoundingShare); a fall
// from the first point outward no steeper than kDeadriseSlope, or down one
// vertical line, is a bottom drawn so.  Its bottom and top (lowest and
// highest point) stand out when one to kLongestDrawnRun stations lie beyond
// the chord and the continuations of the stations beside them.
//
// Refused:
//  - a turn back, or a bottom or top standing out alone, beyond kFoldShare,
//    that one point alone makes: without it the station is in line and
//    neither station beside it turns back or stands out.  "height <z>" /
//    "turns its station's contour back by <fall>" (the points beside it), or
//    "stands <d> below the keel line of the stations beside it" (its next
//    lowest point; tops: above the sheer line);
//  - a station upside down, or written off its neighbours (its lowest and
//    highest points both off the lines through them by kStationOffShare),
//    by its station line; an end station set apart by its x, "its lowest
//    point lies <d> below that of the station beside it".
// Named in the warning: other turns ("lines <a> to <b> turn the contour
// back <fall>", from where it turns to where it comes back; within the
// limit "line <a>", the point to mend), bottoms and tops beyond
// kOutOfLineShare ("<d> below the keel line"), and a station whose x breaks
// the file's order ("line <a> breaks the order of the stations").  Not
// judged: the tops of the end stations, and stations turning back
// kUnorderedTurns times or more beyond the fold limit (points in no order).
// Stations are named "station n from aft, x = X".  Start-up only.
#pragma once

#include <vector>

#include "state/hull_offsets.hpp"
#include "textio/units.hpp"

namespace brevanto {

inline constexpr double kRoundingShare = 0.005;
inline constexpr double kFoldShare = 0.05;
inline constexpr double kDeadriseSlope = 0.5;
inline constexpr int kUnorderedTurns = 3;
inline constexpr double kStationApartRatio = 4.0;
inline constexpr double kApartShare = 0.25;
inline constexpr double kStationOffShare = 0.05;
inline constexpr double kStationOffRatio = 3.0;
inline constexpr double kOutOfLineShare = 0.01;
inline constexpr int kLongestDrawnRun = 3;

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

// Refuses the aftmost station drawn upside down (its lowest point wider
// than its highest, its points mostly below its keel point), naming its
// station line and the lines of its points; returns when there is none, or
// when the middle station is upside down with most of the others (the
// file's heights run the other way: the orientation check names ZAXIS).
void refuse_upside_down_stations(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

// Refuses the largest turn back that one point alone makes; returns when
// there is none.  Runs before the orientation check, so that a fold in the
// middle station is named by its line rather than as a wrong ZAXIS.
void refuse_folded_contours(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

// Once the axes are checked: refuses an end station apart, a station
// written off its neighbours, then a bottom or top that one point alone
// makes stand out, then prints the warning when anything may be drawn on
// purpose; returns when nothing is refused.  `xaxis` and `zaxis` give the
// file's signs.
void check_offsets_as_drawn(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

}  // namespace brevanto
