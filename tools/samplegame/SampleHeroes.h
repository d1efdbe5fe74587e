// The sample game's heroes as fighters: conditions (one that hurts on every
// few steps, one that halves attack, battle-only ones), attributes, skills,
// weapons and armour (a two-handed bow, a cursed mask that inflicts a
// condition while worn, armour that resists poison, a ring that blocks
// damaging ground), four classes, and for each hero its curves, learning
// list, initial equipment and condition and attribute ranks.
#pragma once

namespace fbw {
class TVekDataBase;
} // namespace fbw

namespace fbw::sample {

void AddSampleHeroes(TVekDataBase &D);

} // namespace fbw::sample
