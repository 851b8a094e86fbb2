// FoilDragThicknessTables: the thickness corrections of the three section
// families' profile drag, fixed data.
//
// Each row holds log10 Re (at the breakpoints of the family's own drag fit)
// and then the change l of the drag coefficient at each angle-of-attack node
// for the family's thickness step:
//   type64: nodes 0, 2, 5, 10 degrees; l is the change from t/c 0.1306 to 0.10;
//   type63: nodes 0, 5, 10 degrees;    l is the change from t/c 0.15 to 0.12;
//   type0:  nodes 0, 5, 10 degrees;    l is the change from t/c 0.12 to 0.15.
// Element (0, row) is log10 Re, element (j, row) the value at angle node j.
// Rows are in increasing Reynolds number.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct FoilDragThicknessTables {
  RangeArray<double, 1, 4> type64_angle_deg{};
  RangeArray2<double, 0, 4, 1, 11> type64{};
  RangeArray<double, 1, 3> type63_angle_deg{};
  RangeArray2<double, 0, 3, 1, 12> type63{};
  RangeArray<double, 1, 3> type0_angle_deg{};
  RangeArray2<double, 0, 3, 1, 13> type0{};
};

inline constexpr FoilDragThicknessTables foil_drag_thickness_tables{
    {{{0.0, 2.0, 5.0, 10.0}}},
    {{{
        // log10 Re      0 deg     2 deg     5 deg    10 deg
        5.20412,   -0.00130, -0.00127, 0.00046,  0.02397,
        5.69897,   -0.00074, -0.00036, -0.00055, 0.00330,
        6.0,       -0.00053, 0.00083,  -0.00048, 0.00157,
        6.30103,   -0.00035, 0.00000,  -0.00042, 0.00036,
        6.60206,   0.00014,  -0.00021, -0.00036, 0.00014,
        6.748188,  0.00069,  -0.00026, -0.00036, 0.00007,
        6.90309,   -0.00002, -0.00026, -0.00032, 0.00002,
        7.0,       -0.00018, -0.00025, -0.00030, 0.00001,
        7.20412,   -0.00019, -0.00020, -0.00028, 0.00004,
        7.50515,   -0.00013, -0.00021, -0.00025, 0.00000,
        7.845098,  -0.00031, -0.00030, -0.00023, -0.00001,
    }}},
    {{{0.0, 5.0, 10.0}}},
    {{{
        // log10 Re      0 deg     5 deg    10 deg
        5.20412,   -0.00121, 0.00122,  0.00389,
        5.69897,   -0.00069, -0.00002, 0.00120,
        6.0,       -0.00052, -0.00018, 0.00019,
        6.30103,   -0.00036, -0.00036, -0.00035,
        6.60206,   -0.00008, -0.00036, -0.00029,
        6.748188,  0.00007,  -0.00035, -0.00028,
        6.90309,   0.00003,  -0.00034, -0.00027,
        7.041393,  -0.00004, -0.00033, -0.00024,
        7.20412,   0.00000,  -0.00032, -0.00020,
        7.322219,  -0.00009, -0.00033, -0.00022,
        7.50515,   -0.00028, -0.00034, -0.00022,
        7.845098,  -0.00029, -0.00031, -0.00021,
    }}},
    {{{0.0, 5.0, 10.0}}},
    {{{
        // log10 Re      0 deg     5 deg    10 deg
        5.079181,  0.00152,  0.00036,  -0.00179,
        5.39794,   0.00119,  0.00006,  -0.00077,
        5.69897,   0.00084,  0.00032,  -0.00022,
        6.0,       0.00060,  0.00046,  -0.00023,
        6.30103,   0.00043,  0.00041,  -0.00004,
        6.60206,   0.00034,  0.00036,  0.00031,
        6.748188,  0.00028,  0.00033,  0.00035,
        6.90309,   0.00029,  0.00034,  0.00031,
        7.041393,  0.00026,  0.00033,  0.00031,
        7.20412,   0.00028,  0.00032,  0.00025,
        7.322219,  0.00028,  0.00030,  0.00023,
        7.50515,   0.00030,  0.00030,  0.00025,
        7.845098,  0.00029,  0.00029,  0.00020,
    }}},
};

}  // namespace brevanto
