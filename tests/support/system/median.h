#pragma once
// The median of a benchmark's runs: the middle value, or with an even count the mean of the two
// middle ones.

#include <algorithm>
#include <vector>

namespace brindlex::testing {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace brindlex::testing
