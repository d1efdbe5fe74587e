#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "data/Ber.h"
#include "data/CatalogDump.h"
#include "tests/data/DataFixtures.h"
#include "data/DataBaseObj.h"
#include "data/VD_Switch.h"
#include "data/VD_System.h"
#include "data/VD_Variable.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "data/AssetLookup.h"
#include "tests/support/HeadlessPlatform.h"

using fbw::test::HeadlessPlatformTest;

using namespace fbw;

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Header() { return {11, 'V', 'e', 'k', 'D', 'a', 't', 'a', 'B', 'a', 's', 'e'}; }

TBytes Section(int32_t Id, const TBytes& Body, int32_t StatedLength = -1) {
  TMemoryStream S;
  WriteBerInteger(S, Id);
  WriteBerInteger(S, StatedLength < 0 ? static_cast<int32_t>(Body.size()) : StatedLength);
  S.WriteBuffer(Body.data(), static_cast<int64_t>(Body.size()));
  return S.Bytes();
}

TBytes Join(std::initializer_list<TBytes> Parts) {
  TBytes Out;
  for (const auto& P : Parts) Out.insert(Out.end(), P.begin(), P.end());
  return Out;
}

// A switch list of one switch with id Id named Name.
TBytes OneSwitch(int32_t Id, const std::string& Name) {
  TBytes B = {1, static_cast<uint8_t>(Id), 1, static_cast<uint8_t>(Name.size())};
  for (char C : Name) B.push_back(static_cast<uint8_t>(C));
  B.push_back(0);
  return B;
}

void LoadBytes(TVekDataBase& D, TBytes Bytes) {
  TMemoryStream S(std::move(Bytes));
  D.LoadFromStream(S);
}

} // namespace

TEST(DataBase, CreateMakesItCurrentAndResetGivesOneRecordPerList) {
  TVekDataBase D;
  EXPECT_EQ(TVekDataBase::Current(), &D);
  EXPECT_EQ(DbSwitches, D.Switches);
  ASSERT_NE(DbSwitches, nullptr);
  EXPECT_EQ(DbSwitches->Count(), 1);
  EXPECT_EQ(DbVariables->Items(0)->Id, 1);
  LoadBytes(D, Header());
  EXPECT_EQ(DbSwitches->Count(), 1);
  EXPECT_EQ(DbVariables->Count(), 1);
}

TEST(DataBase, HeaderMustMatchExactly) {
  const std::vector<TBytes> Bad = {
      {11, 'V', 'E', 'K', 'D', 'A', 'T', 'A', 'B', 'A', 'S', 'E'},
      {10, 'V', 'e', 'k', 'D', 'a', 't', 'a', 'B', 'a', 's'},
      {12, 'V', 'e', 'k', 'D', 'a', 't', 'a', 'B', 'a', 's', 'e', 's'},
  };
  TVekDataBase D;
  for (const auto& B : Bad) {
    try {
      LoadBytes(D, B);
      FAIL();
    } catch (const EReadError& E) {
      EXPECT_EQ(E.Message(), "Event script referenced a \"shigunichi\" that does not exist.");
    }
  }
  EXPECT_THROW(LoadBytes(D, {}), EReadError);
}

TEST(DataBase, SectionsAreFollowedAtTheirStatedLength) {
  struct TCase {
    const char* What;
    TBytes File;
  };
  const TCase Cases[] = {
      {"unknown ids skipped", Join({Header(), Section(26, {1, 2, 3}), Section(31, {}), Section(40, {9}),
                                    Section(23, OneSwitch(2, "b"))})},
      {"body shorter than its length",
       Join({Header(), Section(24, Join({OneSwitch(1, "v"), {0xEE, 0xEE}})), Section(23, OneSwitch(2, "b"))})},
      // The variable list reads its whole body but its stated length is 2:
      // the next section starts inside that body, where a switch section lies.
      {"reader running past its length",
       Join({Header(), Section(24, Join({{1, 1}, Section(23, OneSwitch(2, "b")), {0, 0}}), 2)})},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TVekDataBase D;
    LoadBytes(D, C.File);
    ASSERT_NE(DbSwitches->FindById(2), nullptr);
    EXPECT_EQ(DbSwitches->FindById(2)->Name, "b");
    EXPECT_EQ(DbSwitches->FindById(1), nullptr);
  }
}

TEST(DataBase, SectionsOverrunningOverAndOverEndInAReadError) {
  // Every section states length 0 but its reader reads all the sections after
  // it: each would be read again by every section before it.
  // A switch list: count 1, id 1, then a record of unknown fields (id 23,
  // length 0, which are also the sections) until its end marker.
  auto Make = [](int Sections) {
    TBytes File = Header();
    for (int K = 0; K < Sections; ++K) {
      File.push_back(23);
      File.push_back(0);
    }
    // A section 23 read from any of those places reads count 23: end the file
    // with enough items (id 0, empty record) for every reader.
    for (int K = 0; K < 30; ++K) {
      File.push_back(0);
      File.push_back(0);
    }
    return File;
  };
  TVekDataBase D;
  // A few such sections read as the stated lengths say.
  EXPECT_NO_THROW(LoadBytes(D, Make(3)));
  // Many would take time quadratic in the file's size.
  EXPECT_THROW(LoadBytes(D, Make(20000)), EReadError);
}

