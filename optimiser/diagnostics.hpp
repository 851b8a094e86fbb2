// Where the optimiser's lines go, and which lines the diagnostic level asks for.
//
// The optimiser writes to two places: the console (an injected line sink) and
// its diagnostic channel (a text file of records, by default "./optimiser.out"
// in the working folder).  The level writ decides: 0 writes nothing but the
// console lines of rejected inputs; L = writ - 10 (writ >= 10) or writ picks
// the lines on the channel, and writ > 10 copies them to the console.
//
// Records are finished lines without a line terminator.  Nothing here
// allocates unless a line is actually written.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "optimiser/objective_ref.hpp"

namespace brevanto {

// A non-owning reference to a callable that takes one finished console record.
class LineSink {
 public:
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, LineSink> && std::invocable<F&, std::string_view>)
  LineSink(F& f)  // NOLINT: implicit, so that a lambda can be passed directly
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* object, std::string_view record) { (*static_cast<F*>(object))(record); }) {}

  void operator()(std::string_view record) const { call_(object_, record); }

 private:
  void* object_;
  void (*call_)(void*, std::string_view);
};

// The diagnostic channel: a sequential text file of records.
class DiagnosticChannel {
 public:
  virtual ~DiagnosticChannel() = default;
  // Connects the channel: an open file is closed first; the file is created
  // when missing and its old content is replaced.
  virtual void open() = 0;
  // Appends one record; a channel that is not connected is opened first.
  virtual void write(std::string_view record) = 0;
  // Completes the file and disconnects; closing a closed channel does nothing.
  virtual void close() = 0;
};

// The channel on a named file (by default "./optimiser.out").  An open that
// cannot be done throws FatalError::input_abort naming the file.
class FileDiagnosticChannel final : public DiagnosticChannel {
 public:
  explicit FileDiagnosticChannel(std::string path = "./optimiser.out");
  ~FileDiagnosticChannel() override;
  FileDiagnosticChannel(const FileDiagnosticChannel&) = delete;
  FileDiagnosticChannel& operator=(const FileDiagnosticChannel&) = delete;

  void open() override;
  void write(std::string_view record) override;
  void close() override;
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

// What the caller gives the optimiser to write on.
struct OptimiserOutput {
  LineSink console;
  DiagnosticChannel& channel;
};

// Free-form and fixed-field pieces of the optimiser's records.
// A free-form double in its 24 columns, a free-form integer in 12.
std::string free_form_real(double x);
std::string free_form_integer(int v);
// Iw and Ew.d fields (asterisks when the value does not fit).
std::string field_i(int width, int v);
std::string field_e(int width, int digits, double x);

// The two texts of the iteration header, joined.
std::string iteration_header_text();

// The level logic, bound to one call.
class OptimiserDiagnostics {
 public:
  OptimiserDiagnostics(int writ, bool caller_owns_channel, OptimiserOutput& output)
      : writ_(writ), caller_owns_channel_(caller_owns_channel), out_(output) {}

  int writ() const { return writ_; }
  // L: writ less 10 when writ >= 10.
  int level() const { return writ_ >= 10 ? writ_ - 10 : writ_; }
  // L' of the best-point jump: writ less 10 only when writ > 10.
  int jump_level() const { return writ_ > 10 ? writ_ - 10 : writ_; }
  bool console_copy() const { return writ_ > 10; }

  // A free-form record: one leading blank, then the text.
  static std::string record(std::string_view text) { return " " + std::string(text); }

  // On the channel when `to_channel`, copied to the console when also writ > 10.
  void channel_line(bool to_channel, std::string_view rec);
  void console_line(std::string_view rec) { out_.console(rec); }
  void channel_only(std::string_view rec) { out_.channel.write(rec); }

  void evaluation_failed();
  void model_not_positive_definite();
  void inverse_hessian_reset();
  // The jump to the best point: value and point as the level asks.
  void best_point_taken(int n, double scaled_value, double fscale, const OptimiserPoint& z,
                        const OptimiserPoint& u, const OptimiserPoint& l);
  void iteration_header();
  // "f history (unscaled)" and the values, then the channel closed at writ > 10
  // unless the caller owns it.
  void end_of_call(const double* history, int count);

  OptimiserOutput& output() { return out_; }
  bool caller_owns_channel() const { return caller_owns_channel_; }

 private:
  int writ_;
  bool caller_owns_channel_;
  OptimiserOutput& out_;
};

}  // namespace brevanto
