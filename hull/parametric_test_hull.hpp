// A parametric sailing-yacht canoe body for tests that need a hull with given
// form ratios (prismatic coefficient, centre of buoyancy, slenderness, beam
// over draught, length over beam) whose lines are not at hand: the hull is
// written as an offsets file, read and processed like any other hull, and
// measured upright.
//
// Lines, with xi = x / lwl running from 0 at the aft end of the design
// waterline to 1 at its forward end (heights above the design waterline):
//  - section-area curve A(xi) = Ax f(xi), f = (1 - u^2)^s with u the distance
//    from the largest section at xi = 0.5 over the half length, exponent s_aft
//    aft of it and s_fwd forward of it; the two exponents give the prismatic
//    coefficient and the centre of buoyancy (closed form:
//    integral of (1 - u^2)^s over 0..1 = sqrt(pi) Gamma(s + 1) / (2 Gamma(s + 3/2)),
//    its first moment 1 / (2 (s + 1)));
//  - waterline breadth b = B f^e and draught t = T f^(1 - e), so every
//    section has the midship coefficient Cm = Ax / (B T): below the waterline
//    the half-breadth is (b/2)(1 - (z/t)^p) at depth z, p = Cm / (1 - Cm).
//    Forward e = 1/2 (a straight raked stem and a finite entrance angle); aft
//    e is chosen so that the centre of flotation lies 1 % of lwl aft of the
//    centre of buoyancy, as on yachts of the series (wide, shallow runs);
//  - topsides straight from the waterline to the sheer, a constant height F
//    above the water, at the deck half-breadth D(xi) (an ellipse forward of
//    xi = 0.45, widest there at 0.52 B, narrowing to 0.7 of that at the
//    transom);
//  - overhangs: a bow overhang to xi = 1.07 whose stem rises straight from
//    the waterline to 0.85 F, and a stern overhang to a dry transom at
//    xi = -0.07, 0.025 lwl above the water; their sections run straight from
//    the centreline up to the deck edge.
// A small fin keel and a small spade rudder are placed (the hull processing
// needs both); their volumes are added to the case displacement so that the
// canoe body displaces the target volume at the design waterline.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/upright_hydrostatics.hpp"
#include "state/foil_strip_data.hpp"
#include "state/loading_condition.hpp"
#include "state/wave_added_resistance.hpp"

namespace brevanto::parametric_hull {

// Form ratios as the systematic-series data give them.
struct HullRatios {
  double lcb_pct;       // centre of buoyancy, per cent of lwl from midships (negative aft)
  double cp;            // prismatic coefficient
  double l_over_vol13;  // lwl over the cube root of the displaced volume
  double b_over_t;      // waterline beam over canoe-body draught
  double l_over_b;      // lwl over waterline beam
};

// Area under (1 - u^2)^s on 0..1 and its first moment about u = 0.
inline double area_integral(double s) {
  return std::sqrt(3.141592653589793) * std::tgamma(s + 1.0) / (2.0 * std::tgamma(s + 1.5));
}
inline double moment_integral(double s) { return 1.0 / (2.0 * (s + 1.0)); }

struct ParametricHull {
  double lwl = 10.0;
  double beam = 0.0;
  double draft = 0.0;
  double volume = 0.0;  // canoe body below the design waterline
  double ax = 0.0;      // largest section
  double cm = 0.0;
  double p = 0.0;       // section exponent
  double s_aft = 0.0;
  double s_fwd = 0.0;
  double freeboard = 0.0;
  double breadth_share_aft = 0.5;

  static constexpr double kXiMax = 0.5;       // largest section
  static constexpr double kXiTransom = -0.07;
  static constexpr double kXiStem = 1.07;
  static constexpr double kXiDeck = 0.45;     // widest deck
  static constexpr double kLcfAftOfLcb = -1.0;  // centre of flotation, per cent of lwl from the centre of buoyancy

  ParametricHull(const HullRatios& r, double length) : lwl(length) {
    beam = lwl / r.l_over_b;
    draft = beam / r.b_over_t;
    volume = std::pow(lwl / r.l_over_vol13, 3.0);
    ax = volume / (r.cp * lwl);
    cm = ax / (beam * draft);
    p = cm / (1.0 - cm);
    freeboard = 0.09 * lwl;
    fit_exponents(r.cp, 0.5 + r.lcb_pct / 100.0);
    fit_flotation(0.5 + (r.lcb_pct + kLcfAftOfLcb) / 100.0);
  }

  // Prismatic coefficient and centre of buoyancy (fraction of lwl from the
  // aft end) of the exponent pair.
  static void form_of(double sa, double sf, double& cp, double& lcb) {
    const double h = kXiMax;
    cp = h * area_integral(sa) + (1.0 - h) * area_integral(sf);
    const double m = h * h * (area_integral(sa) - moment_integral(sa)) +
                     (1.0 - h) * (h * area_integral(sf) + (1.0 - h) * moment_integral(sf));
    lcb = m / cp;
  }

