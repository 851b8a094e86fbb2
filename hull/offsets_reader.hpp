// Reading the hull offsets file OFFSETS\OFFS_<case id>.TXT in its three
// layouts, and the start-up entry that turns it into the processed hull.
//
// Layouts (chosen by the case's FORMAT):
//  3  any heading lines, a line whose first value begins with '*', one
//     ignored line, the station count, then per station a line "x n" and n
//     lines "y z";
//  2  the offsets export of the Delftship hull-design program: per station a
//     header line with x in columns 10-19 (a number without a decimal point
//     has three implied decimals), two ignored lines, point lines "y z" that
//     begin with a blank, a closing line that does not, one ignored line;
//  1  lines "x y z" to the end of the file; consecutive lines with the same
//     x form one station, values below 1e-8 in magnitude count as 0.
// Half-breadths are stored as magnitudes; x is negated when XAXIS is false,
// heights when ZAXIS is false; offset_z_max is the largest stored height,
// whatever its sign (0 when nothing was read).  Values that cannot be read, a FORMAT 3 file without a marker
// or shorter than its counts, a FORMAT 2 file that ends right after a point
// line, and a FORMAT 1 file whose last line holds fewer than three values end
// the run through the record layer (FatalError).
//
// Values that do not fit a hull are refused where they can first be judged,
// with a console line naming the file, the line and the value, then the
// fatal path (FatalError::fatal_path): by the FORMAT 2 reader as it reads,
// a closing line that, its first column read as a blank, holds two or more
// numbers and nothing else (a point whose leading blank was overwritten,
// "x       0.8073      0.4885"; the console quotes it, names its first
// character and the station it would end), and a point taken for the next
// header, known by the two title lines after it holding points or by the
// line of its first point not beginning with two numbers (the console
// names the line that ended the station before); any other header, of
// numbers alone too, reads as one; by each reader, once the file is read, two
// stations closer together than 1e-6 of the length from the first to the
// last station (the one read later is named), a half-breadth beyond that
// length and a height farther than it from the middle height of all points
// (checked with three or more stations); by read_hull_offsets, once the
// offsets are cleaned and before the hull is built, a keel root (case item
// 43, line 88) whose leading edge lies forward of the last (foremost)
// station, then a rudder root chord (appendage file line 39, one rudder or
// twin rudders) longer than the hull from the first to the foremost station
// (chord/SCALE in offsets units; a rudder moved forward off the transom
// would stand ahead of the bow): "<file>, line 39: rudder root chord
// <chord as written>" / "is longer than the hull, <length> m from the
// transom to the foremost station", with a line for the chord in metres
// when the appendage scale changes it and one for the offsets length and
// SCALE when SCALE is not 1; then a rudder root (case item 44, line 90)
// whose leading edge lies forward of the foremost station: the roots'
// leading edges compared in offsets units, so that a wrong SCALE is still
// named by the volume match; the problem line gives the item's range in the
// file's own units and sign, "must lie between <lo> and <hi> offsets
// units", the keel's from the first to the last station, the rudder's from
// one root chord ahead of the first station (where a rudder moved forward
// off the transom stands) to the last, and the next line the distance in
// metres ("puts the rudder's leading edge 0.5 m forward of the foremost
// station").  Once the hull is built (so that a hull that cannot be built,
// with its own message, comes first), a keel root (case item 43, appendage
// file line 11) whose trailing edge lies aft of the first station.  The
// mast and its boom end are judged later, against the deck outline of the
// upright hull (check_rig_over_deck).
#pragma once

#include <string_view>

#include "hull/hull_setup.hpp"
#include "hull/offsets_folds.hpp"
#include "state/hull_offsets.hpp"
#include "textio/units.hpp"

namespace brevanto {

inline constexpr int kOffsetsUnit = 1;
inline constexpr int kMaxHullStations = 52;

enum class [[nodiscard]] OffsetsReadStatus : int {
  ok = 0,
  too_many_points = 1,    // "sections must not have more than 400 points"
  too_many_stations = 2,  // "not more than 52 stations allowed" (more than 70 in the file)
  empty_file = 3,         // FORMAT 1 only: "Offset-file is empty"
};

// Each reader empties every slot of HullOffsets first, then reads unit 1 from
// its current position.  On ok: nsta stations with counts(s) points each,
// npmax the largest count; `source`, when given, learns the layout and the
// line of each station's x and of each point.  On a failure the message has been printed and
// the block holds what was read so far.
OffsetsReadStatus read_offsets_format3(textio::Units& units, HullOffsets& offsets, int& nsta, int& npmax,
                                       OffsetPointCounts& counts, bool xaxis, bool zaxis,
                                       OffsetsSource* source = nullptr);
OffsetsReadStatus read_offsets_format2(textio::Units& units, HullOffsets& offsets, int& nsta, int& npmax,
                                       OffsetPointCounts& counts, bool xaxis, bool zaxis,
                                       OffsetsSource* source = nullptr);
OffsetsReadStatus read_offsets_format1(textio::Units& units, HullOffsets& offsets, int& nsta, int& npmax,
                                       OffsetPointCounts& counts, bool xaxis, bool zaxis,
                                       OffsetsSource* source = nullptr);

enum class [[nodiscard]] HullReadStatus : int { ok = 0, failed = 50 };

// Opens OFFSETS\OFFS_<case_id>.TXT as unit 1 (left open), reads it in the
// case's layout, refuses stations drawn upside down and contours folded
// back, checks its axes, judges the rest of the offsets as drawn
// (check_offsets_as_drawn), cleans the points, refuses more than 52
// stations (or none), keel or rudder roots forward of the foremost station
// and a rudder root chord longer than the hull (the case file and the
// appendage file still open as units 2 and 3), builds the processed hull:
// sections, volume match, keel and rudder placement (build_hull_sections),
// and refuses a keel root that overhangs the transom.  failed means that a
// message naming the fault has been printed; the caller takes the fatal
// path.  On ok every block of `hull` holds its start-up values.
HullReadStatus read_hull_offsets(textio::Units& units, std::string_view case_id, HullSetup& hull);

}  // namespace brevanto
