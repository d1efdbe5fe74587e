#include "scenes/VS_Battle.h"

namespace fbw {

// placeholder: built by bactions
bool TVekBattleScene::ApplyHpDamage(TVekgUnitItem &Target, int32_t Amount, int32_t Chance, int32_t BreakRollTenths, int32_t PopupValue) { (void)Target; (void)Amount; (void)Chance; (void)BreakRollTenths; (void)PopupValue; return false; }

// placeholder: built by bactions
bool TVekBattleScene::HealHp(TVekgUnitItem &Target, int32_t Amount, int32_t Chance) { (void)Target; (void)Amount; (void)Chance; return false; }

// placeholder: built by bactions
bool TVekBattleScene::LowerStat(TVekgUnitItem &Target, int32_t Stat, int32_t Chance, int32_t Amount) { (void)Target; (void)Stat; (void)Chance; (void)Amount; return false; }

// placeholder: built by bactions
bool TVekBattleScene::RaiseStat(TVekgUnitItem &Target, int32_t Stat, int32_t Chance, int32_t Amount) { (void)Target; (void)Stat; (void)Chance; (void)Amount; return false; }

// placeholder: built by bactions
bool TVekBattleScene::DrainHp(TVekgUnitItem &User, TVekgUnitItem &Target, int32_t Chance, int32_t Amount) { (void)User; (void)Target; (void)Chance; (void)Amount; return false; }

// placeholder: built by bactions
bool TVekBattleScene::DrainSp(TVekgUnitItem &User, TVekgUnitItem &Target, int32_t Chance, int32_t Amount) { (void)User; (void)Target; (void)Chance; (void)Amount; return false; }

// placeholder: built by bactions
bool TVekBattleScene::InflictCondition(TVekgUnitItem &Target, int32_t ConditionId, int32_t Chance) { (void)Target; (void)ConditionId; (void)Chance; return false; }

// placeholder: built by bactions
bool TVekBattleScene::CureCondition(TVekgUnitItem &Target, int32_t ConditionId, int32_t Chance) { (void)Target; (void)ConditionId; (void)Chance; return false; }

// placeholder: built by bactions
bool TVekBattleScene::WeakenAttribute(TVekgUnitItem &Target, int32_t AttributeId, int32_t Chance) { (void)Target; (void)AttributeId; (void)Chance; return false; }

// placeholder: built by bactions
bool TVekBattleScene::StrengthenAttribute(TVekgUnitItem &Target, int32_t AttributeId, int32_t Chance) { (void)Target; (void)AttributeId; (void)Chance; return false; }

// placeholder: built by bactions
void TVekBattleScene::OnHpZero(TVekgUnitItem &Target) { (void)Target; }

// placeholder: built by bactions
void TVekBattleScene::BreakConditionsOnDamage(TVekgUnitItem &Target) { (void)Target; }

// placeholder: built by bactions
void TVekBattleScene::Evaded(TVekgUnitItem &Target) { (void)Target; }

} // namespace fbw
