// The one seeded random generator. Game logic draws every random number from here, so a seed and an input
// timeline replay exactly.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>

namespace vm {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed) {
        seed_ = seed;
        gen_.seed(seed);
    }
    std::uint64_t seed() const { return seed_; }

    // Uniform on [0, n).
    double random(double n) { return unit() * n; }
    // A whole number from 0 to n inclusive.
    long irandom(long n) {
        if (n <= 0) return 0;
        return static_cast<long>(gen_() % static_cast<std::uint64_t>(n + 1));
    }
    double random_range(double a, double b) { return a + unit() * (b - a); }
    long irandom_range(long a, long b) { return a + irandom(b - a); }
    template <class T>
    T choose(std::initializer_list<T> options) {
        auto i = static_cast<std::size_t>(gen_() % options.size());
        return *(options.begin() + i);
    }

private:
    double unit() { return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0); }
    std::uint64_t seed_ = 1;
    std::mt19937_64 gen_;
};

}  // namespace vm