  // Nested bisections in log s: for each aft exponent the forward one that
  // gives the prismatic coefficient; the aft one for the centre of buoyancy
  // (a finer run moves it forward).
  void fit_exponents(double cp_target, double lcb_target) {
    auto fwd_for = [&](double sa) {
      double lo = 1e-2, hi = 1e2;
      for (int i = 0; i < 200; ++i) {
        const double mid = std::sqrt(lo * hi);
        double cp, lcb;
        form_of(sa, mid, cp, lcb);
        (cp > cp_target ? lo : hi) = mid;
      }
      return std::sqrt(lo * hi);
    };
    double lo = 1e-2, hi = 1e2;
    for (int i = 0; i < 200; ++i) {
      const double sa = std::sqrt(lo * hi);
      double cp, lcb;
      form_of(sa, fwd_for(sa), cp, lcb);
      (lcb < lcb_target ? lo : hi) = sa;
    }
    s_aft = std::sqrt(lo * hi);
    s_fwd = fwd_for(s_aft);
  }

  double area_shape(double xi) const {
    if (xi <= 0.0 || xi >= 1.0) return 0.0;
    const double u = xi < kXiMax ? (kXiMax - xi) / kXiMax : (xi - kXiMax) / (1.0 - kXiMax);
    return std::pow(1.0 - u * u, xi < kXiMax ? s_aft : s_fwd);
  }
  // Share of the section-area shape that goes into the breadth: 1/2 forward
  // of the largest section, breadth_share_aft behind it.
  double breadth_share(double xi) const { return xi < kXiMax ? breadth_share_aft : 0.5; }
  double half_breadth_wl(double xi) const { return 0.5 * beam * std::pow(area_shape(xi), breadth_share(xi)); }
  double draught(double xi) const { return draft * std::pow(area_shape(xi), 1.0 - breadth_share(xi)); }

  // Centre of flotation, fraction of lwl from the aft end (Simpson's rule).
  double flotation_centre() const {
    const int n = 4000;
    double a = 0.0, m = 0.0;
    for (int i = 0; i <= n; ++i) {
      const double xi = static_cast<double>(i) / n;
      const double w = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
      const double b = half_breadth_wl(xi);
      a += w * b;
      m += w * b * xi;
    }
    return m / a;
  }

  // The breadth share aft that puts the centre of flotation at lcf (a wider,
  // shallower run moves it aft).
  void fit_flotation(double lcf_target) {
    double lo = 0.05, hi = 0.95;
    for (int i = 0; i < 60; ++i) {
      breadth_share_aft = 0.5 * (lo + hi);
      (flotation_centre() < lcf_target ? lo : hi) = breadth_share_aft;
    }
    breadth_share_aft = 0.5 * (lo + hi);
  }
  double deck_half_breadth(double xi) const {
    const double d = 0.52 * beam;
    if (xi >= kXiDeck) {
      const double v = (xi - kXiDeck) / (kXiStem + 0.02 - kXiDeck);
      return d * std::sqrt(1.0 - v * v);
    }
    const double v = (kXiDeck - xi) / (kXiDeck - kXiTransom);
    return d * (1.0 - 0.3 * v * v);
  }
  // Height of the centreline above the water at an overhang station.
  double keel_height(double xi) const {
    if (xi >= 1.0) return 0.85 * freeboard * (xi - 1.0) / (kXiStem - 1.0);
    if (xi <= 0.0) return 0.025 * lwl * xi / kXiTransom;
    return 0.0;
  }

