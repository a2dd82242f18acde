#pragma once
// `Shuffle`: in-place Fisher–Yates. For n from the count down to 2, pick k uniformly in [0, n)
// and swap items k and n - 1. The generator is the caller's (the App's, seedable in tests).

#include <random>
#include <utility>

namespace omb {

template <class List, class Rng>
void Shuffle(List& list, Rng& rng) {
    using std::swap;
    for (auto n = static_cast<long long>(list.size()); n >= 2; --n) {
        std::uniform_int_distribution<long long> pick(0, n - 1);
        const auto k = pick(rng);
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
    }
}

}  // namespace omb
