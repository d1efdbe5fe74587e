// The sample game's townsfolk on the start map: a sign that speaks with a
// face, a villager who walks to and fro and asks a question, a fortune
// teller who asks for a number, an innkeeper, a chest that gives a potion
// once, and a common event that counts the seconds in parallel once the
// sign has been read.
#pragma once
#include <cstdint>

namespace fbw {
class TVekDataBase;
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// Switches and variables the events use.
inline constexpr int32_t SignReadSwitch = 14;   // the sign has been read: the clock runs
inline constexpr int32_t LikesTownSwitch = 11;  // the villager heard yes
inline constexpr int32_t DislikesTownSwitch = 12;
inline constexpr int32_t ChestOpenSwitch = 13;
inline constexpr int32_t GuessVariable = 3;    // the fortune teller's number
inline constexpr int32_t SecondsVariable = 5;  // counted by the clock
// Where they stand on the start map.
inline constexpr int32_t SignX = 10, SignY = 11;
inline constexpr int32_t VillagerX = 14, VillagerY = 13;
// The elder who gives the newcomer the adventure's hints.
inline constexpr int32_t ElderX = 10, ElderY = 9;

// The common event, the potion and the inn's words.
void AddSampleEventData(TVekDataBase &D);
// The start map's events (nothing on other maps).
void AddSampleTownsfolk(TVekMap &Map);

} // namespace fbw::sample
