// Texts of a fixed length, as the case input and the dialogue keep them.
//
// FixedText<N> holds exactly N characters, blank-padded on the right: a
// 3-character case identifier typed as AB holds "AB ", typed as ABCD holds
// "ABC".  Assigning a longer text keeps its leftmost N characters; a shorter
// one is padded with blanks.  trimmed() drops the trailing blanks (a file name
// made from a text never carries them).  TextRef is a view of a caller's
// character field of run-time length, for reading into it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brevanto::textio {

template <int N>
struct FixedText {
  static_assert(N > 0, "a text needs at least one character");
  static constexpr int length = N;
  std::array<char, N> chars;

  FixedText() { chars.fill(' '); }
  FixedText(std::string_view text) { assign(text); }  // NOLINT: a text converts implicitly
  FixedText(const char* text) { assign(std::string_view(text)); }  // NOLINT

  void assign(std::string_view text) {
    for (int i = 0; i < N; ++i) chars[i] = i < static_cast<int>(text.size()) ? text[i] : ' ';
  }
  std::string_view view() const { return std::string_view(chars.data(), N); }
  std::string_view trimmed() const {
    std::string_view v = view();
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  }
  std::string str() const { return std::string(view()); }
  friend bool operator==(const FixedText&, const FixedText&) = default;
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == FixedText(b).view(); }
  friend bool operator==(const FixedText& a, const char* b) { return a == std::string_view(b); }
};

// A caller-owned character field of `length` characters.
struct TextRef {
  char* chars;
  int length;
};

}  // namespace brevanto::textio
