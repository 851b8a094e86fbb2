// Which of the optimiser's lines the diagnostic level asks for, and where
// they go.
//
// The optimiser writes on two units of the record layer: the console and its
// diagnostic channel.  The channel is unit 31, connected to the file
// "optimiser.out" in the working folder on its first line (created, or its
// old content replaced); with option(5) = 1 the channel is the caller's unit
// option(6), which the optimiser neither opens nor closes.
//
// The level: writ = 0 writes nothing but the console lines of rejected
// inputs; L = writ - 10 (writ >= 10) or writ picks the lines on the channel,
// and writ > 10 copies them to the console.  Lines are free-form records
// (one leading blank) unless a layout is given.  At writ = 0 nothing here
// builds a line or allocates.
#pragma once

#include <string_view>

#include "optimiser/objective_ref.hpp"
#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"
#include "textio/units.hpp"

namespace brevanto {

inline constexpr int kOptimiserChannel = 31;
inline constexpr std::string_view kOptimiserChannelFile = "optimiser.out";

class OptimiserDiagnostics {
 public:
  // option5, option6: the channel switches of the call (option(5), option(6)).
  OptimiserDiagnostics(int writ, int option5, int option6, textio::Units& units)
      : writ_(writ), caller_owns_channel_(option5 == 1), channel_(option5 == 1 ? option6 : kOptimiserChannel),
        units_(units) {}

  int writ() const { return writ_; }
  // L: writ less 10 when writ >= 10.
  int level() const { return writ_ >= 10 ? writ_ - 10 : writ_; }
  // L' of the best-point jump: writ less 10 only when writ > 10.
  int jump_level() const { return writ_ > 10 ? writ_ - 10 : writ_; }
  bool console_copy() const { return writ_ > 10; }
  bool caller_owns_channel() const { return caller_owns_channel_; }
  int channel_unit() const { return channel_; }

  // Connects the program's channel to "optimiser.out", replacing an open one.
  void open_channel() { units_.open_output(kOptimiserChannel, kOptimiserChannelFile); }
  void close_channel() { units_.close(kOptimiserChannel); }

  // One free-form record on the channel and/or the console.
  template <class... Items>
  void free_form(bool on_channel, bool on_console, const Items&... items) {
    if (on_channel) textio::write_list(units_, channel(), items...);
    if (on_console) textio::write_list(units_, textio::kConsoleOutput, items...);
  }
  // One record of a fixed-field layout on the channel and/or the console.
  template <class... Items>
  void fixed(bool on_channel, bool on_console, std::string_view layout, const Items&... items) {
    if (on_channel) textio::write_fixed(units_, channel(), layout, items...);
    if (on_console) textio::write_fixed(units_, textio::kConsoleOutput, layout, items...);
  }

  void evaluation_failed();
  void model_not_positive_definite();
  void inverse_hessian_reset();
  // The jump to the best point (scaled value fz, unit-box point z).
  void best_point_taken(int n, double fz, double fscale, const OptimiserPoint& z, const OptimiserPoint& u,
                        const OptimiserPoint& l);
  // The iteration header " m     ||x||        f          ||g||" +
  // "         h        cuts" on the channel (console at writ > 10).
  void iteration_header();
  // "f history (unscaled)" and the values, then the channel closed at
  // writ > 10 unless the caller owns it.
  void end_of_call(const double* history, int count);

 private:
  // The channel unit, connected to its file when the program owns it.
  int channel();

  int writ_;
  bool caller_owns_channel_;
  int channel_;
  textio::Units& units_;
};

}  // namespace brevanto
