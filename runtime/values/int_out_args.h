// Commands that hand back integers through out-arguments also take number
// out-arguments: the number form runs the integer form and copies its results.
#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>

#include "ravelin.h"

namespace ravelin {

// Runs command on one RtInt per number, all starting at 0, then stores each
// result in its number. command takes the integers as `auto&...`, so a call of
// the overloaded command inside it picks the RtInt form.
template <typename Command, typename... Numbers>
void IntOutArgsAsNumbers(Command&& command, Numbers&... numbers) {
  static_assert((std::is_same_v<Numbers, RtNumber> && ...), "number out-arguments only");
  std::array<RtInt, sizeof...(Numbers)> ints{};
  std::apply(command, ints);
  std::size_t next = 0;
  ((numbers = ints[next++]), ...);
}

}  // namespace ravelin
