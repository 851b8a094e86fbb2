// Fixed-range arrays and views that index the way the equations do.
//
// RangeArray<T, Lo, Hi> holds the elements Lo..Hi (both inclusive), so a table
// of stations 0..52 is RangeArray<double, 0, 52> and a strip table 1..31 is
// RangeArray<double, 1, 31>.  RangeArray2<T, Lo1, Hi1, Lo2, Hi2> holds a
// two-index table stored with the first index running fastest (a contour
// point i of station j is a(i, j), and the points of one station are
// contiguous).  RangeSpan<T, Lo> is a non-owning view of n consecutive
// elements numbered Lo..Lo+n-1, for routines that work on a caller's array of
// run-time length (a spline on n knots).
//
// Contract: every access with an index outside the declared range aborts the
// program with a message naming the index and the range when the build sets
// BREVANTO_CHECKED_INDEX (all test builds do); release builds do not check.
// The types allocate nothing; they are trivially copyable when T is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace brevanto {

namespace detail {
[[noreturn]] inline void index_out_of_range(long i, long lo, long hi) {
  std::fprintf(stderr, "index %ld outside the range %ld..%ld\n", i, lo, hi);
  std::abort();
}
}  // namespace detail

#if defined(BREVANTO_CHECKED_INDEX) && BREVANTO_CHECKED_INDEX
#define BREVANTO_INDEX_CHECK(i, lo, hi) \
  do {                                  \
    if ((i) < (lo) || (i) > (hi)) ::brevanto::detail::index_out_of_range((i), (lo), (hi)); \
  } while (false)
#else
#define BREVANTO_INDEX_CHECK(i, lo, hi) \
  do {                                  \
  } while (false)
#endif

template <class T, int Lo, int Hi>
struct RangeArray {
  static_assert(Hi >= Lo, "empty range");
  static constexpr int lo = Lo;
  static constexpr int hi = Hi;
  static constexpr std::size_t count = static_cast<std::size_t>(Hi - Lo + 1);

  std::array<T, count> data_{};

  constexpr T& operator[](int i) {
    BREVANTO_INDEX_CHECK(i, Lo, Hi);
    return data_[static_cast<std::size_t>(i - Lo)];
  }
  constexpr const T& operator[](int i) const {
    BREVANTO_INDEX_CHECK(i, Lo, Hi);
    return data_[static_cast<std::size_t>(i - Lo)];
  }
  constexpr T& operator()(int i) { return (*this)[i]; }
  constexpr const T& operator()(int i) const { return (*this)[i]; }

  constexpr void fill(const T& value) { data_.fill(value); }
  constexpr T* data() { return data_.data(); }
  constexpr const T* data() const { return data_.data(); }
  constexpr auto begin() { return data_.begin(); }
  constexpr auto end() { return data_.end(); }
  constexpr auto begin() const { return data_.begin(); }
  constexpr auto end() const { return data_.end(); }
  friend constexpr bool operator==(const RangeArray&, const RangeArray&) = default;
};

template <class T, int Lo1, int Hi1, int Lo2, int Hi2>
struct RangeArray2 {
  static_assert(Hi1 >= Lo1 && Hi2 >= Lo2, "empty range");
  static constexpr int extent1 = Hi1 - Lo1 + 1;
  static constexpr int extent2 = Hi2 - Lo2 + 1;
  static constexpr std::size_t count = static_cast<std::size_t>(extent1) * extent2;

  std::array<T, count> data_{};

  constexpr T& operator()(int i, int j) {
    BREVANTO_INDEX_CHECK(i, Lo1, Hi1);
    BREVANTO_INDEX_CHECK(j, Lo2, Hi2);
    return data_[static_cast<std::size_t>((i - Lo1) + extent1 * (j - Lo2))];
  }
  constexpr const T& operator()(int i, int j) const {
    BREVANTO_INDEX_CHECK(i, Lo1, Hi1);
    BREVANTO_INDEX_CHECK(j, Lo2, Hi2);
    return data_[static_cast<std::size_t>((i - Lo1) + extent1 * (j - Lo2))];
  }
  // Pointer to element (Lo1, j): the column j, extent1 contiguous values.
  constexpr T* column(int j) { return &(*this)(Lo1, j); }
  constexpr const T* column(int j) const { return &(*this)(Lo1, j); }

  constexpr void fill(const T& value) { data_.fill(value); }
  constexpr T* data() { return data_.data(); }
  constexpr const T* data() const { return data_.data(); }
  friend constexpr bool operator==(const RangeArray2&, const RangeArray2&) = default;
};

// Non-owning view of n elements numbered Lo..Lo+n-1.
template <class T, int Lo = 1>
class RangeSpan {
 public:
  constexpr RangeSpan() = default;
  constexpr RangeSpan(T* first, int n) : p_(first), n_(n) {}
  template <class U, int L, int H>
  constexpr RangeSpan(RangeArray<U, L, H>& a) : p_(a.data()), n_(H - L + 1) {}  // NOLINT: view of a whole array
  template <class U, int L, int H>
  constexpr RangeSpan(const RangeArray<U, L, H>& a) : p_(a.data()), n_(H - L + 1) {}  // NOLINT

  constexpr T& operator[](int i) const {
    BREVANTO_INDEX_CHECK(i, Lo, Lo + n_ - 1);
    return p_[i - Lo];
  }
  constexpr T& operator()(int i) const { return (*this)[i]; }
  constexpr int size() const { return n_; }
  constexpr T* data() const { return p_; }

 private:
  T* p_ = nullptr;
  int n_ = 0;
};

}  // namespace brevanto
