// Console warnings for keel and rudder Reynolds numbers outside the range of
// the section fits.
//
// warn_reynolds_range(units, keel, rudder, re_m): re_m is a Reynolds number
// per metre (the boat speed of the state evaluated last over the water's
// kinematic viscosity).  The keel's largest Reynolds number is re_m times the
// root chord keel_chord(1), its smallest re_m times the tip chord
// keel_chord(8); the rudder's is re_m times the mean of its waterline and tip
// chords.  The upper limit is 7e7 for every family; the lower limit 1.2e5 for
// section code 0 and 1.6e5 for codes 63 and 64; both comparisons are strict.
// The checks run by family, code 0 first, then 63, then 64, the keel before
// the rudder within a family, each for the foil whose code (KSTYPE, RSTYPE)
// matches.  Each breach writes three console records: the warning text and
// "extrapolation outside of tabulated drag-values" free-form, then "RE =" and
// the Reynolds number tested in the layout (A5,G9.3E1).  Nothing else
// changes; the run goes on and the fits hold their end values.
#pragma once

#include "state/keel_data.hpp"
#include "state/rudder_data.hpp"
#include "textio/units.hpp"

namespace brevanto {

void warn_reynolds_range(textio::Units& units, const KeelData& keel, const RudderData& rudder, double re_m);

}  // namespace brevanto
