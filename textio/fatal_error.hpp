// The one error type that ends a run.
//
// Whatever ends the run early throws FatalError; only main() catches it.
//  - Kind::fatal_path: the failing routine has already written its own
//    messages; main() takes the program's fatal path (blank line, "fatal error
//    occured, execution terminated", the report line, "press Enter to quit",
//    the wait for Enter).
//  - Kind::input_abort: the record layer met an end of file, a value that
//    cannot be read or a file that cannot be opened where the caller gave no
//    branch for it; what() names the condition, the unit and the file, and
//    main() writes it and ends the run with a non-zero exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace brevanto {

class FatalError : public std::runtime_error {
 public:
  enum class Kind { fatal_path, input_abort };

  explicit FatalError(Kind kind, const std::string& message = {})
      : std::runtime_error(message), kind_(kind) {}

  static FatalError fatal_path(const std::string& why = {}) { return FatalError(Kind::fatal_path, why); }
  static FatalError input_abort(const std::string& message) { return FatalError(Kind::input_abort, message); }

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace brevanto
