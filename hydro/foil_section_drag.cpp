#include "hydro/foil_section_drag.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "hydro/foil_polynomial.hpp"
#include "state/foil_drag_thickness_tables.hpp"

namespace brevanto {

namespace {

using foil_fit::horner;
using foil_fit::Poly;

// The drag fit at one Reynolds number, piecewise in c = CL^2: the low piece
// for c <= t, the high piece above; where t2 is non-zero the low piece is
// itself split, the inner piece holding for c <= t2.  t = 0: one polynomial.
struct DragFit {
  double log_re;
  double width_up;  // log10 width of the interval up to the next higher breakpoint
  double t;
  double t2;
  Poly inner;
  Poly low;
  Poly high;
};

constexpr double piece_value(const DragFit& p, double c) {
  if (p.t > 0.0 && c > p.t) return horner(p.high, c);
  if (p.t2 > 0.0 && c <= p.t2) return horner(p.inner, c);
  return horner(p.low, c);
}

// Breakpoints from the top (Re 7e7) down.
constexpr std::array<DragFit, 11> kDrag64{{
    // log10 Re, width up, T, T2, piece c <= T2, piece c <= T, piece c > T
    {7.845098, 0.0, 0.0, 0.0, {}, {5, {0.00024804227, -0.0014575169, 0.0027643758, 0.00011875578, 0.0054175096}}, {}},  // Re 7e7
    {7.50515, 0.3399481, 0.199809, 0.0, {}, {4, {0.19911754, -0.052243191, 0.0029696544, 0.0057149751}}, {4, {0.00031181524, -0.00032345982, 0.0025192772, 0.0053126845}}},  // Re 3.2e7
    {7.20412, 0.30103, 0.1087021, 0.0, {}, {4, {1.8212712, -0.23312698, 0.0041889654, 0.00593}}, {4, {0.00026859234, -0.00039913406, 0.0031519217, 0.0056457252}}},  // Re 1.6e7
    {7.0, 0.20412, 0.0460961, 0.0, {}, {3, {0.80256448, -0.03634427, 0.00601}}, {5, {-0.0014604337, 0.0043966663, -0.0043027731, 0.0048931732, 0.0058346837}}},  // Re 1e7
    {6.90309, 0.09691, 0.04575321, 0.0, {}, {3, {0.62449321, -0.021578524, 0.00588}}, {4, {0.0010656931, -0.0019766266, 0.0045788458, 0.0060211721}}},  // Re 8e6
    {6.748188, 0.154902, 0.04575321, 0.0109412, {2, {0.060322671, 0.00508}}, {2, {0.020913307, 0.0055111842}}, {5, {-0.0025231894, 0.0076275669, -0.0075437957, 0.0065928713, 0.0062021677}}},  // Re 5.6e6
    {6.60206, 0.146128, 0.0451138, 0.011236, {2, {0.071199715, 0.00497}}, {2, {0.027746817, 0.0054582368}}, {6, {0.0094451149, -0.032291397, 0.041515899, -0.024332275, 0.010357818, 0.0063084483}}},  // Re 4e6
    {6.30103, 0.30103, 0.0454542, 0.0, {}, {3, {0.73929035, 0.0015963555, 0.00553}}, {5, {-0.010237479, 0.027885313, -0.025327336, 0.013826284, 0.0066562193}}},  // Re 2e6
    {6.0, 0.30103, 0.1009333, 0.0, {}, {4, {0.59022259, 0.17388741, 0.000015993177, 0.00641}}, {5, {-0.0091997023, 0.025183474, -0.022875258, 0.014435643, 0.0075766285}}},  // Re 1e6
    {5.69897, 0.30103, 0.1020164, 0.0, {}, {4, {2.7125459, -0.15327846, 0.0030902884, 0.00767}}, {5, {-0.030652967, 0.082157595, -0.073594729, 0.034515624, 0.0065337863}}},  // Re 5e5
    {5.20412, 0.49485002, 0.2522048, 0.0, {}, {4, {0.37513987, -0.044635668, 0.0041698451, 0.011251667}}, {4, {0.053075196, -0.067095801, 0.04299391, 0.0080505071}}},  // Re 1.6e5
}};

constexpr std::array<DragFit, 12> kDrag63{{
    // log10 Re, width up, T, T2, piece c <= T2, piece c <= T, piece c > T
    {7.845098, 0.0, 0.1177862, 0.0, {}, {4, {-0.12255608, 0.03228266, -0.00040416805, 0.00551}}, {5, {-0.0002911109, 0.00039441822, 0.00055878574, 0.0009698616, 0.005590019}}},  // Re 7e7
    {7.50515, 0.3399481, 0.203401, 0.012769, {2, {-0.0078314668, 0.00592}}, {4, {0.067268563, -0.021736652, 0.0032513552, 0.0057818875}}, {5, {-0.00091000575, 0.0031403745, -0.0035834499, 0.0038942192, 0.0054410993}}},  // Re 3.2e7
    {7.322219, 0.1829307, 0.112158, 0.0124323, {2, {0.0040217981, 0.00592}}, {3, {0.032709211, -0.0025711241, 0.0059969093}}, {4, {0.00062893759, -0.001301005, 0.0033863756, 0.0057566197}}},  // Re 2.1e7
    {7.20412, 0.1180993, 0.1112223, 0.012144, {2, {0.0049406952, 0.00592}}, {3, {0.037794756, -0.0020384093, 0.0059991806}}, {5, {-0.00058473358, 0.0024027707, -0.0032825143, 0.0045020119, 0.0057879931}}},  // Re 1.6e7
    {7.041393, 0.1627273, 0.1102904, 0.0116208, {2, {0.0077447069, 0.00591}}, {3, {0.039970301, -0.00021080441, 0.005997052}}, {6, {0.0056889821, -0.020215108, 0.027439445, -0.017768945, 0.0085237894, 0.0057058345}}},  // Re 1.1e7
    {6.90309, 0.1383027, 0.047786, 0.0, {}, {4, {1.2460268, -0.22957878, 0.0190072, 0.00575}}, {6, {0.0070203439, -0.025127453, 0.034228201, -0.022015508, 0.009944752, 0.0058454127}}},  // Re 8e6
    {6.748188, 0.154902, 0.0475676, 0.0, {}, {3, {-0.11104923, 0.024202784, 0.00557}}, {6, {0.0087213416, -0.031058531, 0.042161589, -0.02699005, 0.011744146, 0.0059751769}}},  // Re 5.6e6
    {6.60206, 0.146128, 0.0476112, 0.0, {}, {3, {-0.072983359, 0.026368582, 0.00556}}, {5, {-0.0046400283, 0.014381656, -0.015380517, 0.010709135, 0.0061972187}}},  // Re 4e6
    {6.30103, 0.30103, 0.049018, 0.0, {}, {3, {0.1337573, 0.0099680455, 0.006}}, {5, {-0.012280751, 0.034783734, -0.034127947, 0.018671017, 0.0060109031}}},  // Re 2e6
    {6.0, 0.30103, 0.1079123, 0.0, {}, {3, {0.10637334, 0.00054633277, 0.0068920727}}, {5, {-0.014471569, 0.04161275, -0.041887307, 0.024050418, 0.0060670129}}},  // Re 1e6
    {5.69897, 0.30103, 0.1854164, 0.0, {}, {4, {0.14260432, 0.019634267, 0.0016385151, 0.0081822431}}, {4, {0.014715922, -0.027641297, 0.025531682, 0.0062647133}}},  // Re 5e5
    {5.20412, 0.49485002, 0.2764656, 0.0, {}, {4, {0.11008403, -0.023640693, 0.0049347959, 0.012005426}}, {4, {0.095451477, -0.15369271, 0.097103657, -0.003239723}}},  // Re 1.6e5
}};

constexpr std::array<DragFit, 13> kDrag0{{
    {7.845098, 0.0, 0.0, 0.0, {}, {5, {0.000071732503, -0.00015018329, 0.00030364373, 0.0015125276, 0.0053599205}}, {}},  // Re 7e7
    {7.50515, 0.3399481, 0.0, 0.0, {}, {6, {-0.00011990598, -0.0000096424689, 0.0005060111, -0.00024242871, 0.0018427546, 0.0057977476}}, {}},  // Re 3.2e7
    {7.322219, 0.1829307, 0.0, 0.0, {}, {4, {0.00013985136, -0.000027304725, 0.0019929343, 0.0060376813}}, {}},  // Re 2.1e7
    {7.20412, 0.1180993, 0.0, 0.0, {}, {4, {0.00013246655, -0.000043208681, 0.0021243445, 0.0061880753}}, {}},  // Re 1.6e7
    {7.041393, 0.1627273, 0.0, 0.0, {}, {5, {-0.00051062171, 0.001373416, -0.0010275926, 0.0025628696, 0.006400538}}, {}},  // Re 1.1e7
    {6.90309, 0.1383027, 0.0, 0.0, {}, {6, {0.0014537328, -0.0046551075, 0.0056185257, -0.0029659581, 0.0030859166, 0.0065762415}}, {}},  // Re 8e6
    {6.748188, 0.154902, 0.0, 0.0, {}, {6, {0.0024700523, -0.0080983756, 0.0099176665, -0.0053832877, 0.0038712692, 0.0067776803}}, {}},  // Re 5.6e6
    {6.60206, 0.146128, 0.0, 0.0, {}, {5, {-0.00065272159, 0.0028260295, -0.0032332609, 0.0041043306, 0.0069664523}}, {}},  // Re 4e6
    {6.30103, 0.30103, 0.0, 0.0, {}, {5, {-0.0034271782, 0.0097257463, -0.0082008239, 0.0060309146, 0.0073617635}}, {}},  // Re 2e6
    {6.0, 0.30103, 0.0, 0.0, {}, {5, {-0.0022727527, 0.0064772993, -0.0052697951, 0.0067474764, 0.0078651178}}, {}},  // Re 1e6
    {5.69897, 0.30103, 0.0, 0.0, {}, {5, {0.0035953165, -0.0054426125, 0.0017404074, 0.0079807446, 0.0085469034}}, {}},  // Re 5e5
    {5.39794, 0.30103, 0.0, 0.0, {}, {6, {-0.028803324, 0.074871596, -0.0610348, 0.015740142, 0.010749084, 0.0096056705}}, {}},  // Re 2.5e5
    {5.079181, 0.318759, 0.0, 0.0, {}, {5, {-0.0023167966, 0.013653538, -0.0087750867, 0.0150011, 0.011976202}}, {}},  // Re 1.2e5
}};

// Zero-lift drag as a polynomial in log10 Re.
constexpr Poly kZeroLift64Low{6, {0.00274534069, -0.0802678827, 0.935693579, -5.43298295, 15.6992206, -18.0319114}};
constexpr Poly kZeroLift64High{6, {0.0072443941, -0.2750683, 4.1741756, -31.645056, 119.85234, -181.41239}};
constexpr double kZeroLift64Split = 6.798357943;
constexpr Poly kZeroLift63Low{5, {0.0015421345, -0.037842639, 0.350134, -1.4505203, 2.2805938}};
constexpr Poly kZeroLift63High{5, {0.00048564341, -0.014071311, 0.15136387, -0.7161104, 1.2622153}};
constexpr double kZeroLift63Split = 6.8462982;
constexpr Poly kZeroLift0{6, {-0.00013505046, 0.0047220666, -0.065941705, 0.45977114, -1.602072, 2.2422739}};

// Base drag at (c, f): the top fit at or above the top breakpoint, the lowest
// fit below the lowest one, otherwise linear in f between the two fits that
// bracket it.
template <std::size_t N>
double base_drag(const std::array<DragFit, N>& fits, double f, double c) {
  if (f >= fits[0].log_re) return piece_value(fits[0], c);
  for (std::size_t i = 1; i < N; ++i) {
    const DragFit& lo = fits[i];
    if (f >= lo.log_re) {
      const double cd_lo = piece_value(lo, c);
      const double cd_hi = piece_value(fits[i - 1], c);
      return cd_lo + (f - lo.log_re) / lo.width_up * (cd_hi - cd_lo);
    }
  }
  return piece_value(fits[N - 1], c);
}

// log10 Re of the fits.  A Reynolds number of zero or less has no logarithm;
// it counts as below the fitted range.
template <std::size_t N>
double log_reynolds(const std::array<DragFit, N>& fits, double re) {
  return re > 0.0 ? std::log10(re) : fits[N - 1].log_re;
}

// The zero-lift curves are not extrapolated beyond the fitted range either:
// outside it they are held at their end values.
template <std::size_t N>
double clamp_to_fits(const std::array<DragFit, N>& fits, double f) {
  return std::clamp(f, fits[N - 1].log_re, fits[0].log_re);
}

// Thickness change l at (f, angle) from a table whose column 0 is log10 Re and
// columns 1..NA the values at the angle nodes; rows in increasing Re.
template <int NA, int NR>
double thickness_change(const RangeArray2<double, 0, NA, 1, NR>& table,
                        const RangeArray<double, 1, NA>& angle, double f, double a) {
  int j = 1;
  while (j < NA - 1 && a > angle[j + 1]) ++j;
  const double wa = (a - angle[j]) / (angle[j + 1] - angle[j]);
  auto row_value = [&](int row) { return table(j, row) + wa * (table(j + 1, row) - table(j, row)); };

  if (f >= table(0, NR)) return row_value(NR);
  if (f <= table(0, 1)) return row_value(1);
  for (int i = NR - 1; i >= 1; --i) {
    if (table(0, i) <= f) {
      const double lo = row_value(i);
      const double hi = row_value(i + 1);
      return lo + (f - table(0, i)) / (table(0, i + 1) - table(0, i)) * (hi - lo);
    }
  }
  return row_value(1);
}

// One pass of a family at the pass angle a (degrees) and scaled c: base drag,
// thickness correction unless t/c is the family's reference thickness, and a
// floor at zero.  The floor holds at the reference thickness too: at high
// lift and low Reynolds number some fits fall below zero there, and a
// negative profile drag would act as thrust.
double pass_type64(double f, double c, double a, double tc) {
  double cd;
  if (c == 0.0) {
    const double fz = clamp_to_fits(kDrag64, f);
    cd = horner(fz < kZeroLift64Split ? kZeroLift64Low : kZeroLift64High, fz);
  } else {
    cd = base_drag(kDrag64, f, c);
  }
  if (tc != 0.1306) {
    const auto& t = foil_drag_thickness_tables;
    cd += thickness_change(t.type64, t.type64_angle_deg, f, a) * (0.1306 - tc) / 0.0306;
  }
  return std::max(cd, 0.0);
}

double pass_type63(double f, double c, double a, double tc) {
  double cd;
  if (a == 0.0) {
    const double fz = clamp_to_fits(kDrag63, f);
    cd = horner(fz < kZeroLift63Split ? kZeroLift63Low : kZeroLift63High, fz);
  } else {
    cd = base_drag(kDrag63, f, c);
  }
  if (tc != 0.15) {
    const auto& t = foil_drag_thickness_tables;
    cd += thickness_change(t.type63, t.type63_angle_deg, f, a) * (0.15 - tc) / 0.03;
  }
  return std::max(cd, 0.0);
}

double pass_type0(double f, double c, double a, double tc) {
  double cd;
  if (c == 0.0) {
    cd = horner(kZeroLift0, clamp_to_fits(kDrag0, f));
  } else {
    cd = base_drag(kDrag0, f, c);
  }
  if (tc != 0.12) {
    const auto& t = foil_drag_thickness_tables;
    cd += thickness_change(t.type0, t.type0_angle_deg, f, a) * (tc - 0.12) / 0.03;
  }
  return std::max(cd, 0.0);
}

// Up to 10 degrees one pass at the angle itself.  Beyond, passes at 10 and 9
// degrees with CL^2 scaled down to keep CL/alpha, and a linear extrapolation
// in CL^2 from those two points.  Where the 10-degree pass lies below the
// 9-degree one (high lift at low Reynolds number) the extrapolation runs
// downhill and can cross zero; like each pass it is held at zero there.
double section_drag(double (*pass)(double, double, double, double), double f, double cl2, double tc,
                    double alpha_deg) {
  if (alpha_deg <= 10.0) return pass(f, cl2, alpha_deg, tc);
  const double ratio = 10.0 / alpha_deg;
  const double c1 = cl2 * (ratio * ratio);
  const double cd1 = pass(f, c1, 10.0, tc);
  const double cd2 = pass(f, 0.81 * c1, 9.0, tc);
  return std::max(cd1 + (cl2 - c1) * (cd1 - cd2) / 0.19, 0.0);
}

}  // namespace

void eval_section_drag_type64(double re, double cl2, double& cd, double tc, double alpha_deg) {
  cd = section_drag(pass_type64, log_reynolds(kDrag64, re), cl2, tc, alpha_deg);
}

void eval_section_drag_type63(double re, double cl2, double& cd, double tc, double alpha_deg) {
  cd = section_drag(pass_type63, log_reynolds(kDrag63, re), cl2, tc, alpha_deg);
}

void eval_section_drag_type0(double re, double tc, double alpha_deg, double cl2, double& cd) {
  cd = section_drag(pass_type0, log_reynolds(kDrag0, re), cl2, tc, alpha_deg);
}

}  // namespace brevanto
