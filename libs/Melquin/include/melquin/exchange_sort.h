#pragma once
// The collections' re-sort, as its callers rely on it: for each position i from the
// first to the last but one, and within it for each later position j in turn, the
// element now at i and the element at j change places when the one at i goes after
// the one at j. It is not stable, and its order (equal elements included) is part of
// the collections' contract. Tests and benchmarks check faster paths against it.
#include <cstddef>
#include <utility>
#include <vector>

namespace melquin {

template <class T, class GoesAfter>
void ExchangeSort(std::vector<T>& v, GoesAfter goesAfter) {
    const size_t n = v.size();
    if (n < 2) return;
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (goesAfter(v[i], v[j])) std::swap(v[i], v[j]);
}

}  // namespace melquin
