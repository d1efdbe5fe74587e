// A small game for the runtime-state tests: a headless platform over a
// temporary game folder, a database of three heroes, a handful of items and
// skills and two common events, and a runtime-state root over it with a
// fixed save time, so that saved bytes repeat exactly.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlers/VGD_Player.h"
#include "data/Ber.h"
#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_System.h"
#include "media/BmpImage.h"
#include "media/Streams.h"
#include "tests/support/HeadlessPlatform.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace fbw::test {

inline constexpr double FixedSaveTime = 46000.5;

class WorldTest : public ::testing::Test {
protected:
  void SetUp() override {
    DataBase = std::make_unique<TVekDataBase>();
    BuildDataBase();
    Root = std::make_unique<TVekgSaveData>();
    Root->Reset();
    VekgSaveHeader->NowSource = [] { return FixedSaveTime; };
  }
  void TearDown() override {
    Root.reset();
    DataBase.reset();
  }

  // Three heroes, starting party 1 and 2; items 1 to 6 of several kinds.
  virtual void BuildDataBase() {
    DbHeroes->SetCount(3);
    const char *Names[3] = {"Alda", "Bren", "Cato"};
    for (int32_t Id = 1; Id <= 3; ++Id) {
      TVekPlayerItem *Hero = DbHeroes->GetById(Id);
      Hero->Name = Names[Id - 1];
      Hero->InitialLevel = Id * 2;
      Hero->FaceName = std::string("Face") + Names[Id - 1];
      Hero->FaceIndex = Id;
      for (int32_t Level = 1; Level <= 99; ++Level) {
        Hero->SetParam(0, Level, 100 * Level);
        Hero->SetParam(1, Level, 10 * Level);
        Hero->SetParam(5, Level, 5 + Level);
      }
    }
    for (const char *Name : Names)
      WriteFaceFile(std::string("Face") + Name);
    DbSystem->SetPartyMembers({1, 2});
    DbItems->SetCount(6);
    DbItems->GetById(1)->ItemType = itMedicine;
    DbItems->GetById(2)->ItemType = itMedicine;
    DbItems->GetById(2)->NotInBattle = true;
    DbItems->GetById(3)->ItemType = itCommon;
    DbItems->GetById(4)->ItemType = itMedicine;
    DbItems->GetById(4)->Uses = 3;
    DbItems->GetById(5)->ItemType = itSwitchItem;
    DbItems->GetById(5)->UsableOnMap = false;
    DbItems->GetById(5)->UsableInBattle = true;
    DbItems->GetById(6)->ItemType = itMedicine;
    DbItems->GetById(6)->Uses = 0;
    DbSkills->SetCount(2);
    DbCommonEvents->SetCount(2);
  }

  // An 8-bit picture whose 48 x 48 cell n (4 to a row) is filled with colour n + 1.
  void WritePicture(const std::string &RelativePath, int32_t Width, int32_t Height) {
    TBitmap Picture;
    Picture.SetFormat(8, Width, Height);
    for (int32_t Y = 0; Y < Height; ++Y)
      for (int32_t X = 0; X < Width; ++X)
        Picture.ScanLine(Y)[X] = static_cast<uint8_t>((Y / 48) * 4 + X / 48 + 1);
    for (int I = 0; I < 256; ++I)
      Picture.Palette[static_cast<size_t>(I)] = {uint8_t(I * 8), uint8_t(I * 8), uint8_t(I * 8), 0};
    TMemoryStream Bytes;
    WriteBmpImage(Picture, Bytes);
    Env.WriteGameFile(RelativePath, std::string(Bytes.Bytes().begin(), Bytes.Bytes().end()));
  }
  void WriteFaceFile(const std::string &Name) { WritePicture("FaceSet/" + Name + ".bmp", 192, 192); }

  std::vector<uint8_t> SaveBytes() {
    TMemoryStream Stream;
    Root->SaveToStream(Stream);
    return Stream.Bytes();
  }

  void LoadBytes(const std::vector<uint8_t> &Bytes) {
    Root->HeaderOnly = false;
    Root->Reset();
    TMemoryStream Stream(Bytes);
    Root->LoadFromStream(Stream);
  }

  ScopedHeadlessPlatform Env;
  std::unique_ptr<TVekDataBase> DataBase;
  std::unique_ptr<TVekgSaveData> Root;
};

// Builds save files section by section, for files the game itself would
// never write (other orders, unknown ids, damaged lengths).
class TSaveFileBuilder {
public:
  TSaveFileBuilder() { WriteBerString(Stream, SaveFileHeader); }
  TSaveFileBuilder &Section(int32_t Id, const std::vector<uint8_t> &Body) {
    WriteBerInteger(Stream, Id);
    WriteBerInteger(Stream, static_cast<int32_t>(Body.size()));
    Stream.WriteBuffer(Body.data(), static_cast<int64_t>(Body.size()));
    return *this;
  }
  TSaveFileBuilder &Section(int32_t Id, TCatalogBaseItem &Record) {
    TMemoryStream Body;
    Record.SaveToStream(Body);
    return Section(Id, Body.Bytes());
  }
  TSaveFileBuilder &Raw(const std::vector<uint8_t> &Bytes) {
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return Stream.Bytes(); }

private:
  TMemoryStream Stream;
};

// The body of each section of a save file, by id (in file order).
inline std::vector<std::pair<int32_t, std::vector<uint8_t>>> SplitSections(const std::vector<uint8_t> &File) {
  TMemoryStream Stream(File);
  std::string Header;
  ReadBerString(Stream, Header);
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> Out;
  while (Stream.Position() < Stream.Size()) {
    int32_t Id = ReadBerInteger(Stream);
    int32_t Length = ReadBerInteger(Stream);
    std::vector<uint8_t> Body(static_cast<size_t>(Length));
    Stream.ReadBuffer(Body.data(), Length);
    Out.emplace_back(Id, std::move(Body));
  }
  return Out;
}

} // namespace fbw::test
