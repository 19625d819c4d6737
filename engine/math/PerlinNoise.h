#pragma once

namespace engine {

// Classic 2-D gradient noise over a fixed permutation table: the same (x, y) always gives the
// same value on every run and platform. The result lies in [0, 1], is 0.5 at every integer
// lattice point and varies smoothly with a feature size of about one unit.
float PerlinNoise(float x, float y);

}  // namespace engine
