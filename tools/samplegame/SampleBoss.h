// The sample game's boss: an ogre on the lake's east shore that the party
// fights through an event. The boss troop's battle event pages roar at the
// start of the fight and heal the ogre once when it falls to half its HP;
// a victory sends it away for good and leaves the key of the cave's chest,
// a defeat ends the game. The ogre's experience lifts a fresh party a level.
#pragma once
#include <cstdint>

namespace fbw {
class TVekDataBase;
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// Where the ogre stands on the village map.
inline constexpr int32_t BossX = 27, BossY = 9;
// Switches of the fight: its opening roar and the heal are still to come;
// the ogre has been beaten (apart from the steward's switches 21 to 25).
inline constexpr int32_t BossRoarSwitch = 41, BossHealSwitch = 42, BossBeatenSwitch = 43;
// HP the ogre gets back when it falls to half.
inline constexpr int32_t BossHeal = 25;
// The experience either form of the ogre gives.
inline constexpr int32_t BossExp = 800;

// The boss troop's battle event pages.
void AddSampleBossPages(TVekDataBase &D);
// The ogre's map event, on the village map only.
void AddSampleBoss(TVekMap &Map);

} // namespace fbw::sample
