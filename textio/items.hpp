// Items of one read or write statement.
//
// ReadItem refers to the caller's variable that a read fills: an int, a
// double, or a fixed-length text (FixedText<N> or TextRef).  WriteItem holds
// one value to write: an int, a double or a text (any string view, C string,
// std::string or FixedText, written in full, trailing blanks included).
// Both are small and built on the stack by the statement templates of
// free_form.hpp and fixed_field.hpp; nothing is allocated.
#pragma once

#include <string>
#include <string_view>

#include "textio/fixed_text.hpp"

namespace brevanto::textio {

struct ReadItem {
  enum class Kind { integer, real, text };
  Kind kind;
  int* integer = nullptr;
  double* real = nullptr;
  char* chars = nullptr;
  int length = 0;

  ReadItem(int& v) : kind(Kind::integer), integer(&v) {}                       // NOLINT
  ReadItem(double& v) : kind(Kind::real), real(&v) {}                          // NOLINT
  template <int N>
  ReadItem(FixedText<N>& t) : kind(Kind::text), chars(t.chars.data()), length(N) {}  // NOLINT
  ReadItem(TextRef t) : kind(Kind::text), chars(t.chars), length(t.length) {}  // NOLINT
};

struct WriteItem {
  enum class Kind { integer, real, text };
  Kind kind;
  int integer = 0;
  double real = 0.0;
  std::string_view text;

  WriteItem(int v) : kind(Kind::integer), integer(v) {}                      // NOLINT
  WriteItem(double v) : kind(Kind::real), real(v) {}                         // NOLINT
  WriteItem(std::string_view s) : kind(Kind::text), text(s) {}               // NOLINT
  WriteItem(const char* s) : kind(Kind::text), text(s) {}                    // NOLINT
  WriteItem(const std::string& s) : kind(Kind::text), text(s) {}             // NOLINT
  template <int N>
  WriteItem(const FixedText<N>& t) : kind(Kind::text), text(t.view()) {}     // NOLINT
};

// Outcome of a read that reports its conditions instead of ending the run:
// 0 success, negative at the end of the file, positive on a value that cannot
// be read.  Items not yet filled when the condition arose keep their values.
enum class ReadStatus : int { ok = 0, end_of_file = -1, input_error = 1 };

// How a read treats an end of file or an input error:
//  abort:  both end the run (FatalError::input_abort naming the condition,
//          the unit, the file and the line);
//  status: both are returned as a ReadStatus;
//  end_branch: an end of file is returned, an input error ends the run.
enum class ReadMode { abort, status, end_branch };

}  // namespace brevanto::textio
