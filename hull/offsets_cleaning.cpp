/*
 * Puts raw hull sections into a regular order in place, treating each station as a column of y, z
 * and r slots that move together. Both point sorts and the station sort take a permutation from
 * one Shell sort and then carry the companion values along. The height sort comes first because
 * the orientation check takes slot 1 as the lowest point when it fills r. The radius sort,
 * flattening and merging then depend on that r. Merging leaves holes and outdated counts, so a
 * sort with its recount has to follow.
 */
#include "hull/offsets_cleaning.hpp"

#include <cstdio>
#include <string>

#include <cmath>

#include "textio/free_form.hpp"

namespace brevanto {

namespace {

constexpr int kReportUnit = 12;

// Shell sort of the keys key[1..m] (gaps 1, 4, 13, 40, ...; an item moves
// past strictly larger items only), leaving the resulting order of the
// original positions in order[1..m].  The companions of an item are then
// moved with it by the caller.
template <int N>
void shell_sort_order(RangeArray<double, 1, N>& key, RangeArray<int, 1, N>& order, int m) {
  // Equal keys can change places once gap 4 takes part, from m = 5 on: 2a, 2b, 3, 3, 1 becomes 1,
  // 2b, 3, 3, 2a.
  for (int i = 1; i <= m; ++i) order[i] = i;
  int h = 1;
  while (h <= m) h = 3 * h + 1;
  do {
    h /= 3;
    for (int i = h + 1; i <= m; ++i) {
      const double v = key[i];
      const int vi = order[i];
      int j = i;
      while (key[j - h] > v) {
        key[j] = key[j - h];
        order[j] = order[j - h];
        j -= h;
        // Stops before key[j - h] would be read below index 1.
        if (j <= h) break;
      }
      key[j] = v;
      order[j] = vi;
    }
  } while (h > 1);
}

using PointKeys = RangeArray<double, 1, kMaxOffsetPoints>;
using PointOrder = RangeArray<int, 1, kMaxOffsetPoints>;

// Sorts slots 1..m of station s by the given key table (offset_z or
// offset_r), carrying the other two coordinates.
void sort_station_points(HullOffsets& o, int s, int m, bool by_radius) {
  if (m < 2) return;
  PointKeys key;
  PointOrder order;
  // The write-back needs copies, since order[p] may name a slot already overwritten.
  PointKeys y, z, r;
  for (int p = 1; p <= m; ++p) {
    key[p] = by_radius ? o.offset_r(p, s) : o.offset_z(p, s);
    y[p] = o.offset_y(p, s);
    z[p] = o.offset_z(p, s);
    r[p] = o.offset_r(p, s);
  }
  shell_sort_order(key, order, m);
  for (int p = 1; p <= m; ++p) {
    o.offset_y(p, s) = y[order[p]];
    o.offset_z(p, s) = z[order[p]];
    o.offset_r(p, s) = r[order[p]];
  }
}

// Point count of station s: its last slot whose height is not empty.
int count_points(const HullOffsets& o, int s) {
  // Holes below the last occupied slot are counted too: full, empty, full gives 3. The result is
  // the true number of points only after a sort has moved the empty slots back.
  for (int p = kMaxOffsetPoints; p >= 1; --p) {
    if (o.offset_z(p, s) != kEmptyOffset) return p;
  }
  return 0;
}

void recount(const HullOffsets& o, int nsta, int& npmax, OffsetPointCounts& counts) {
  npmax = 0;
  for (int s = 1; s <= nsta; ++s) {
    counts[s] = count_points(o, s);
    if (counts[s] > npmax) npmax = counts[s];
  }
}

// Height and radius must both be emptied: the count looks at the height, while the radius sort
// uses r to move the slot back.
void empty_slot(HullOffsets& o, int p, int s) {
  o.offset_y(p, s) = kEmptyOffset;
  o.offset_z(p, s) = kEmptyOffset;
  o.offset_r(p, s) = kEmptyOffset;
}

}  // namespace

void sort_stations_and_points(HullOffsets& o, int& nsta, int& npmax, OffsetPointCounts& counts) {
  if (nsta < 1) {
    nsta = 0;
    npmax = 0;
    return;
  }
  // Stations by x.  The point columns follow their stations below, one
  // station at a time through a copy of the moved column.
  RangeArray<double, 1, kMaxOffsetStations> key;
  RangeArray<int, 1, kMaxOffsetStations> order;
  for (int s = 1; s <= nsta; ++s) key[s] = o.offset_station_x[s];
  shell_sort_order(key, order, nsta);

  // Points of every (original) station by height.
  for (int s = 1; s <= nsta; ++s) sort_station_points(o, s, npmax, false);

  // Reorder the columns: follow each cycle of the permutation.
  RangeArray<bool, 1, kMaxOffsetStations> placed{};
  PointKeys y, z, r;
  // order[t] names the column that belongs at t. For x = 3, 1, 2 the order is 2, 3, 1: column 1 is
  // saved, 1 takes column 2, 2 takes column 3, and 3 takes the saved one.
  for (int start = 1; start <= nsta; ++start) {
    if (placed[start] || order[start] == start) {
      placed[start] = true;
      continue;
    }
    // Save the column at `start`, then pull each source into its target.
    const double x_saved = o.offset_station_x[start];
    for (int p = 1; p <= npmax; ++p) {
      y[p] = o.offset_y(p, start);
      z[p] = o.offset_z(p, start);
      r[p] = o.offset_r(p, start);
    }
    int target = start;
    while (true) {
      const int source = order[target];
      placed[target] = true;
      if (source == start) {
        o.offset_station_x[target] = x_saved;
        for (int p = 1; p <= npmax; ++p) {
          o.offset_y(p, target) = y[p];
          o.offset_z(p, target) = z[p];
          o.offset_r(p, target) = r[p];
        }
        break;
      }
      o.offset_station_x[target] = o.offset_station_x[source];
      for (int p = 1; p <= npmax; ++p) {
        o.offset_y(p, target) = o.offset_y(p, source);
        o.offset_z(p, target) = o.offset_z(p, source);
        o.offset_r(p, target) = o.offset_r(p, source);
      }
      target = source;
    }
  }

  recount(o, nsta, npmax, counts);
  // Empty x values sort to the end, so cutting nsta at the last filled one drops only those
  // stations.
  int last = 0;
  for (int s = 1; s <= nsta; ++s) {
    if (o.offset_station_x[s] != kEmptyOffset) last = s;
  }
  nsta = last;
}

std::string describe_station(int m, double file_x) {
  // The longest text, with an 11-character number and a 13-character x, needs 47 characters, so it
  // fits.
  char text[64];
  std::snprintf(text, sizeof text, "station %d from aft, x = %.6g", m, file_x);
  return text;
}

std::string describe_offsets_station(const HullOffsets& o, bool xaxis, int m) {
  return describe_station(m, xaxis ? o.offset_station_x[m] : -o.offset_station_x[m]);
}

OrientationStatus check_offsets_orientation(HullOffsets& o, int nsta, const OffsetPointCounts& counts, bool xaxis,
                                            double& half_beam, textio::Units& units) {
  auto console = [&units](const char* text) { textio::write_list(units, textio::kConsoleOutput, text); };
  if (nsta < 3) {
    console("at least 3 stations required in the offset-file");
    return OrientationStatus::too_few_stations;
  }
  // For 21 stations this gives 11, 5 and 17. With 3 it gives 2, 1 and 3, but with 2 stations a
  // would be 0, outside the 1-based columns.
  const int mid = (nsta + 1) / 2;
  const int a = (nsta + 1) / 4;
  const int b = 2 * mid - a;
  if (counts[mid] < 1 || counts[a] < 1 || counts[b] < 1) {
    console("at least 8 points per section required");
    const int empty = counts[a] < 1 ? a : counts[mid] < 1 ? mid : b;
    textio::write_list(units, textio::kConsoleOutput, describe_offsets_station(o, xaxis, empty) + ": it has no points");
    return OrientationStatus::empty_station;
  }
  const int top = counts[mid];
  if (o.offset_y(1, mid) > o.offset_y(top, mid)) {
    console("wrong value for ZAXIS, Y-keel larger than Y-deck");
    return OrientationStatus::zaxis_wrong;
  }
  if (1.01 * o.offset_y(counts[a], a) < o.offset_y(counts[b], b)) {
    console("is parameter XAXIS correct ?");
    console("fore-body is wider than after-body !");
    console("ship might be sailing backwards !");
    console("      execution continues        ");
    textio::write_list(units, kReportUnit, "ship might be sailing backwards !");
  }
  // Assigned only after the checks that can return early, so a refused hull leaves the caller's
  // value unchanged.
  half_beam = o.offset_y(top, mid);
  for (int s = 1; s <= nsta; ++s) {
    const double z_low = o.offset_z(1, s);
    for (int p = 1; p <= counts[s]; ++p) {
      const double dy = o.offset_y(p, s);
      const double dz = o.offset_z(p, s) - z_low;
      o.offset_r(p, s) = std::sqrt(dy * dy + dz * dz);
    }
  }
  return OrientationStatus::ok;
}

// Needs r set for every occupied slot. Slots emptied by merging go to the back here, and the
// recount then shrinks the counts and npmax.
void sort_points_by_radius(HullOffsets& o, int nsta, int& npmax, OffsetPointCounts& counts) {
  for (int s = 1; s <= nsta; ++s) sort_station_points(o, s, npmax, true);
  recount(o, nsta, npmax, counts);
}

void flatten_below_lowest_point(HullOffsets& o, int nsta, const OffsetPointCounts& counts) {
  for (int s = 1; s <= nsta; ++s) {
    const int c = counts[s];
    if (c < 1) continue;
    // Starting at the last slot decides ties: heights 0, 0.1, 0 keep d = 3, so all three slots
    // become level.
    int d = c;
    for (int p = 1; p <= c; ++p) {
      if (o.offset_z(p, s) < o.offset_z(d, s)) d = p;
    }
    if (d > 1) {
      const double z_low = o.offset_z(d, s);
      for (int p = 1; p <= d; ++p) {
        o.offset_z(p, s) = z_low;
        // With no height difference left, the distance from the centreline point is the
        // half-breadth itself.
        o.offset_r(p, s) = o.offset_y(p, s);
      }
    }
  }
}

void merge_close_points(HullOffsets& o, int nsta, int npmax, double tol, double eps) {
  const double limit = tol + eps;
  for (int s = 1; s <= nsta; ++s) {
    // The innermost point is kept unaveraged so that it does not drift off the centreline.
    if (o.offset_r(2, s) - o.offset_r(1, s) <= limit) {
      o.offset_y(2, s) = o.offset_y(1, s);
      o.offset_z(2, s) = o.offset_z(1, s);
      o.offset_r(2, s) = o.offset_r(1, s);
      empty_slot(o, 1, s);
    }
    for (int k = 2; k <= npmax - 1; ++k) {
      if (o.offset_r(k + 1, s) - o.offset_r(k, s) <= limit || o.offset_z(k, s) > o.offset_z(k + 1, s)) {
        // The mean goes into the upper slot, which the next pass compares again, so merges chain.
        // With a limit of 0.2, distances 1.0, 1.1, 1.2 give 1.05 and then 1.125, not the plain
        // mean 1.1. A downward step from (0.75, 0.875) to (1.25, 0.625) becomes (1.0, 0.75).
        o.offset_y(k + 1, s) = 0.5 * (o.offset_y(k, s) + o.offset_y(k + 1, s));
        o.offset_z(k + 1, s) = 0.5 * (o.offset_z(k, s) + o.offset_z(k + 1, s));
        o.offset_r(k + 1, s) = 0.5 * (o.offset_r(k, s) + o.offset_r(k + 1, s));
        empty_slot(o, k, s);
      }
    }
  }
}

}  // namespace brevanto
