// Refusing a value of an input file where it is read.
//
// refuse_input_value writes "<file>, line <n>: <what> <problem>" as one
// console line, or as two lines (the problem on the second) when that does
// not fit in one record, and throws FatalError::fatal_path.
//
// A detail, when given, follows on a line of its own (what sets the value,
// say); several details follow one to a line, in the order given, an empty
// one left out.
//
// range_problem gives the problem text of a value outside its physical
// range: "must lie between <lo> and <hi>", then the unit when there is one
// (limits in their shortest form that reads back).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "textio/units.hpp"

namespace brevanto {

std::string range_problem(double lo, double hi, std::string_view unit);

[[noreturn]] void refuse_input_value(textio::Units& units, std::string_view file, long line, std::string_view what,
                                     std::string_view problem, std::string_view detail = {});

[[noreturn]] void refuse_input_value(textio::Units& units, std::string_view file, long line, std::string_view what,
                                     std::string_view problem, std::initializer_list<std::string_view> details);

}  // namespace brevanto
