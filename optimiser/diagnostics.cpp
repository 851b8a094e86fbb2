#include "optimiser/diagnostics.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "optimiser/unit_box.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {

// ---- the channel on a file ----------------------------------------------

FileDiagnosticChannel::FileDiagnosticChannel(std::string path) : path_(std::move(path)) {}

FileDiagnosticChannel::~FileDiagnosticChannel() { close(); }

void FileDiagnosticChannel::open() {
  close();
  file_ = std::fopen(path_.c_str(), "w");
  if (file_ == nullptr) throw FatalError::input_abort("cannot open the optimiser's diagnostic file " + path_);
}

void FileDiagnosticChannel::write(std::string_view rec) {
  if (file_ == nullptr) open();
  std::fwrite(rec.data(), 1, rec.size(), file_);
  std::fputc('\n', file_);
}

void FileDiagnosticChannel::close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

// ---- record pieces -------------------------------------------------------

namespace {

std::string right_justified(std::string_view text, int width) {
  if (static_cast<int>(text.size()) >= width) return std::string(text);
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + std::string(text);
}

}  // namespace

// A double in 24 columns: fixed notation with 15 significant digits in 19
// columns and 5 blanks when 0.1 <= |x| < 1e15, else d.ddddddddddddddddE+eee.
std::string free_form_real(double x) {
  char buf[64];
  const double a = std::fabs(x);
  if (a >= 0.1 && a < 1e15) {
    // Digits before the point of the value rounded to 15 significant digits.
    std::snprintf(buf, sizeof buf, "%.14e", a);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    int decimals = exponent >= 0 ? 14 - exponent : 15;
    if (decimals < 0) decimals = 0;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return right_justified(buf, 19) + "     ";
  }
  std::snprintf(buf, sizeof buf, "%.15E", x);
  // Widen the exponent to three digits.
  char* e = std::strchr(buf, 'E');
  const int exponent = std::atoi(e + 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string text(buf, static_cast<std::size_t>(e - buf));
  return right_justified(text + tail, 24);
}

std::string free_form_integer(int v) { return field_i(12, v); }

std::string field_i(int width, int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", v);
  if (static_cast<int>(std::strlen(buf)) > width) return std::string(static_cast<std::size_t>(width), '*');
  return right_justified(buf, width);
}

// Ew.d: [-]0.d1d2...ddE+ee, the 0 before the point dropped when the field is
// one column short.
std::string field_e(int width, int digits, double x) {
  char buf[64];
  std::string text;
  if (x == 0.0) {
    text = "0." + std::string(static_cast<std::size_t>(digits), '0') + "E+00";
  } else {
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, std::fabs(x));
    // buf is "d.ddd...E+xx": take the digits and shift the exponent by one.
    std::string mantissa;
    mantissa += buf[0];
    const char* e = std::strchr(buf, 'E');
    mantissa.append(buf + 2, static_cast<std::size_t>(e - (buf + 2)));
    const int exponent = std::atoi(e + 1) + 1;
    char tail[16];
    if (std::abs(exponent) <= 99) {
      std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else {
      std::snprintf(tail, sizeof tail, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    text = std::string(x < 0.0 ? "-" : "") + "0." + mantissa + tail;
  }
  if (static_cast<int>(text.size()) > width) {
    const std::size_t zero = text[0] == '-' ? 1 : 0;
    text.erase(zero, 1);  // the 0 before the point
  }
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return right_justified(text, width);
}

// ---- the lines -----------------------------------------------------------

std::string iteration_header_text() {
  return std::string(" m     ||x||        f          ||g||") + "         h        cuts";
}

void OptimiserDiagnostics::channel_line(bool to_channel, std::string_view rec) {
  if (!to_channel) return;
  out_.channel.write(rec);
  if (console_copy()) out_.console(rec);
}

void OptimiserDiagnostics::evaluation_failed() {
  if (writ_ <= 0) return;
  out_.channel.write(record("function failed to evaluate!"));
  out_.channel.write(record("Setting f := fscale."));
}

void OptimiserDiagnostics::model_not_positive_definite() {
  channel_line(level() > 0, record("B not positive definite"));
}

void OptimiserDiagnostics::inverse_hessian_reset() {
  channel_line(writ_ > 0, record("inverse Hessian not positive definite, restart update with identity"));
}

void OptimiserDiagnostics::best_point_taken(int n, double scaled_value, double fscale, const OptimiserPoint& z,
                                            const OptimiserPoint& u, const OptimiserPoint& l) {
  const int lj = jump_level();
  if (lj <= 0) return;
  const bool own_units = lj == 3 || lj == 4;
  const double value = own_units ? fscale * scaled_value : scaled_value;
  const OptimiserPoint point = own_units ? unscale_variables(n, z, u, l) : z;
  out_.channel.write(record("Minimum Taken: f = " + free_form_real(value)));
  if (console_copy()) out_.console(record("Minimum Taken: f  = " + free_form_real(value)));
  if (lj == 2 || lj == 4) {
    channel_line(true, record("unscaled x"));
    for (int i = 1; i <= n; ++i) {
      channel_line(true, " xiff(" + field_i(3, i) + ")     = " + field_e(17, 10, point(i)));
    }
  }
}

void OptimiserDiagnostics::iteration_header() {
  const int lv = level();
  channel_line(lv == 1 || lv == 3, record(iteration_header_text()));
}

void OptimiserDiagnostics::end_of_call(const double* history, int count) {
  if (writ_ <= 0) return;
  channel_line(true, record("f history (unscaled)"));
  for (int k = 0; k < count; ++k) channel_line(true, record(free_form_real(history[k])));
  if (writ_ > 10 && !caller_owns_channel_) out_.channel.close();
}

}  // namespace brevanto
