// The sample game's shop and its naming: a shopkeeper in the town who
// sells medicine and equipment and buys back, with the shop's words; and an
// unseen herald on the start map whose autorun page, right after the
// steward's, asks the first hero's name once; and the names of the
// switches and variables the debug scene shows.
#pragma once
#include <cstdint>

namespace fbw {
class TVekDataBase;
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// Where the shopkeeper stands in the town.
inline constexpr int32_t ShopkeeperX = 16, ShopkeeperY = 9;
// Where the herald stands on the start map (below the characters, unseen).
inline constexpr int32_t HeraldX = 1, HeraldY = 12;
// Turned on once the hero has been named: the herald's quiet page.
inline constexpr int32_t HeroNamedSwitch = 26;

// The shop's words (the first set of shop terms).
void AddSampleShopData(TVekDataBase &D);
// Names of the switches and variables the sample's events use, 30 of each,
// as the debug scene lists them in test play.
void AddSampleDebugNames(TVekDataBase &D);
// The shopkeeper (town) and the herald (start map); nothing on other maps.
void AddSampleShop(TVekMap &Map);

} // namespace fbw::sample
