// Writes the seed corpus of the map-character fuzz target with our own
// writers (run by hand with --gtest_also_run_disabled_tests): a character
// on a forced route with a jump, a party on a boat, and a map record with
// overrides.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/world/MapFixture.h"

namespace fbw::test {
namespace {

void WriteSeed(const std::string &Name, uint8_t Kind, TCatalogBaseItem &Record) {
  const std::string Dir = std::string(FBW_SOURCE_DIR) + "/tests/fuzz/corpus/MapCharacters";
  std::filesystem::create_directories(Dir);
  TMemoryStream S;
  S.WriteByte(Kind);
  Record.SaveToStream(S);
  S.SaveToFile(Dir + "/" + Name);
}

TEST(MapFuzzSeeds, DISABLED_WriteMapCharacterSeeds) {
  ScopedHeadlessPlatform Env;
  TTestCharacter C(3);
  C.SetPosition(1, 4, 5);
  C.SpriteName = "Hero";
  Force(C, {24, 1, 1, 25, 12, 23, 8, 35, 28, 32}, 6, true, true);
  C.RouteIndex = 3;
  C.StopWait = 64;
  WriteSeed("route.seed", 0, C);
  TVekgParty P;
  P.SetPosition(2, 7, 9);
  P.Aboard = true;
  P.VehicleKind = 1;
  P.CameraTargetX = 1024;
  WriteSeed("party.seed", 1, P);
  TVekgMap M;
  M.SetEncounterSteps(12);
  M.ReplaceTile(0, 3, 9);
  M.PanoramaName = "Sky";
  M.PanoramaSpeedX = -3;
  WriteSeed("map.seed", 2, M);
}

} // namespace
} // namespace fbw::test
