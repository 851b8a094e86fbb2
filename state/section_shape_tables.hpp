// SectionShapeTables: camber lines of the headsail sections over the chord
// (constant data), 21 points from the luff (t = 0) to the leech (t = 1),
// each camber normalised to a peak of 1.
//   shape_stations, camber_profile       the NACA-type section (headsails of
//                                        profile 1; also the mainsail
//                                        section of the sail drawings);
//   shape_stations_p, camber_parabola    the parabola 4 t (1 - t), stored
//                                        rounded.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct SectionShapeTables {
  RangeArray<double, 1, 21> shape_stations;
  RangeArray<double, 1, 21> camber_profile;
  RangeArray<double, 1, 21> shape_stations_p;
  RangeArray<double, 1, 21> camber_parabola;
};

inline constexpr SectionShapeTables kSectionShapeTables{
    {{{0.0, 0.03497869821, 0.07825587823, 0.1257439329, 0.1758472954, 0.2272881456, 0.2793651144,
       0.3228502186, 0.3839373474, 0.4360573237, 0.4879587805, 0.5396228146, 0.5910593065, 0.6423030142,
       0.6934834528, 0.7446385915, 0.7957674567, 0.8468690548, 0.8979423715, 0.9489863719, 1.0}}},
    {{{0.0, 0.32065262125, 0.56467956817, 0.74651073592, 0.87109523667, 0.9496660675, 0.9902947075, 1.0,
       0.9832158225, 0.9456852275, 0.89093777333, 0.82229394008, 0.74263127833, 0.65473638425,
       0.56429941467, 0.47287382925, 0.38043328167, 0.28695157817, 0.19240268225, 0.09676072192, 0.0}}},
    {{{0.0, 0.04451350877, 0.09037364389, 0.1375965136, 0.1861717588, 0.236053456, 0.2871507427,
       0.3393200614, 0.3923612361, 0.4460201984, 0.5, 0.5539798092, 0.6076387717, 0.6606799389,
       0.7128492653, 0.7639465556, 0.813828246, 0.8624034933, 0.9096263628, 0.955486496, 1.0}}},
    {{{0.0, 0.17012823089, 0.32882499933, 0.47465485794, 0.60604734556, 0.72132889278, 0.81878077889,
       0.89672783278, 0.95365558833, 0.988344725, 1.0, 0.98834471944, 0.95365557722, 0.89672782556,
       0.81878075667, 0.72132885833, 0.60604732278, 0.47465482661, 0.32882496567, 0.17012820228, 0.0}}},
};

}  // namespace brevanto
