// The sample game's show of screen effects: a sign on the village beach
// whose event, when the party checks it, darkens the tone over three
// seconds, starts rain, shows a picture that moves and turns, shakes the
// screen, plays a battle animation on the sign and then puts everything
// back. Its picture and battle animation picture are drawn here too.
#pragma once
#include <cstdint>
#include <filesystem>

namespace fbw {
class TVekDataBase;
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// The village cell of the sign.
inline constexpr int32_t EffectsSignX = 26, EffectsSignY = 16;
inline constexpr int32_t EffectsEventId = 50;

// Writes the show's pictures under Root and adds its battle animation to
// the database.
void AddSampleEffects(const std::filesystem::path &Root, TVekDataBase &DataBase);
// Adds the sign's event to map MapId when it is the village.
void AddSampleEffectEvents(int32_t MapId, TVekMap &Map, const TVekDataBase &DataBase);

} // namespace fbw::sample
