#pragma once
// A 64-bit hash of a flight as a replay must reproduce it: every field of
// the flight state and every record's changeable properties, less the
// records of the window's view. The limit note's time is left out: a replay
// keeps it only as far as it decides when the note goes.

#include <cstdint>

struct Sim;

namespace rec {

std::uint64_t stateHash(const Sim& sim);

}  // namespace rec