TEST(DataBase, CutSectionIsAReadError) {
  TVekDataBase D;
  EXPECT_THROW(LoadBytes(D, Join({Header(), {23, 5, 1, 1}})), EReadError);
  EXPECT_THROW(LoadBytes(D, Join({Header(), {23, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}})), EReadError);
  // Cut inside a section this program does not read.
  EXPECT_THROW(LoadBytes(D, Join({Header(), {40, 9, 1, 2}})), EReadError);
}

TEST(DataBase, WriterRoundTripsAndLookupsRaiseTheirTexts) {
  TVekDataBase D;
  D.Switches->SetCount(3);
  D.Switches->FindById(3)->Name = "door";
  D.Variables->GetOrCreate(5)->Name = "gold";
  TMemoryStream S;
  D.SaveToStream(S);
  TVekDataBase E;
  S.SetPosition(0);
  E.LoadFromStream(S);
  EXPECT_EQ(DbSwitches, E.Switches);
  EXPECT_EQ(DbSwitches->GetById(3)->Name, "door");
  EXPECT_EQ(DbVariables->Count(), 2);
  try {
    DbSwitches->GetById(4);
    FAIL();
  } catch (const Exception& X) {
    EXPECT_STREQ(X.what(), SMissingSwitch);
  }
  try {
    DbVariables->GetById(4);
    FAIL();
  } catch (const Exception& X) {
    EXPECT_STREQ(X.what(), SMissingVariable);
  }
  // The system record counts its writes; the second file differs only there.
  E.System->SaveCounter -= 1;
  TMemoryStream Again;
  E.SaveToStream(Again);
  EXPECT_EQ(Again.Bytes(), S.Bytes());
}

TEST(DataBase, LoadingMakesTheDataBaseCurrentForItsDuration) {
  TVekDataBase A;
  TVekDataBase B; // now current
  EXPECT_EQ(DbSwitches, B.Switches);
  {
    TDataBaseScope Scope(A);
    EXPECT_EQ(DbSwitches, A.Switches);
  }
  EXPECT_EQ(DbSwitches, B.Switches);
}

TEST_F(HeadlessPlatformTest, DataBaseLoadsFromTheGameFolder) {
  {
    TVekDataBase Missing;
    EXPECT_THROW(Missing.Load(), EFOpenError);
  }
  TVekDataBase Writer;
  Writer.Switches->SetCount(4);
  Writer.Switches->FindById(4)->Name = "four";
  Writer.SaveToFile(GameFolder + "FBW_RT.vdb");

  TVekDataBase D;
  D.Load();
  EXPECT_EQ(DbSwitches->GetById(4)->Name, "four");
  EXPECT_GT(D.LastSize, 0);
  // Loading again reads the file again; a changed file without the switch
  // section leaves the switches as Reset made them.
  D.Switches->FindById(4)->Name = "changed";
  D.Load();
  EXPECT_EQ(DbSwitches->GetById(4)->Name, "four");
  Env.WriteGameFile("FBW_RT.vdb", std::string("\x0BVekDataBase", 12));
  D.Load();
  EXPECT_EQ(DbSwitches->Count(), 1);
}

TEST_F(HeadlessPlatformTest, DataBaseResetsWhenTheFileChangesSizeOrTime) {
  namespace fs = std::filesystem;
  // A file of the header only: every table keeps what it holds unless the
  // load resets the database first.
  Env.WriteGameFile("FBW_RT.vdb", std::string("\x0BVekDataBase", 12));
  const fs::path Path = GameFolder + "FBW_RT.vdb";
  TVekDataBase D;
  D.Load();
  EXPECT_EQ(D.LastSize, 12);
  D.Switches->SetCount(5);
  D.Load(); // the same size and time: no reset
  EXPECT_EQ(D.Switches->Count(), 5);
  fs::last_write_time(Path, fs::last_write_time(Path) + std::chrono::seconds(10));
  D.Load(); // the same size, another time
  EXPECT_EQ(D.Switches->Count(), 1);
  D.Switches->SetCount(5);
  Env.WriteGameFile("FBW_RT.vdb", std::string("\x0BVekDataBase\x7F\x00", 14));
  fs::last_write_time(Path, fs::last_write_time(Path) - std::chrono::seconds(20));
  D.Load(); // another size
  EXPECT_EQ(D.LastSize, 14);
  EXPECT_EQ(D.Switches->Count(), 1);
}

TEST(DataBase, EveryTableReadsBackWhatWasWritten) {
  TVekDataBase D;
  fixtures::FillSmallDataBase(D);
  TMemoryStream S;
  D.SaveToStream(S);
  TVekDataBase E;
  S.SetPosition(0);
  E.LoadFromStream(S);
  for (const auto& Section : D.Sections()) {
    const TVekDataBase::TSection* Other = E.FindSection(Section.Id);
    ASSERT_NE(Other, nullptr);
    std::string A, B;
    if (Section.List) {
      DumpList(*Section.List, Section.Global, A);
      DumpList(*Other->List, Section.Global, B);
    } else {
      DumpRecord(*Section.Record, Section.Global, A);
      DumpRecord(*Other->Record, Section.Global, B);
    }
    EXPECT_EQ(A, B) << Section.Global;
  }
}
