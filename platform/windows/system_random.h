// The bridge key's randomness: the process-wide generator of bcryptprimitives.
#pragma once

#include <cstdint>
#include <span>

namespace orvel::win {

enum class RandomGenerator { ProcessPrng, BCryptGenRandom };

// The generator fill_random uses in this process.
RandomGenerator random_generator();

void fill_random(std::span<std::uint8_t> out);

// The fallback on its own, so that tests reach it where ProcessPrng exists.
void fill_random_from_bcrypt(std::span<std::uint8_t> out);

}  // namespace orvel::win
