#include "data/DataBaseObj.h"

#include <algorithm>

#include "data/AssetLookup.h"
#include "data/Ber.h"
#include "media/Exceptions.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "resources/StringTable.h"

// ---- table units: one include per table unit ----
#include "data/VD_Animation.h"
#include "data/VD_Attrib.h"
#include "data/VD_Battle.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_ChipSet.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_Switch.h"
#include "data/VD_System.h"
#include "data/VD_Variable.h"
#include "data/VD_Vocabulary.h"
// ---- end of table units ----

namespace fbw {

TVekPlayer* DbHeroes = nullptr;
TVekSkill* DbSkills = nullptr;
TVekItem* DbItems = nullptr;
TVekMonster* DbMonsters = nullptr;
TVekMonGroup* DbMonsterGroups = nullptr;
TVekGround* DbTerrains = nullptr;
TVekAttrib* DbAttributes = nullptr;
TVekStatus* DbStates = nullptr;
TVekAnimation* DbAnimations = nullptr;
TVekChipSet* DbChipSets = nullptr;
TVekVocabulary* DbVocabulary = nullptr;
TVekSystem* DbSystem = nullptr;
TVekSwitch* DbSwitches = nullptr;
TVekVariable* DbVariables = nullptr;
TVekCommonEvent* DbCommonEvents = nullptr;
TVekBattle* DbBattle = nullptr;
TVekJob* DbJobs = nullptr;
TVekAnimation2* DbBattlerAnimations = nullptr;

namespace {

TVekDataBase* CurrentDataBase = nullptr;

// Points every global at the tables of DataBase, or at nil.
void PointGlobals(TVekDataBase* D) {
  DbHeroes = D ? D->Heroes : nullptr;
  DbSkills = D ? D->Skills : nullptr;
  DbItems = D ? D->Items : nullptr;
  DbMonsters = D ? D->Monsters : nullptr;
  DbMonsterGroups = D ? D->MonsterGroups : nullptr;
  DbTerrains = D ? D->Terrains : nullptr;
  DbAttributes = D ? D->Attributes : nullptr;
  DbStates = D ? D->States : nullptr;
  DbAnimations = D ? D->Animations : nullptr;
  DbChipSets = D ? D->ChipSets : nullptr;
  DbVocabulary = D ? D->Vocabulary : nullptr;
  DbSystem = D ? D->System : nullptr;
  DbSwitches = D ? D->Switches : nullptr;
  DbVariables = D ? D->Variables : nullptr;
  DbCommonEvents = D ? D->CommonEvents : nullptr;
  DbBattle = D ? D->Battle : nullptr;
  DbJobs = D ? D->Jobs : nullptr;
  DbBattlerAnimations = D ? D->BattlerAnimations : nullptr;
  CurrentDataBase = D;
}

// The file's modification time folded into the 32-bit stamp: whole seconds
// times a prime, plus the nanoseconds, so two writes within one second still
// differ.
int32_t Stamp(int64_t ModifiedNs) {
  const uint64_t T = static_cast<uint64_t>(ModifiedNs);
  return static_cast<int32_t>(static_cast<uint32_t>(T / 1000000000u) * 1000003u +
                              static_cast<uint32_t>(T % 1000000000u));
}

} // namespace

template <class T>
T* TVekDataBase::AddList(int32_t Id, const char* Global) {
  auto Owned = std::make_unique<T>();
  T* Table = Owned.get();
  OwnedLists.push_back(std::move(Owned));
  SectionList.push_back({Id, Global, Table, nullptr});
  return Table;
}

template <class T>
T* TVekDataBase::AddRecord(int32_t Id, const char* Global) {
  auto Owned = std::make_unique<T>();
  T* Table = Owned.get();
  OwnedRecords.push_back(std::move(Owned));
  SectionList.push_back({Id, Global, nullptr, Table});
  return Table;
}

void TVekDataBase::CreateTables() {
  // ---- tables: one line per table, added as its unit becomes part of the program ----
  Heroes = AddList<TVekPlayer>(11, "DbHeroes");
  Skills = AddList<TVekSkill>(12, "DbSkills");
  Items = AddList<TVekItem>(13, "DbItems");
  Monsters = AddList<TVekMonster>(14, "DbMonsters");
  MonsterGroups = AddList<TVekMonGroup>(15, "DbMonsterGroups");
  Terrains = AddList<TVekGround>(16, "DbTerrains");
  Attributes = AddList<TVekAttrib>(17, "DbAttributes");
  States = AddList<TVekStatus>(18, "DbStates");
  Animations = AddList<TVekAnimation>(19, "DbAnimations");
  ChipSets = AddList<TVekChipSet>(20, "DbChipSets");
  Vocabulary = AddRecord<TVekVocabulary>(21, "DbVocabulary");
  System = AddRecord<TVekSystem>(22, "DbSystem");
  Switches = AddList<TVekSwitch>(23, "DbSwitches");
  Variables = AddList<TVekVariable>(24, "DbVariables");
  CommonEvents = AddList<TVekCommonEvent>(25, "DbCommonEvents");
  Battle = AddRecord<TVekBattle>(29, "DbBattle");
  Jobs = AddList<TVekJob>(30, "DbJobs");
  BattlerAnimations = AddList<TVekAnimation2>(32, "DbBattlerAnimations");
  // ---- end of tables ----
  std::sort(SectionList.begin(), SectionList.end(),
            [](const TSection& A, const TSection& B) { return A.Id < B.Id; });
}

TVekDataBase::TVekDataBase() {
  CreateTables();
  MakeCurrent();
  Reset();
}

TVekDataBase::~TVekDataBase() {
  if (CurrentDataBase == this) PointGlobals(nullptr);
}

void TVekDataBase::MakeCurrent() { PointGlobals(this); }

TVekDataBase* TVekDataBase::Current() { return CurrentDataBase; }

const TVekDataBase::TSection* TVekDataBase::FindSection(int32_t Id) const {
  for (const auto& S : SectionList)
    if (S.Id == Id) return &S;
  return nullptr;
}

void TVekDataBase::Reset() {
  TDataBaseScope Scope(*this);
  for (const auto& S : SectionList) {
    if (S.List) ResetList(*S.List, 1);
    if (S.Record) S.Record->Clear();
  }
  LastSize = 0;
  LastAge = 0;
}

void TVekDataBase::LoadFromStream(TStream& Stream) {
  // The whole file is read through one view, so every table's records share
  // the file's one load budget.
  ReadThroughView(Stream, [this](TByteViewStream& View) { LoadSections(View); });
}

void TVekDataBase::LoadSections(TStream& Stream) {
  TDataBaseScope Scope(*this);
  std::string Header;
  ReadBerString(Stream, Header);
  if (Header != DataBaseHeader) throw EReadError(SBadDataBaseHeader);
  // Bytes read by section readers beyond their sections' stated lengths.
  // Bodies that overrun their lengths again and again would have the same
  // bytes read over and over; past a bound that sound files never come near,
  // such a file is a read error instead of a near-endless load.
  int64_t Overrun = 0;
  const int64_t OverrunLimit = 8 * Stream.Size() + 4096;
  while (Stream.Position() < Stream.Size()) {
    int32_t Id = ReadBerInteger(Stream);
    int32_t Length = ReadBerInteger(Stream);
    // A negative length would move back and read the same sections for ever;
    // one beyond the end means the file was cut inside this section.
    if (Length < 0 || Length > BytesLeft(Stream)) RaiseStreamReadError();
    int64_t Start = Stream.Position();
    if (const TSection* S = FindSection(Id)) {
      if (S->List) S->List->LoadFromStream(Stream);
      if (S->Record) S->Record->LoadFromStream(Stream);
      Overrun += std::max<int64_t>(0, Stream.Position() - (Start + Length));
      if (Overrun > OverrunLimit) RaiseStreamReadError();
    }
    // Deliberately the next section follows at the stated length, whatever the
    // body's reader consumed: a file whose lengths and bodies disagree reads as before.
    Stream.SetPosition(Start + Length);
  }
}

void TVekDataBase::SaveToStream(TStream& Stream) {
  TDataBaseScope Scope(*this);
  WriteBerString(Stream, DataBaseHeader);
  for (const auto& S : SectionList) {
    TMemoryStream Body;
    if (S.List) S.List->SaveToStream(Body);
    if (S.Record) S.Record->SaveToStream(Body);
    WriteBerInteger(Stream, S.Id);
    WriteBerInteger(Stream, static_cast<int32_t>(Body.Size()));
    Stream.WriteBuffer(Body.Bytes().data(), Body.Size());
  }
}

void TVekDataBase::LoadFromFile(const std::string& FileName) {
  TMemoryStream Stream;
  const auto Info = Platform::Current().files->Info(FileName);
  Stream.LoadFromFile(FileName);
  // The size is the one read, the time the file's (0 when the backend has none).
  int32_t Size = static_cast<int32_t>(std::min<int64_t>(Stream.Size(), INT32_MAX));
  int32_t Age = Info ? Stamp(Info->ModifiedNs) : 0;
  if (Size != LastSize || Age != LastAge) {
    Reset();
    LastSize = Size;
    LastAge = Age;
  }
  Stream.SetPosition(0);
  LoadFromStream(Stream);
}

void TVekDataBase::SaveToFile(const std::string& FileName) {
  TMemoryStream Stream;
  SaveToStream(Stream);
  Stream.SaveToFile(FileName);
}

void TVekDataBase::Load() { LoadFromFile(GameFolder + DataBaseFileName); }

TDataBaseScope::TDataBaseScope(TVekDataBase& DataBase) : Previous(TVekDataBase::Current()) {
  DataBase.MakeCurrent();
}

TDataBaseScope::~TDataBaseScope() {
  if (Previous) Previous->MakeCurrent();
}

} // namespace fbw
