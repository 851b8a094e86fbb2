/*
 * Reports a rejected input value on the console and then throws, so control never returns to the
 * caller; the limit text built here can be passed in as the problem.
 */
#include "textio/input_refusal.hpp"

#include <cstdio>
#include <string>

#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

std::string range_problem(double lo, double hi, std::string_view unit) {
  // The shortest form that reads back as the limit.
  auto shown = [](double v) {
    // The longest result has 22 characters, as in -1.23456789012345e-300, plus the terminating
    // null.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return std::string(text);
  };
  std::string problem = "must lie between " + shown(lo) + " and " + shown(hi);
  if (!unit.empty()) {
    problem += ' ';
    problem += unit;
  }
  return problem;
}

void refuse_input_value(textio::Units& units, std::string_view file, long line, std::string_view what,
                        std::string_view problem, std::string_view detail) {
  // Naming the list type selects the other overload; passing detail itself would call this
  // function again without end.
  refuse_input_value(units, file, line, what, problem, std::initializer_list<std::string_view>{detail});
}

void refuse_input_value(textio::Units& units, std::string_view file, long line, std::string_view what,
                        std::string_view problem, std::initializer_list<std::string_view> details) {
  std::string where(file);
  where += ", line ";
  where += std::to_string(line);
  where += ": ";
  where += what;
  // One line when it fits in a record, else the problem on a line of its own.
  if (1 + where.size() + 1 + problem.size() <= static_cast<std::size_t>(textio::kRecordWidth)) {
    // The two added ones are the record's leading blank and the joining blank: 40 and 38
    // characters make exactly 80 and stay together.
    textio::write_list(units, textio::kConsoleOutput, where + " " + std::string(problem));
  } else {
    textio::write_list(units, textio::kConsoleOutput, where);
    textio::write_list(units, textio::kConsoleOutput, problem);
  }
  for (const std::string_view detail : details) {
    // Writing an empty text would still produce a blank record.
    if (!detail.empty()) textio::write_list(units, textio::kConsoleOutput, detail);
  }
  // The exception carries the unsplit message, without the details.
  throw FatalError::fatal_path(where + " " + std::string(problem));
}

}  // namespace brevanto
