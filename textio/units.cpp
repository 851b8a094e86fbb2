/*
 * A map from unit number to connection carries all file traffic, while the console units bypass it
 * and use the two streams and a few flags. Input files are loaded whole and split into records at
 * the open, so reading and backspacing only move an index. Output goes through a C file handle
 * that is flushed after each record. Reads and writes look up their connection first and open
 * fort.<unit> when there is none. Failures to open, read or write end in FatalError::input_abort.
 */
#include "textio/units.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "textio/fatal_error.hpp"
#include "textio/fixed_field.hpp"

namespace brevanto::textio {

namespace fs = std::filesystem;

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The error_code overload reports a failed query as false instead of throwing.
bool path_exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Splits a file's text into records: line feeds end records, a carriage
// return right before a line feed (or at the end of the file) is dropped, and
// a last line without a line feed is a record too.
std::vector<std::string> split_records(const std::string& text) {
  std::vector<std::string> records;
  std::size_t start = 0;
  // "a\r\n\nb" gives "a", "" and "b". Text ending in a line feed leaves start at the end, so no
  // extra empty record follows, and empty text gives none.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    records.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return records;
}

std::string fort_name(int unit) { return "fort." + std::to_string(unit); }

}  // namespace

std::string host_file_name(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string host(name);
  for (char& c : host)
    if (c == '\\') c = '/';
  return host;
}

// The walk goes down one component at a time and does not go back: once a folder is chosen, other
// spellings of it are not tried. Every failure returns the exact path, which the caller then
// treats as a missing file.
fs::path find_input_file(const fs::path& folder, std::string_view name) {
  const fs::path relative(host_file_name(name));
  const fs::path exact = folder / relative;
  if (path_exists(exact)) return exact;
  fs::path current = folder;
  for (const fs::path& part : relative) {
    const std::string wanted = part.string();
    // A component that exists as spelled wins over other letter cases. The dot names must be
    // handled here because a directory listing does not contain them.
    if (wanted.empty() || wanted == "." || wanted == ".." || path_exists(current / part)) {
      current /= part;
      continue;
    }
    std::error_code ec;
    fs::directory_iterator it(current.empty() ? fs::path(".") : current, ec);
    if (ec) return exact;
    fs::path match;
    int matches = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) return exact;
      const std::string candidate = it->path().filename().string();
      if (same_ignoring_case(candidate, wanted)) {
        match = candidate;
        ++matches;
      }
    }
    // Two candidates are as bad as none, since picking one would depend on the order of the
    // listing.
    if (matches != 1) return exact;
    current /= match;
  }
  return current;
}

Units::Units(std::istream& console_in, std::ostream& console_out, fs::path working_folder)
    : in_(console_in), out_(console_out), folder_(std::move(working_folder)) {}

// Connection has no destructor that closes its file, so this must be done by hand before the map
// goes.
Units::~Units() {
  for (auto& [unit, c] : units_) close_connection(c);
}

void Units::close_connection(Connection& c) {
  if (c.file != nullptr) {
    std::fclose(c.file);
    c.file = nullptr;
  }
}

// The old connection is closed first and the new one stored last, so an open that throws leaves
// the unit unconnected.
void Units::open_input(int unit, std::string_view name) {
  close(unit);
  Connection c;
  c.name = host_file_name(name);
  // For a blank name find_last_not_of returns npos, and npos + 1 wraps to 0, giving an empty
  // string.
  c.given_name = std::string(name.substr(0, name.find_last_not_of(' ') + 1));
  c.input = true;
  const fs::path path = find_input_file(folder_, name);
  std::error_code ec;
  const bool present = fs::exists(path, ec);
  // A missing file leaves records empty, so the first read reports the end of the file.
  if (present) {
    std::ifstream file(path, std::ios::binary);
    if (!file || fs::is_directory(path, ec))
      throw FatalError::input_abort("cannot open file " + c.name + " for reading");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw FatalError::input_abort("cannot read file " + c.name);
    c.records = split_records(text.str());
  }
  units_[unit] = std::move(c);
}

void Units::open_output(int unit, std::string_view name) {
  close(unit);
  Connection c;
  c.name = host_file_name(name);
  c.input = false;
  const fs::path path = folder_ / fs::path(c.name);
  // Binary mode keeps the line feeds as written on every platform.
  c.file = std::fopen(path.c_str(), "wb");
  if (c.file == nullptr)
    throw FatalError::input_abort("cannot open file " + c.name + " for writing: " + std::strerror(errno));
  units_[unit] = std::move(c);
}

void Units::close(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  close_connection(it->second);
  units_.erase(it);
}

