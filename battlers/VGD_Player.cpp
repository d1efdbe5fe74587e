#include "battlers/VGD_Player.h"

#include "data/DataBaseObj.h"
#include "data/VD_Player.h"
#include "resources/StringTable.h"

namespace fbw {

const TVekPlayerItem *TVekgPlayerItem::DbHero() const {
  return DbHeroes ? DbHeroes->FindById(Id) : nullptr;
}

void TVekgPlayerItem::GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  switch (FieldId) {
  case 1:
    VarData.BindString("Name", &Name, false);
    break;
  case 21:
    VarData.BindString("FaceName", &FaceName, true);
    break;
  case 22:
    VarData.BindInteger("FaceIndex", &FaceIndex, 0);
    break;
  case 31:
    VarData.BindInteger("Level", &Level, INT32_MAX);
    break;
  case 61:
    VarData.BindBlock("Equipment", &Equipment);
    break;
  case 71:
    VarData.BindInteger("Hp", &Hp, INT32_MAX);
    break;
  case 72:
    VarData.BindInteger("Sp", &Sp, INT32_MAX);
    break;
  case 90:
    VarData.BindInteger("CurrentClass", &CurrentClass, -1);
    break;
  default:
    Kept.Bind(FieldId, VarData, ForLoad);
    break;
  }
}

void TVekgPlayerItem::Clear() {
  Kept.Clear();
  Name.assign(1, DatabaseNameMark);
  FaceName.clear();
  FaceIndex = 0;
  Equipment = {};
  CurrentClass = -1;
  const TVekPlayerItem *Hero = DbHero();
  Level = Hero ? Hero->InitialLevel : 1;
  if (Hero) {
    Equipment = Hero->InitialEquipment;
    CurrentClass = Hero->ClassId;
  }
  Hp = GetMaxHp();
  Sp = GetMaxSp();
}

std::string TVekgPlayerItem::GetName() const {
  if (Name.size() == 1 && Name[0] == DatabaseNameMark) {
    const TVekPlayerItem *Hero = DbHero();
    return Hero ? Hero->Name : std::string();
  }
  return Name;
}

std::string TVekgPlayerItem::GetFaceName() const {
  if (!FaceName.empty())
    return FaceName;
  const TVekPlayerItem *Hero = DbHero();
  return Hero ? Hero->FaceName : std::string();
}

int32_t TVekgPlayerItem::GetFaceIndex() const {
  if (!FaceName.empty())
    return FaceIndex;
  const TVekPlayerItem *Hero = DbHero();
  return Hero ? Hero->FaceIndex : 0;
}

int32_t TVekgPlayerItem::GetMaxHp() const {
  const TVekPlayerItem *Hero = DbHero();
  return Hero ? Hero->GetParam(0, Level) : 0;
}

int32_t TVekgPlayerItem::GetMaxSp() const {
  const TVekPlayerItem *Hero = DbHero();
  return Hero ? Hero->GetParam(1, Level) : 0;
}

int32_t TVekgPlayerItem::GetAgility() const {
  const TVekPlayerItem *Hero = DbHero();
  return Hero ? Hero->GetParam(5, Level) : 0;
}

int32_t TVekgPlayerItem::GetEquipment(int32_t Slot) const {
  if (Slot < 0 || Slot >= 5)
    return 0;
  return Equipment[static_cast<size_t>(Slot)];
}

TVekgPlayer::TVekgPlayer() : TCatalogOf(SMissingHero) {
  Reset();
}

void TVekgPlayer::Reset() {
  int32_t N = DbHeroes ? DbHeroes->Count() : 0;
  Clear();
  for (int32_t Id = 1; Id <= N; ++Id)
    GetOrCreate(Id);
}

void TVekgPlayer::LoadFromStream(TStream &Stream) {
  TCatalogOf::LoadFromStream(Stream);
  int32_t N = DbHeroes ? DbHeroes->Count() : 0;
  for (int32_t Id = 1; Id <= N; ++Id)
    GetOrCreate(Id);
}

} // namespace fbw
