// The sample game's heroes on the battle screen: a battle character picture
// for each hero (twelve poses of three cells: idle, strikes with either
// hand, casting, fallen, hit, ailing, defending, walking both ways,
// victory, using an item), a picture of weapon strips (a sword, a bow, its
// arrow, a staff), one battler animation set per hero and class, and the
// per-hero battler data of the weapons and skills: how each moves, which
// strip it shows and the bow's arrows.
#pragma once
#include <filesystem>

namespace fbw {
class TVekDataBase;
} // namespace fbw

namespace fbw::sample {

void AddSampleBattlers(const std::filesystem::path &Root, TVekDataBase &D);

} // namespace fbw::sample