bool Units::is_connected(int unit) const {
  return unit == kConsoleInput || is_console_output(unit) || units_.count(unit) != 0;
}

std::string Units::file_name(int unit) const {
  auto it = units_.find(unit);
  return it != units_.end() ? it->second.given_name : fort_name(unit);
}

std::string Units::describe(int unit) const {
  if (unit == kConsoleInput) return "console input";
  if (is_console_output(unit)) return "console output";
  auto it = units_.find(unit);
  const std::string name = it != units_.end() ? it->second.name : fort_name(unit);
  return "unit " + std::to_string(unit) + ", file " + name;
}

// The console keeps only its latest record, so it can step back once; a second call before the
// next read does nothing. A file unit can step back repeatedly, down to its first record.
void Units::backspace(int unit) {
  if (unit == kConsoleInput) {
    if (console_at_end_) {
      console_at_end_ = false;
    } else if (console_records_ > 0 && !console_replay_) {
      console_replay_ = true;
      --console_records_;
    }
    return;
  }
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second.input) return;
  Connection& c = it->second;
  if (c.at_end) {
    c.at_end = false;
  } else if (c.position > 0) {
    --c.position;
  }
}

Units::Connection& Units::connection_for_read(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) {
    open_input(unit, fort_name(unit));
    it = units_.find(unit);
  }
  return it->second;
}

Units::Connection& Units::connection_for_write(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) {
    open_output(unit, fort_name(unit));
    it = units_.find(unit);
  }
  if (it->second.input)
    throw FatalError::input_abort("cannot write to " + describe(unit) + ": it is open for reading");
  return it->second;
}

// The view handed back is not a copy. For the console it holds until the next line is fetched, for
// a file until the unit is closed or reopened.
bool Units::read_record(int unit, std::string_view& record) {
  if (is_console_output(unit)) throw FatalError::input_abort("cannot read from the console output");
  if (unit == kConsoleInput) {
    if (console_replay_) {
      console_replay_ = false;
    } else {
      out_.flush();
      // Once the end was met the stream is not touched again until backspace clears the flag.
      if (console_at_end_ || !std::getline(in_, console_record_)) {
        console_at_end_ = true;
        return false;
      }
      if (!console_record_.empty() && console_record_.back() == '\r') console_record_.pop_back();
    }
    // A replayed record is counted again because backspace took it off: after record 3, backspace
    // gives 2 and the reread gives 3.
    ++console_records_;
    record = console_record_;
    return true;
  }
  Connection& c = connection_for_read(unit);
  // A unit open for output holds no records and so ends here as well.
  if (!c.input || c.position >= c.records.size()) {
    c.at_end = true;
    return false;
  }
  c.at_end = false;
  record = c.records[c.position++];
  return true;
}

long Units::record_number(int unit) const {
  if (unit == kConsoleInput) return console_records_;
  auto it = units_.find(unit);
  if (it == units_.end()) return 0;
  // The index of the next record equals the number, counted from 1, of the one last read.
  return static_cast<long>(it->second.position);
}

std::string_view Units::record_text(int unit, long number) const {
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second.input || number < 1) return {};
  const std::vector<std::string>& records = it->second.records;
  if (static_cast<std::size_t>(number) > records.size()) return {};
  return records[static_cast<std::size_t>(number - 1)];
}

void Units::write_record(int unit, std::string_view record) {
  if (unit == kConsoleInput) throw FatalError::input_abort("cannot write to the console input");
  if (is_console_output(unit)) {
    out_.write(record.data(), static_cast<std::streamsize>(record.size()));
    out_.put('\n');
    out_.flush();
    return;
  }
  Connection& c = connection_for_write(unit);
  // An empty record has no characters to write (and its data() may be null,
  // which fwrite must not be given): only its line feed.
  const bool body = record.empty() || std::fwrite(record.data(), 1, record.size(), c.file) == record.size();
  // The chain stops at the first failure, so no line feed follows a partly written body.
  const bool written = body && std::fputc('\n', c.file) != EOF && std::fflush(c.file) == 0;
  if (!written)
    throw FatalError::input_abort("cannot write to " + describe(unit) + ": " + std::strerror(errno));
}

// The map's transparent comparison allows a lookup without building a string. Layouts sit behind
// unique_ptr and are not removed, so a returned reference stays valid for the life of the Units
// object.
const Layout& Units::layout(std::string_view text) {
  auto it = layouts_.find(text);
  if (it == layouts_.end())
    it = layouts_.emplace(std::string(text), std::make_unique<Layout>(text)).first;
  return *it->second;
}

}  // namespace brevanto::textio
