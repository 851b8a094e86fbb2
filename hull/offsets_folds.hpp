// Offsets judged as the file draws them, before the cleaning reorders them.
//
// What no designer draws on purpose is refused, naming the file, the line
// and the value as the file writes it (refuse_input_value, then
// FatalError::fatal_path); what a designer may draw on purpose is named in
// one console warning, and the run goes on exactly as without it.  Every
// figure given is measured between points of the file, in its units; every
// limit is a share of the hull's depth.
//
// Terms, in the file's units (heights up, x forward, after the axis signs):
//  - a station's contour: its points in the order the file lists them, from
//    its keel end to its top end (reversed when the file runs from the top
//    down: more of its steps fall than rise; as many, it starts wider than
//    it ends);
//  - its keel point: its innermost point (the smallest half-breadth, the
//    lowest of several there); its height: from there to its highest point;
//    its lowest point: the point the cleaning measures the section from;
//  - the hull's depth: the station height that three quarters of the
//    stations do not exceed (one odd station cannot move it, nor can
//    stations crowded into the overhangs);
//  - the keel line: the stations' lowest points in x order.
//
// Refused, in this order (1 before the orientation check, 2 and 3 after it
// in check_offsets_as_drawn):
//  1. a contour that folds back: along the contour a height turns back, a
//     fall after a rise, by more than kFoldShare.  A bottom that falls
//     from the keel point outward no steeper than kDeadriseSlope (negative
//     deadrise), or straight down one vertical line (a keel or skeg drawn
//     down the centreline before its side), is no fold; falls within
//     kRoundingShare are rounding.
//     The largest fold of the file is named by the point to mend (of the
//     point where the contour turns and the point where it turns back, the
//     one farther from what the points around them give): "height <z>" /
//     "turns its station's contour back by <d>" / "the points around it:
//     <z> on line <a>, <z> on line <b>" (at an end of the contour: "the
//     point beside it: ...") / the station.  Judged before the orientation
//     check (refuse_folded_contours).
//     A station whose contour turns back kUnorderedTurns times or more
//     lists its points in no contour order (the cleaning sorts them) and is
//     not judged for folds;
//  2. an end station apart: farther from the next station than
//     kStationApartRatio times any other spacing, its lowest point more
//     than kApartShare below the continuation of the two stations beyond it
//     and below the station beside it: its x is the value written wrong;
//     named by its station line and x;
//  3. a station written off its neighbours: its lowest point and its
//     highest point both lie off the lines through the stations beside it
//     (an end station: the continuations of the two stations beyond it),
//     and off the lines that skip one of those stations for the next one
//     out, on the same side, each by more than kStationOffShare and neither
//     more than kStationOffRatio times the other (the keel line curves hard
//     at the ends, the sheer does not); named, when leaving it out puts
//     every other station back in line, by its station line: "station x
//     <x>" / "has its heights written <d> above the stations beside it" /
//     its lowest and highest points with their lines and offsets against
//     the stations beside it / the station.
// Warned (one warning, then the run goes on), each line "station <n> from
// aft, x = <x>: ..." with the lines to look at:
//  - a bottom out of line: a run of one to kLongestDrawnRun stations whose
//    lowest points all lie deeper than the chord of the stations beside the
//    run and than the straight continuations of the keel line on both sides
//    (an end run: the station beside it and one continuation), by more than
//    kOutOfLineShare (a keel, skeg, fin or bulb drawn in the offsets, or a
//    keel point mistyped): the lines of its points beyond that line and how
//    far its lowest point lies below it ("lines <a> to <b>, <d> below the
//    keel line").  A fair line never does: where it bends towards its
//    chord it bends away from its continuations;
//  - a top out of line, the same with the highest points above the sheer
//    line (a deckhouse drawn in the offsets, a height mistyped), but for
//    the end stations (a sheer may spring up to the stem or the transom);
//  - a contour that turns back by more than rounding but no more than the
//    fold limit (a keel root drawn into the canoe body): the line to mend
//    and the turn ("line <a> turns the contour back <d>").
//
// refuse_upside_down_stations runs before the orientation check and
// refuses the aftmost station drawn upside down: its lowest point is wider
// than its highest and, without its keel point, its points still lie
// mostly below its innermost point (a section inverted about a level line):
// "station x <x>" / "has its section drawn upside down, the keel point
// highest" / the station / "its keel point <z> and all its points stand on
// lines <a> to <b>".  The middle station upside down with most of the
// others is left to the orientation check, which names ZAXIS.
//
// Stations are named "station n from aft, x = X", counted among all
// stations of the file.  Needs three or more stations with points (fewer
// have messages of their own); stations are at distinct x (the reader has
// refused equal ones).  Start-up only.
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

// Refuses the aftmost station drawn upside down (see above); returns when
// there is none, or when the middle station is upside down with most of
// the others (the file's heights run the other way: the orientation check
// names ZAXIS).
void refuse_upside_down_stations(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

// Refuses the largest fold of the offsets as read (1 above); returns when
// there is none.  Runs before the orientation check, so that a fold in the
// middle station is named by its line rather than as a wrong ZAXIS.
void refuse_folded_contours(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

// Once the axes are checked: refuses an end station apart, then a station
// written off its neighbours (2 and 3 above), then prints the warning when
// anything may be drawn on purpose; returns when nothing is refused.
// `xaxis` and `zaxis` give the file's signs.
void check_offsets_as_drawn(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis);

}  // namespace brevanto
