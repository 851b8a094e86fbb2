// The unit table: every text channel of the run, numbered.
//
// Units owns every connection of the program to the console and to files.
//  - The console input (kConsoleInput) and the console output
//    (kConsoleOutput, also reachable as unit 6) are always connected, to the
//    streams given to the constructor.  Console output is flushed after every
//    record, so a prompt is visible before the program waits for input.
//  - open_input(unit, name): connects the unit read-only to the file; the file
//    is never created.  A missing file behaves as an empty one (the first read
//    meets the end of the file).  A file that exists but cannot be read ends
//    the run (FatalError::input_abort naming the file).
//  - open_output(unit, name): creates the file or replaces its content.  A
//    file that cannot be created (a missing folder, say; no folder is ever
//    created) ends the run (FatalError::input_abort naming the file).
//  - An open of a connected unit first closes the old connection.
//  - A unit read or written without an open is connected to "fort.<unit>" in
//    the working folder (read-only for a read, created for a write).
//  - File names use the backslash as folder separator and are relative to the
//    working folder; trailing blanks are not part of a name.  When an input
//    name does not exist exactly, a unique case-insensitive match of each
//    path component is used instead (INPUT\BRV_EX1_in.TXT finds
//    input/brv_ex1_IN.txt).
//  - Every record written to a file ends with a line feed and is handed to
//    the operating system at once, so whatever ends the run (fatal path,
//    input error, floating-point trap) leaves each output file complete up
//    to its last record.  A carriage return before the line end of an input
//    record is dropped.
//  - backspace(unit): the next read reads the record last read again (after
//    an end of file, it only clears the end condition).
//  - close(unit): ends the connection; closing an unconnected unit does
//    nothing.  The destructor closes every file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto::textio {

inline constexpr int kConsoleInput = -1;
inline constexpr int kConsoleOutput = -2;
inline constexpr int kConsoleOutputAlias = 6;  // a second name of the console output

class Layout;  // fixed_field.hpp

// The name as the host spells it: backslashes become '/', trailing blanks go.
std::string host_file_name(std::string_view name);

// The input file a name stands for below `folder`: the exact path when it
// exists, else the unique case-insensitive match of each component, else the
// exact (missing) path.
std::filesystem::path find_input_file(const std::filesystem::path& folder, std::string_view name);

class Units {
 public:
  Units(std::istream& console_in, std::ostream& console_out,
        std::filesystem::path working_folder = ".");
  ~Units();
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;

  void open_input(int unit, std::string_view name);
  void open_output(int unit, std::string_view name);
  void close(int unit);
  void backspace(int unit);
  [[nodiscard]] bool is_connected(int unit) const;

  // "unit 2, file INPUT\BRV_EX1_IN.TXT" or "console input", for messages.
  [[nodiscard]] std::string describe(int unit) const;
  // The file name as the program gave it at the open (backslashes kept),
  // "fort.<unit>" for a unit never opened.
  [[nodiscard]] std::string file_name(int unit) const;

  // Record layer of the read and write statements.
  // read_record: the next record of the unit (connecting fort.<unit> when
  // needed); false at the end of the file (also for a unit open for output,
  // which stands after its last record).
  [[nodiscard]] bool read_record(int unit, std::string_view& record);
  // The number of the record last read from the unit (1 for the first).
  [[nodiscard]] long record_number(int unit) const;
  // Record `number` (from 1) of a unit open for input, as read; empty when
  // the unit holds no such record.  For messages that quote a value as the
  // file writes it.
  [[nodiscard]] std::string_view record_text(int unit, long number) const;
  // Appends one record (without its line end) to the unit.  Writing to a unit
  // open for input ends the run (FatalError::input_abort).
  void write_record(int unit, std::string_view record);

  // The parsed form of a fixed-field layout, parsed once per distinct text.
  const Layout& layout(std::string_view text);

  // The message of the last read that ended in an input error or an end of
  // file, for callers that take the status result and print their own text.
  [[nodiscard]] const std::string& last_read_message() const { return last_read_message_; }
  void set_last_read_message(std::string message) { last_read_message_ = std::move(message); }

  [[nodiscard]] const std::filesystem::path& working_folder() const { return folder_; }
  std::ostream& console_output() { return out_; }

 private:
  struct Connection {
    std::string name;             // as the host spells it
    std::string given_name;       // as the program named it
    bool input = true;
    std::vector<std::string> records;  // input: the whole file
    std::size_t position = 0;          // input: index of the next record
    bool at_end = false;               // input: the last read met the end
    std::FILE* file = nullptr;         // output: the open file
  };
  Connection& connection_for_read(int unit);
  Connection& connection_for_write(int unit);
  void close_connection(Connection& c);

  std::istream& in_;
  std::ostream& out_;
  std::filesystem::path folder_;
  std::map<int, Connection> units_;
  std::string console_record_;
  bool console_replay_ = false;
  bool console_at_end_ = false;
  long console_records_ = 0;
  std::map<std::string, std::unique_ptr<Layout>, std::less<>> layouts_;
  std::string last_read_message_;
};

[[nodiscard]] inline bool is_console_output(int unit) {
  return unit == kConsoleOutput || unit == kConsoleOutputAlias;
}

}  // namespace brevanto::textio
