#include "hull/section_shape_check.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "hull/offsets_cleaning.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTurnTolerance = 1e-3;  // of the station's height

// Greatest number of times one level is passed by the sequence v(1..151),
// turns smaller than tol ignored.  The sequence is split into monotone runs
// at its turning values; a level is passed once by every run whose range
// holds it strictly inside.
int most_passes(const double* v, double tol) {
  double turn[152];
  int n_turn = 0;
  turn[n_turn++] = v[0];
  int dir = 0;
  double ext = v[0];
  for (int i = 1; i < 151; ++i) {
    const double x = v[i];
    if (dir == 0) {
      if (std::fabs(x - ext) > tol) {
        dir = x > ext ? 1 : -1;
        ext = x;
      }
    } else if ((x - ext) * dir > 0.0) {
      ext = x;
    } else if ((ext - x) * dir > tol) {
      turn[n_turn++] = ext;
      dir = -dir;
      ext = x;
    }
  }
  if (dir != 0) turn[n_turn++] = ext;
  const int runs = n_turn - 1;
  if (runs <= 2) return runs;
  double sorted[152];
  std::copy(turn, turn + n_turn, sorted);
  std::sort(sorted, sorted + n_turn);
  int best = 0;
  for (int k = 0; k + 1 < n_turn; ++k) {
    if (!(sorted[k] < sorted[k + 1])) continue;
    const double level = 0.5 * (sorted[k] + sorted[k + 1]);
    int passes = 0;
    for (int r = 1; r < n_turn; ++r) {
      if ((turn[r - 1] - level) * (turn[r] - level) < 0.0) ++passes;
    }
    best = std::max(best, passes);
  }
  return best;
}

bool multiply_crossed(const HullSections& hs, int s) {
  const double tol = kTurnTolerance * (hs.point_z(1, s) - hs.point_z(151, s));
  double lee[151];
  double windward[151];
  for (int deg = 1; deg <= kMaxCheckedHeelDegrees; ++deg) {
    const double t = std::tan(deg * kPi / 180.0);
    for (int i = 1; i <= 151; ++i) {
      lee[i - 1] = hs.point_z(i, s) + t * hs.point_y(i, s);
      windward[i - 1] = hs.point_z(i, s) - t * hs.point_y(i, s);
    }
    if (most_passes(lee, tol) > 2 || most_passes(windward, tol) > 2) return true;
  }
  return false;
}

}  // namespace

int find_multiply_crossed_stations(const HullSections& hs, std::array<int, 53>& stations) {
  // Upright, depth falls strictly along every contour: one crossing a side.
  int n = 0;
  for (int s = 0; s <= hs.last_station; ++s) {
    if (multiply_crossed(hs, s)) stations[n++] = s;
  }
  return n;
}

void warn_multiply_crossed_stations(textio::Units& units, const HullSections& hs, const HullOffsets& offsets,
                                    bool xaxis) {
  std::array<int, 53> stations{};
  const int n = find_multiply_crossed_stations(hs, stations);
  if (n == 0) return;
  auto console = [&units](const std::string& text) { textio::write_list(units, textio::kConsoleOutput, text); };
  console(std::string("Warning: a heeled waterline meets the contour of the station") + (n > 1 ? "s" : "") +
          " below");
  console("more than twice on one side (hollow garboard, skeg or fairing); the immersed");
  console("areas there are outside the hull model:");
  for (int k = 0; k < n; ++k) console("  " + describe_offsets_station(offsets, xaxis, stations[k] + 1));
}

}  // namespace brevanto
