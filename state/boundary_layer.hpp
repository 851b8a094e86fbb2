// BoundaryLayer: state of the hull's integral boundary layer.
//
// Case part, written by read_case_file: the hull roughness and the two
// constants of the smooth-to-rough friction blend.  The boundary-layer and
// body-flow routines add their own fields.
#pragma once

namespace brevanto {

struct BoundaryLayer {
  double surface_roughness = 0.0;     // hull roughness k, m
  double surface_roughness_19 = 0.0;  // 1.9 k, m
  double ln_sqrt50 = 0.0;             // 0.5 ln 50, start of the friction blend
  double ln14 = 0.0;                  // width of the blend, close to ln 14
};

}  // namespace brevanto