  // `count` stations evenly from the transom to the stem; heights above the
  // design waterline, x from the aft end of the waterline.
  std::vector<hull_test::OffsetStation> stations(int count) const {
    std::vector<hull_test::OffsetStation> list;
    for (int s = 0; s < count; ++s) {
      const double xi = kXiTransom + (kXiStem - kXiTransom) * s / (count - 1);
      hull_test::OffsetStation st;
      st.x = xi * lwl;
      const double deck = deck_half_breadth(xi);
      const double t = draught(xi);
      if (t > 1e-9) {
        const double half = half_breadth_wl(xi);
        for (int i = 0; i <= 40; ++i) {  // keel to waterline
          const double w = static_cast<double>(i) / 40.0;
          const double z = t * (1.0 - w);  // depth
          st.points.emplace_back(half * (1.0 - std::pow(z / t, p)), -z);
        }
        for (int i = 1; i <= 12; ++i) {
          const double w = i / 12.0;
          st.points.emplace_back(half + (deck - half) * w, freeboard * w);
        }
      } else {
        const double h = keel_height(xi);
        for (int i = 0; i <= 24; ++i) {
          const double w = i / 24.0;
          st.points.emplace_back(deck * w, h + (freeboard - h) * w);
        }
      }
      list.push_back(st);
    }
    return list;
  }
};

// Form ratios of a processed hull, measured upright at its matched waterline.
inline HullRatios measured_ratios(const hull_test::HullBlocks& b) {
  const UprightHull& u = b.upright;
  const HullSections& hs = b.sections;
  const double x_mid = 0.5 * (hs.x_wl_fwd + hs.x_wl_aft);
  return HullRatios{100.0 * (u.lcb_canoe - x_mid) / u.lwl, u.canoe_volume / (hs.ax_upright * u.lwl),
                    u.lwl / std::cbrt(u.canoe_volume), u.bwl / u.tc, u.lwl / u.bwl};
}

// The hull read from its offsets and processed with a small keel and rudder,
// measured upright; `canoe_volume` is the canoe body's volume at the matched
// waterline.
struct ProcessedHull {
  std::unique_ptr<hull_test::HullBlocks> b;
  FoilStripData foil;
  bool ok = false;
  std::string console;
};

inline ProcessedHull process(const ParametricHull& h, int station_count = 45) {
  ProcessedHull out;
  hull_test::ScratchFolder folder;
  folder.write("OFFSETS/OFFS_PAR.TXT", hull_test::write_format3(h.stations(station_count)));
  double extra_volume = 0.0;  // keel and rudder, learnt from a first pass
  for (int pass = 0; pass < 2; ++pass) {
    out.b = hull_test::make_blocks();
    auto& b = *out.b;
    b.upright.VOLUME = h.volume + extra_volume;
    b.rig.x_reference = 0.6 * h.lwl;
    b.rig.HTACK = h.freeboard;
    b.rig.HBOOM = h.freeboard + 1.0;
    b.mast.DMAST1 = 0.1;
    for (int k = 1; k <= 8; ++k) {
      b.keel.keel_chord[k] = 0.03 * h.lwl;
      b.keel.keel_tc[k] = 0.12;
      b.strips.strip_theta(k) = std::sin((k - 1) * 3.141592653589793 / 16.0);
    }
    b.keel.keel_depth = 0.03 * h.lwl;
    b.keel.keel_value2 = 0.7;
    b.keel.keel_value1 = 0.01 * h.lwl;
    b.keel.keel_x_input = 0.5 * h.lwl;
    b.rudder.rudder_x = 0.06 * h.lwl;
    b.rudder.rudder_value3 = 0.03 * h.lwl;
    b.rudder.rudder_value4 = 0.01 * h.lwl;
    b.rudder.rudder_chord_root = 0.02 * h.lwl;
    b.rudder.rudder_chord_tip = 0.015 * h.lwl;
    b.rudder.rudder_tc_root = 0.12;
    b.rudder.rudder_tc_tip = 0.12;
    b.rudder.rudder_section_factor = 0.68;
    b.rudder.rudder_cos_cant = 1.0;
    hull_test::Session session(folder.path());
    HullSetup setup = b.setup();
    out.ok = read_hull_offsets(session.units, "PAR", setup) == HullReadStatus::ok;
    out.console = session.console();
    if (!out.ok) return out;
    extra_volume = b.upright.VOLUME - b.upright.canoe_volume;
    if (pass == 0) continue;
    LoadingCondition load;
    WaveAddedResistance waves;
    waves.kyy = 0.25 * h.lwl;
    UprightResults upright;
    out.ok = compute_upright_hydrostatics(b.constants, b.strips, b.bulb, b.sections, b.upright, b.keel, b.rudder,
                                          out.foil, load, b.rig, waves, upright, session.units) == UprightStatus::ok;
    out.console += session.console();
    b.upright.half_bwl = 0.5 * b.upright.bwl;
    b.upright.station_stride = b.sections.last_station / 10 + 2;
  }
  return out;
}

// A processed hull with the given ratios: the lines are drawn once, their
// processed form measured, and drawn again with the targets moved by what
// the stations and the waterline ends took off (a few tenths of a per cent
// of length in the centre of buoyancy, less elsewhere).
inline ProcessedHull process_to_ratios(const HullRatios& target, double lwl) {
  ProcessedHull first = process(ParametricHull(target, lwl));
  if (!first.ok) return first;
  const HullRatios got = measured_ratios(*first.b);
  const HullRatios aim{target.lcb_pct + (target.lcb_pct - got.lcb_pct), target.cp + (target.cp - got.cp),
                       target.l_over_vol13 * target.l_over_vol13 / got.l_over_vol13,
                       target.b_over_t * target.b_over_t / got.b_over_t,
                       target.l_over_b * target.l_over_b / got.l_over_b};
  return process(ParametricHull(aim, lwl));
}

}  // namespace brevanto::parametric_hull
