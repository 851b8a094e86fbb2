/*
 * Turns events of the optimiser into fixed message lines, with the diagnostic level deciding which
 * are built and whether they go to the channel, the console or both. Channel lines obtain their
 * unit through channel(), so the file is opened by the first line that needs it. end_of_call has
 * to come last, as it may close that file.
 */
#include "optimiser/diagnostics.hpp"

#include "optimiser/unit_box.hpp"

namespace brevanto {

int OptimiserDiagnostics::channel() {
  // After a close, one more channel line would reopen the file and replace its content.
  if (!caller_owns_channel_ && !units_.is_connected(kOptimiserChannel)) open_channel();
  return channel_;
}

void OptimiserDiagnostics::evaluation_failed() {
  free_form(writ_ > 0, false, "function failed to evaluate!");
  free_form(writ_ > 0, false, "Setting f := fscale.");
}

void OptimiserDiagnostics::model_not_positive_definite() {
  // At writ = 10 the level is 0, so this line is dropped, while the reset line below still
  // appears.
  const bool on = level() > 0;
  free_form(on, on && console_copy(), "B not positive definite");
}

void OptimiserDiagnostics::inverse_hessian_reset() {
  const bool on = writ_ > 0;
  free_form(on, on && console_copy(), "inverse Hessian not positive ", "definite, restart update with identity");
}

void OptimiserDiagnostics::best_point_taken(int n, double fz, double fscale, const OptimiserPoint& z,
                                            const OptimiserPoint& u, const OptimiserPoint& l) {
  const int lj = jump_level();
  if (lj <= 0) return;
  // writ = 10 stays at jump level 10, so the value is printed scaled and no point is listed. writ
  // = 13 gives 3: fz = -0.75 with fscale 6 prints -4.5.
  const bool own_units = lj == 3 || lj == 4;
  const double value = own_units ? fscale * fz : fz;
  const OptimiserPoint point = own_units ? unscale_variables(n, z, u, l) : z;
  free_form(true, false, "Minimum Taken: f = ", value);
  free_form(false, console_copy(), "Minimum Taken: f  = ", value);
  if (lj == 2 || lj == 4) {
    free_form(true, console_copy(), "unscaled x");
    for (int i = 1; i <= n; ++i) fixed(true, console_copy(), "(' xiff(',I3,')     = ',E17.10)", i, point(i));
  }
}

void OptimiserDiagnostics::iteration_header() {
  free_form(true, console_copy(), " m     ||x||        f          ||g||", "         h        cuts");
}

void OptimiserDiagnostics::end_of_call(const double* history, int count) {
  if (writ_ <= 0) return;
  free_form(true, console_copy(), "f history (unscaled)");
  for (int k = 0; k < count; ++k) free_form(true, console_copy(), history[k]);
  if (writ_ > 10 && !caller_owns_channel_) close_channel();
}

}  // namespace brevanto
