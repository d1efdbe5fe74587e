// Autotile rules: the 47 neighbour variants of an autotile kind, the mask
// of differing neighbours that selects one, and the deep-water corner sets.
// Painting through these rules turns a wanted kind into the exact tile id
// and repairs the eight neighbours; the tile-set picture draws the same
// numbering.
#pragma once
#include <array>
#include <cstdint>

namespace fbw {

// Neighbour mask bits.
inline constexpr uint8_t NeighbourUpLeft = 1, NeighbourUpRight = 2, NeighbourDownRight = 4,
                         NeighbourDownLeft = 8, NeighbourLeft = 16, NeighbourUp = 32, NeighbourRight = 64,
                         NeighbourDown = 128;

// Deep-water corner bits, in units of 50 ids.
inline constexpr uint8_t DeepUpLeft = 1, DeepUpRight = 2, DeepDownLeft = 4, DeepDownRight = 8;

// The canonical mask of each variant, variant 0 first.
extern const std::array<uint8_t, 47> AutotileVariantMasks;
// The variant of each of the 256 masks.
extern const std::array<uint8_t, 256> AutotileMaskVariants;

// The canonical mask of a variant number (id mod 50); 47 to 49 count as 0.
uint8_t AutotileVariantMask(int32_t Variant);

} // namespace fbw
