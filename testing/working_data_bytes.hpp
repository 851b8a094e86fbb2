// The working data as results, byte for byte: every block but the memories
// of earlier evaluations (the kept boundary-layer marches and hydrodynamic
// force assemblies), which only a run that reuses evaluations fills and
// which are never read as results.  For comparing runs with and without
// that reuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "state/run_state.hpp"

namespace brevanto::testing {

// Calls visit(data, size) for each stretch of the working data outside the
// memories, in the order of the members.
template <class Visit>
void visit_result_bytes(const WorkingData& w, Visit visit) {
  const auto* begin = reinterpret_cast<const unsigned char*>(&w);
  struct Skip {
    const unsigned char* at;
    std::size_t size;
  };
  Skip skips[] = {{reinterpret_cast<const unsigned char*>(&w.boundary_layer_memo), sizeof w.boundary_layer_memo},
                  {reinterpret_cast<const unsigned char*>(&w.hydro_force_cache), sizeof w.hydro_force_cache}};
  if (skips[1].at < skips[0].at) std::swap(skips[0], skips[1]);
  const unsigned char* from = begin;
  for (const Skip& s : skips) {
    visit(from, static_cast<std::size_t>(s.at - from));
    from = s.at + s.size;
  }
  visit(from, static_cast<std::size_t>(begin + sizeof w - from));
}

inline std::uint64_t fnv1a(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}

// A digest of the working data outside the memories.
inline std::uint64_t result_digest(const WorkingData& w, std::uint64_t h = 14695981039346656037ULL) {
  visit_result_bytes(w, [&h](const unsigned char* p, std::size_t n) { h = fnv1a(h, p, n); });
  return h;
}

// Whether two working data agree byte for byte outside the memories.
inline bool same_results(const WorkingData& a, const WorkingData& b) {
  const auto* base_a = reinterpret_cast<const unsigned char*>(&a);
  const auto* base_b = reinterpret_cast<const unsigned char*>(&b);
  bool same = true;
  visit_result_bytes(a, [&](const unsigned char* p, std::size_t n) {
    same = same && std::memcmp(p, base_b + (p - base_a), n) == 0;
  });
  return same;
}

}  // namespace brevanto::testing
