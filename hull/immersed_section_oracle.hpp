// Test helpers of the immersed-hull tests: station contours written into a
// processed-hull block, the example yacht measured upright, and an
// independent reference for the immersed hull: each section is closed into a
// polygon (lee contour, mirrored windward contour, flat deck between the
// sheer points) and clipped by the heeled water plane; between stations the
// contours are lofted point by point in straight lines.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/upright_hydrostatics.hpp"
#include "state/boat_attitude.hpp"
#include "state/hull_sections.hpp"

namespace brevanto::immersed_test {

constexpr double kPi = 3.141592653589793;

// The boat heeled by deg degrees, with the heel's sine, cosine and tangent.
inline BoatAttitude heeled(double deg) {
  BoatAttitude a;
  a.Phi = deg * kPi / 180.0;
  a.sin_heel = std::sin(a.Phi);
  a.cos_heel = std::cos(a.Phi);
  a.tan_heel = std::tan(a.Phi);
  return a;
}

// Writes the contour (y_i, z_i), i = 1..151, into station s with its
// cumulative half-area, girth, depth intervals and keel-line depth.
inline void set_station(HullSections& hs, int s, double x, const std::function<std::pair<double, double>(int)>& pt) {
  hs.station_x(s) = x;
  for (int i = 1; i <= 151; ++i) {
    const auto [y, z] = pt(i);
    hs.point_y(i, s) = y;
    hs.point_z(i, s) = z;
  }
  hs.cum_area(1, s) = 0.0;
  hs.cum_girth(1, s) = 0.0;
  for (int i = 1; i <= 150; ++i) {
    const double dy = hs.point_y(i + 1, s) - hs.point_y(i, s);
    const double dz = hs.point_z(i, s) - hs.point_z(i + 1, s);
    hs.cum_area(i + 1, s) = hs.cum_area(i, s) + 0.5 * (hs.point_y(i, s) + hs.point_y(i + 1, s)) * dz;
    hs.cum_girth(i + 1, s) = hs.cum_girth(i, s) + std::sqrt(dy * dy + dz * dz);
  }
  hs.half_dz(1, s) = 0.5 * (hs.point_z(1, s) - hs.point_z(2, s));
  for (int i = 2; i <= 150; ++i) hs.half_dz(i, s) = 0.5 * (hs.point_z(i - 1, s) - hs.point_z(i + 1, s));
  hs.half_dz(151, s) = 0.5 * (hs.point_z(150, s) - hs.point_z(151, s));
  hs.keel_line_z(s) = hs.point_z(1, s);
}

// A circular section of radius r about (0, 0) from the keel point (0, r) up
// to 80 degrees above the horizontal.
inline std::pair<double, double> circle_point(double r, int i) {
  const double a = (-90.0 + 170.0 * (i - 1) / 150.0) * kPi / 180.0;
  return {i == 1 ? 0.0 : r * std::cos(a), -r * std::sin(a)};
}

// A quarter circle of radius r from the keel (0, r) to (r, 0), then a
// vertical topside up to the deck at depth -freeboard (points 101..151).
inline std::pair<double, double> bilge_wall_point(double r, double freeboard, int i) {
  if (i <= 101) {
    const double a = (-90.0 + 90.0 * (i - 1) / 100.0) * kPi / 180.0;
    return {i == 1 ? 0.0 : r * std::cos(a), -r * std::sin(a)};
  }
  return {r, -freeboard * (i - 101) / 50.0};
}

// A section clipped by the water: area, centroid and the chord of the
// water surface inside it.
struct Clipped {
  double area = 0.0;
  double y_c = 0.0;
  double z_c = 0.0;
  double chord = 0.0;
  double wet_perimeter = 0.0;  // immersed contour and deck, without the chord
};

// Section polygon from the 151-point half contour: lee side up, deck,
// windward side down.
inline std::vector<std::pair<double, double>> section_polygon(const double* y, const double* z) {
  std::vector<std::pair<double, double>> p;
  p.reserve(302);
  for (int i = 0; i < 151; ++i) p.emplace_back(y[i], z[i]);
  for (int i = 150; i >= 1; --i) p.emplace_back(-y[i], z[i]);
  return p;
}

// Clips the polygon by the water, z >= L - t y (depth below the surface).
inline Clipped clip_by_water(const std::vector<std::pair<double, double>>& poly, double L, double t) {
  auto depth = [&](const std::pair<double, double>& q) { return q.second - (L - t * q.first); };
  std::vector<std::pair<double, double>> out;
  std::vector<std::pair<double, double>> cross;
  const size_t n = poly.size();
  for (size_t k = 0; k < n; ++k) {
    const auto& P = poly[k];
    const auto& Q = poly[(k + 1) % n];
    const double dp = depth(P);
    const double dq = depth(Q);
    if (dp >= 0.0) out.push_back(P);
    if ((dp >= 0.0) != (dq >= 0.0)) {
      const double f = dp / (dp - dq);
      const std::pair<double, double> X{P.first + f * (Q.first - P.first), P.second + f * (Q.second - P.second)};
      out.push_back(X);
      cross.push_back(X);
    }
  }
  Clipped c;
  if (out.size() < 3) return c;
  double a2 = 0.0;
  double my = 0.0;
  double mz = 0.0;
  double perim = 0.0;
  for (size_t k = 0; k < out.size(); ++k) {
    const auto& P = out[k];
    const auto& Q = out[(k + 1) % out.size()];
    const double w = P.first * Q.second - Q.first * P.second;
    a2 += w;
    my += (P.first + Q.first) * w;
    mz += (P.second + Q.second) * w;
    perim += std::hypot(Q.first - P.first, Q.second - P.second);
  }
  c.area = std::fabs(a2) / 2.0;
  if (c.area > 0.0) {
    c.y_c = my / (3.0 * a2);
    c.z_c = mz / (3.0 * a2);
  }
  if (cross.size() == 2) c.chord = std::hypot(cross[1].first - cross[0].first, cross[1].second - cross[0].second);
  c.wet_perimeter = perim - c.chord;
  return c;
}

// Station s of a processed hull clipped at centreline depth L.
inline Clipped clip_station(const HullSections& hs, int s, double L, double t) {
  double y[151];
  double z[151];
  for (int i = 1; i <= 151; ++i) {
    y[i - 1] = hs.point_y(i, s);
    z[i - 1] = hs.point_z(i, s);
  }
  return clip_by_water(section_polygon(y, z), L, t);
}

// Immersed hull of the lofted sections at heel phi, sinkage Z and trim P.
struct LoftedHull {
  double volume = 0.0;
  double lcb = 0.0;
  double aw = 0.0;
  double lcf = 0.0;
  double rm = 0.0;   // first moment of immersed volume about the vertical through the origin, to lee
  double x_fwd = 0.0;
  double x_aft = 0.0;
  double ax = 0.0;   // largest immersed section
  double x_ax = 0.0;
  double bwl = 0.0;  // chord along the surface at x_ax
};

inline LoftedHull loft_and_clip(const HullSections& hs, double phi, double Z, double P, int per_gap = 40) {
  const double t = std::tan(phi);
  const double c = std::cos(phi);
  const double sn = std::sin(phi);
  LoftedHull h;
  bool wet_seen = false;
  double prev_x = 0.0;
  Clipped prev{};
  double sum_a = 0.0, sum_ax = 0.0, sum_b = 0.0, sum_bx = 0.0, sum_m = 0.0;
  for (int s = 0; s < hs.last_station; ++s) {
    for (int k = (s == 0 ? 0 : 1); k <= per_gap; ++k) {
      const double u = static_cast<double>(k) / per_gap;
      const double x = hs.station_x(s) + u * (hs.station_x(s + 1) - hs.station_x(s));
      double y[151];
      double z[151];
      for (int i = 1; i <= 151; ++i) {
        y[i - 1] = hs.point_y(i, s) + u * (hs.point_y(i, s + 1) - hs.point_y(i, s));
        z[i - 1] = hs.point_z(i, s) + u * (hs.point_z(i, s + 1) - hs.point_z(i, s));
      }
      const double L = Z - P * x / c;
      const Clipped cl = clip_by_water(section_polygon(y, z), L, t);
      if (cl.area > 0.0) {
        if (!wet_seen) h.x_aft = x;
        wet_seen = true;
        h.x_fwd = x;
        if (cl.area > h.ax) {
          h.ax = cl.area;
          h.x_ax = x;
          h.bwl = cl.chord;
        }
      }
      if (!(s == 0 && k == 0)) {
        // Trapezoid rule between neighbouring sections.
        const double dx = x - prev_x;
        sum_a += 0.5 * dx * (prev.area + cl.area);
        sum_ax += 0.5 * dx * (prev.area * prev_x + cl.area * x);
        sum_b += 0.5 * dx * (prev.chord + cl.chord);
        sum_bx += 0.5 * dx * (prev.chord * prev_x + cl.chord * x);
        const double mp = prev.area * (prev.y_c * c - prev.z_c * sn);
        const double mc = cl.area * (cl.y_c * c - cl.z_c * sn);
        sum_m += 0.5 * dx * (mp + mc);
      }
      prev = cl;
      prev_x = x;
    }
  }
  h.volume = sum_a;
  h.lcb = sum_a > 0.0 ? sum_ax / sum_a : 0.0;
  h.aw = sum_b;
  h.lcf = sum_b > 0.0 ? sum_bx / sum_b : 0.0;
  h.rm = sum_m;
  return h;
}

// The example yacht read from its offsets file, placed and measured upright,
// with the values the main program derives from the upright hull.
struct ExampleHull {
  std::unique_ptr<hull_test::HullBlocks> b;
  FoilStripData foil;
  bool ok = false;
};

inline ExampleHull load_example_hull() {
  ExampleHull e;
  hull_test::ScratchFolder folder;
  hull_test::fs::copy_file(testing::example_case_folder() / "OFFSETS" / "OFFS_EX1.TXT",
                           folder.path() / "OFFSETS" / "OFFS_EX1.TXT");
  e.b = hull_test::make_blocks();
  hull_test::set_example_case(*e.b, 2);
  hull_test::Session session(folder.path());
  HullSetup setup = e.b->setup();
  if (read_hull_offsets(session.units, "EX1", setup) != HullReadStatus::ok) return e;
  for (int k = 1; k <= 8; ++k) e.b->strips.strip_theta(k) = std::sin((k - 1) * kPi / 16.0);
  LoadingCondition load;
  WaveAddedResistance waves;
  waves.kyy = 2.35;
  UprightResults out;
  if (compute_upright_hydrostatics(e.b->constants, e.b->strips, e.b->bulb, e.b->sections, e.b->upright, e.b->keel,
                                   e.b->rudder, e.foil, load, e.b->rig, waves, out, session.units) !=
      UprightStatus::ok) {
    return e;
  }
  e.b->upright.half_bwl = 0.5 * e.b->upright.bwl;
  e.b->upright.station_stride = e.b->sections.last_station / 10 + 2;
  e.ok = true;
  return e;
}

}  // namespace brevanto::immersed_test
