// Dungeon generator: the order of its draws, each layout's carving, the
// walls, fixed-seed layers against committed golden text, and maps too
// small or with points off the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "data/DungeonGen.h"
#include "data/VD_MapLayer.h"
#include "media/Random.h"

namespace fbw {
namespace {

// Plain lower and upper tiles by role, so the layer shows the roles as ids.
TGeneratorTiles PlainTiles() {
  // Entries 0 to 5 become 5000 to 5005 and entries 6 to 17 become 10006 to 10017. The tests below
  // rely on these ids: 5000 is the ceiling, 5001 and 5002 the lower and upper wall face, 5003 to
  // 5005 the three floors.
  TGeneratorTiles T{};
  for (size_t I = 0; I < 6; ++I) T[I] = static_cast<uint16_t>(5000 + I);
  for (size_t I = 6; I < 18; ++I) T[I] = static_cast<uint16_t>(10000 + I);
  return T;
}

// Only sizes the layer. A test that needs its cells to start as Default calls Fill itself, as the
// wall tests do.
TVekMapLayer Layer(int32_t W, int32_t H, TTileId Default = 0) {
  TVekMapLayer L(Default, nullptr);
  L.Resize(W, H);
  return L;
}

TEST(DungeonGen, PointCountAndDrawOrder) {
  TVekMapLayer L = Layer(20, 15);
  TDungeonSettings S;
  S.MapId = 4;
  const std::vector<TDungeonPoint> Events = {{0, 14}, {7, 3}};
  const std::array<TDungeonStart, 3> Vehicles = {TDungeonStart{4, 9, 9}, TDungeonStart{5, 1, 1},
                                                 TDungeonStart{4, 30, 2}};
  // The draws as the generator must make them: one x and one y per random
  // point, then one swap partner per point.
  Randomize(777);
  // The first points are the events, moved inside the map's rim: on a 20 by 15 map (0, 14) becomes
  // (1, 13), while (7, 3) is inside already and stays.
  std::vector<TDungeonPoint> Expect = {{1, 13}, {7, 3}};
  // Two events, one point for each full 100 of width plus height (20 + 15 = 35 gives 0), and five
  // more: 7 points.
  const int32_t N = 2 + 35 / 100 + 5;
  for (int32_t I = 2; I < N; ++I) {
    // Random(18) gives 0 to 17, so X runs from 1 to 18 and leaves out both side columns. Y runs
    // from 2 to 13 in the same way.
    const int32_t X = 1 + Random(18);
    const int32_t Y = 2 + Random(12);
    Expect.push_back({X, Y});
  }
  // The starts replace random points that have already been drawn, so they save no draws. Vehicle
  // 2 is left out because it stands on map 5, not on map 4.
  Expect[2 + 1] = {9, 9}; // vehicle 1 starts on this map; vehicle 3 lies off it
  Expect[2] = {3, 4};     // the party
  // Each point swaps with a partner drawn from all N points, not from a shrinking rest. Another
  // kind of shuffle would give another order from the same seed.
  for (int32_t I = 0; I < N; ++I) std::swap(Expect[static_cast<size_t>(I)], Expect[static_cast<size_t>(Random(N))]);
  const uint32_t SeedAfter = RandSeed;

  Randomize(777);
  TDungeonGenerator G(L, S, PlainTiles());
  G.PlacePoints(3, 4, Events, Vehicles);
  ASSERT_EQ(G.Points.size(), Expect.size());
  for (size_t I = 0; I < Expect.size(); ++I) {
    EXPECT_EQ(G.Points[I].X, Expect[I].X) << I;
    EXPECT_EQ(G.Points[I].Y, Expect[I].Y) << I;
  }
  // Equal seeds at the end show that the generator made as many draws as the loops above, with
  // none left over after the shuffle.
  EXPECT_EQ(RandSeed, SeedAfter);
}

TEST(DungeonGen, FivePointsOnASmallMapWithoutEvents) {
  TVekMapLayer L = Layer(20, 15);
  TDungeonGenerator G(L, TDungeonSettings{}, PlainTiles());
  G.PlacePoints(-1, -1, {}, {});
  EXPECT_EQ(G.Points.size(), 5u);
  // 150 + 60 = 210 gives two extra points, so one event leads to 1 + 2 + 5 = 8.
  TVekMapLayer Big = Layer(150, 60);
  TDungeonGenerator G2(Big, TDungeonSettings{}, PlainTiles());
  G2.PlacePoints(-1, -1, {{1, 1}}, {});
  EXPECT_EQ(G2.Points.size(), 1u + 2 + 5);
}

TEST(DungeonGen, StartsOutsideTheLayerCountAsNone) {
  TVekMapLayer L = Layer(20, 15);
  TDungeonSettings S;
  S.MapId = 2;
  // One column past the last (19), one row past the last (14), and a negative row. The vehicle is
  // on the layer's own map, so only its position can rule it out.
  for (auto [X, Y] : {std::pair{20, 3}, std::pair{3, 15}, std::pair{3, -2}}) {
    Randomize(5);
    TDungeonGenerator A(L, S, PlainTiles());
    A.PlacePoints(X, Y, {}, {TDungeonStart{2, X, Y}, {}, {}});
    Randomize(5);
    TDungeonGenerator B(L, S, PlainTiles());
    B.PlacePoints(-1, -1, {}, {});
    for (size_t I = 0; I < A.Points.size(); ++I) {
      EXPECT_EQ(A.Points[I].X, B.Points[I].X);
      EXPECT_EQ(A.Points[I].Y, B.Points[I].Y);
    }
  }
}

// Directions are 0 up, 1 right, 2 down and 3 left. Walks along the rows come first, in pairs from
// the left and right ends, then walks along the columns, in pairs from top and bottom. With low
// walls the rows are 6 apart (1, 7, 13); with tall walls they are 8 apart (1, 9), yet the upward
// walks still start at row 13.
TEST(DungeonGen, MazeWalkStarts) {
  struct Case {
    int32_t PassageWidth;
    bool TallWalls;
    int32_t Sy;
    std::vector<TMazeWalk> Walks;
  } Cases[] = {
      {0, false, 6, {{1, 1, 1}, {17, 1, 3}, {1, 7, 1}, {17, 7, 3}, {1, 13, 1}, {17, 13, 3},
                     {1, 1, 2}, {1, 13, 0}, {5, 1, 2}, {5, 13, 0}, {9, 1, 2}, {9, 13, 0},
                     {13, 1, 2}, {13, 13, 0}, {17, 1, 2}, {17, 13, 0}}},
      {0, true, 8, {{1, 1, 1}, {17, 1, 3}, {1, 9, 1}, {17, 9, 3}, {1, 1, 2}, {1, 13, 0},
                    {5, 1, 2}, {5, 13, 0}, {9, 1, 2}, {9, 13, 0}, {13, 1, 2}, {13, 13, 0},
                    {17, 1, 2}, {17, 13, 0}}},
      {1, true, 6, {}},
      {1, false, 5, {}},
  };
  for (const Case& C : Cases) {
    TVekMapLayer L = Layer(20, 15);
    TDungeonSettings S;
    S.PassageWidth = C.PassageWidth;
    S.TallWalls = C.TallWalls;
    TDungeonGenerator G(L, S, PlainTiles());
    const auto Walks = G.MazeWalks();
    EXPECT_EQ(G.Sx, 4);
    EXPECT_EQ(G.Sy, C.Sy);
    // An empty list means that this case checks only the steps Sx and Sy, not that no walks are
    // expected.
    if (C.Walks.empty()) continue;
    ASSERT_EQ(Walks.size(), C.Walks.size());
    for (size_t I = 0; I < Walks.size(); ++I) {
      EXPECT_EQ(Walks[I].X, C.Walks[I].X) << I;
      EXPECT_EQ(Walks[I].Y, C.Walks[I].Y) << I;
      EXPECT_EQ(Walks[I].Dir, C.Walks[I].Dir) << I;
    }
  }
}

// A seed whose first draw below 8 satisfies Pred.
uint32_t SeedWithFirstDraw(bool (*Pred)(int32_t)) {
  // The loop has no upper limit, so Pred must accept some value from 0 to 7. The test draw has
  // already moved RandSeed on, so a caller has to pass the returned seed to Randomize again.
  for (uint32_t S = 1;; ++S) {
    Randomize(S);
    if (Pred(Random(8))) return S;
  }
}

TEST(DungeonGen, WalkEndsAtOnceUnlessItStartsInItsOwnDirection) {
  TVekMapLayer L = Layer(20, 15);
  TDungeonGenerator G(L, TDungeonSettings{}, PlainTiles());
  // RandomWalk is called here without MazeWalks, so the steps are given by hand: 4 columns and 6
  // rows, as for a narrow maze with low walls.
  G.Sx = 4;
  G.Sy = 6;
  // A first draw of 0 or 2 points up or down, across the walk's own direction 1, and the walk ends
  // before it carves a cell.
  Randomize(SeedWithFirstDraw([](int32_t D) { return D == 0 || D == 2; }));
  G.RandomWalk(1, 7, 1);
  for (uint16_t V : G.F) EXPECT_EQ(V, 0);
  Randomize(SeedWithFirstDraw([](int32_t D) { return D >= 4 || D == 1; }));
  G.RandomWalk(1, 7, 1);
  // One step to the right from x 1 carves the four cells 1 to 4. The walk may go on from there, so
  // nothing is said about the other cells.
  for (int32_t X = 1; X < 5; ++X) EXPECT_EQ(G.GetF(X, 7), 5003) << X;
}

TEST(DungeonGen, RoomDrawsComeLeftTopRightBottom) {
  TVekMapLayer L = Layer(20, 15);
  TDungeonSettings S;
  S.RoomWidth = 6;
  S.RoomHeight = 2;
  TDungeonGenerator G(L, S, PlainTiles());
  Randomize(31337);
  // The declarators are evaluated in the order written, so the four draws come as left, top,
  // right, bottom. Half the room size sets the least reach: the left edge is 6 or 7, the top 5 or
  // 6, the right 13 or 14 and the bottom 8 or 9.
  const int32_t Left = 10 - (Random(2) + 3), Top = 7 - (Random(2) + 1), Right = 10 + Random(2) + 3,
                Bottom = 7 + Random(2) + 1;
  Randomize(31337);
  G.CarveRoom(10, 7, 30004);
  for (int32_t Y = 0; Y < 15; ++Y)
    for (int32_t X = 0; X < 20; ++X) {
      const bool In = X >= Left && X <= Right && Y >= Top && Y <= Bottom;
      EXPECT_EQ(G.GetO(X, Y), In ? 30004 : DungeonFree) << X << "," << Y;
    }
  // Rooms are clipped to the map.
  G.CarveRoom(0, 14, 30005);
  // Around this centre the room would reach past the left and bottom edges; the part on the map,
  // with the centre itself, is still filled.
  EXPECT_EQ(G.GetO(0, 14), 30005);
}

TEST(DungeonGen, CorridorsCarveRowThenColumnAndLeaveWaypoints) {
  TVekMapLayer L = Layer(20, 15);
  TDungeonGenerator G(L, TDungeonSettings{}, PlainTiles());
  // Along row 3 from x 2 to 9 (one draw per cell), then column 9 down to 8.
  Randomize(4242);
  // The waypoint is the target unless a draw gives 15. Each 15 moves it to the cell being carved,
  // so the last one along the row wins.
  TDungeonPoint Expect{9, 8};
  for (int32_t X = 2; X <= 9; ++X)
    if (Random(16) == 15) Expect = {X, 3};
  Randomize(4242);
  const TDungeonPoint Way = G.CarveCorridorA({2, 3}, {9, 8});
  EXPECT_EQ(Way.X, Expect.X);
  EXPECT_EQ(Way.Y, Expect.Y);
  for (int32_t X = 2; X <= 9; ++X) EXPECT_EQ(G.GetF(X, 3), 5003);
  for (int32_t Y = 3; Y <= 8; ++Y) EXPECT_EQ(G.GetF(9, Y), 5003);
  EXPECT_EQ(G.GetF(2, 4), 0);
  // The second kind: along the target's row, then the start's column; no draws.
  const uint32_t Before = RandSeed;
  const TDungeonPoint WayB = G.CarveCorridorB({12, 1}, {17, 6});
  EXPECT_EQ(RandSeed, Before);
  EXPECT_EQ(WayB.X, 17);
  for (int32_t X = 12; X <= 17; ++X) EXPECT_EQ(G.GetF(X, 6), 5003);
  for (int32_t Y = 1; Y <= 6; ++Y) EXPECT_EQ(G.GetF(12, Y), 5003);
  // The corner opposite the bend stays empty, which tells this order of row and column from the
  // first kind's.
  EXPECT_EQ(G.GetF(17, 1), 0);
}

TEST(DungeonGen, LinesStopAtFloorAndAtTheMapEdge) {
  TVekMapLayer L = Layer(10, 5);
  TDungeonGenerator G(L, TDungeonSettings{}, PlainTiles());
  // 9 is none of the floor ids, yet it stops the line: the cell only has to be non-zero.
  G.SetF(4, 2, 9);
  EXPECT_TRUE(G.CarveRowLine(1, 8, 2));
  EXPECT_EQ(G.GetF(3, 2), 5003);
  EXPECT_EQ(G.GetF(5, 2), 0);
  EXPECT_FALSE(G.CarveRowLine(5, 7, 2)); // 5 and 6, 7 excluded
  EXPECT_EQ(G.GetF(6, 2), 5003);
  EXPECT_EQ(G.GetF(7, 2), 0);
  // The arguments are from, to, then the fixed column. Column 8 is carved at rows 1 and 0, and the
  // next row, -1, is off the map.
  EXPECT_TRUE(G.CarveColumnLine(1, -5, 8)); // leaves the map: counts as met
  EXPECT_EQ(G.GetF(8, 0), 5003);
}

TEST(DungeonGen, WallsAndGapsBetweenFloors) {
  struct Case {
    const char* What;
    bool TallWalls;
    std::vector<int32_t> FloorRows;
    std::vector<std::pair<int32_t, int32_t>> Expect; // row, tile at column 3
  } Cases[] = {
      {"one-row gap becomes floor", false, {3, 5}, {{2, 5001}, {4, 5003}, {1, 5000}}},
      {"one-row gap, tall walls", true, {3, 5}, {{2, 5001}, {1, 5002}, {4, 5003}}},
      {"two-row gap, tall walls", true, {2, 5}, {{3, 5003}, {4, 5003}, {1, 5001}, {0, 5002}}},
      {"two-row gap, low walls", false, {2, 5}, {{4, 5001}, {3, 5000}, {1, 5001}}},
  };
  for (const Case& C : Cases) {
    TVekMapLayer L = Layer(8, 8, 5000);
    // Every cell starts as ceiling 5000, so a 5000 in the expected tiles means that the painter
    // left the row alone.
    L.Fill();
    TDungeonSettings S;
    S.TallWalls = C.TallWalls;
    TDungeonGenerator G(L, S, PlainTiles());
    for (int32_t Y : C.FloorRows) G.SetF(3, Y, 5003);
    G.PaintWalls();
    // A gap between floors survives only if a ceiling row is left above its wall. Low walls take
    // one row, so a gap of two keeps wall and ceiling; tall walls take two, so the same gap
    // becomes floor.
    for (auto [Row, Tile] : C.Expect) EXPECT_EQ(L.GetTile(3, Row), Tile) << C.What << " row " << Row;
  }
}

TEST(DungeonGen, UpperWallFaceIsPaintedAlsoWithoutAFirstRow) {
  // Wall-face tile 0 makes no first row; the upper face is still painted
  // two rows above the floor.
  TVekMapLayer L = Layer(8, 8, 5000);
  L.Fill();
  TGeneratorTiles T = PlainTiles();
  T[1] = 0;
  TDungeonSettings S;
  S.TallWalls = true;
  TDungeonGenerator G(L, S, T);
  G.SetF(3, 5, 5003);
  G.PaintWalls();
  // With the plain wall face this row would be 5001; here it keeps the tile that Fill gave it.
  EXPECT_EQ(L.GetTile(3, 4), 5000);
  EXPECT_EQ(L.GetTile(3, 3), 5002);
}

TEST(DungeonGen, OpenLayoutFloorsAndSealedEdges) {
  for (bool Seal : {false, true}) {
    TVekMapLayer L = Layer(20, 15);
    TDungeonSettings S;
    S.SealEdges = Seal;
    // With the second and third floors off, every carved cell must be 5003, so one id is enough
    // for the check.
    S.FloorB = S.FloorC = false;
    Randomize(99);
    TDungeonGenerator G(L, S, PlainTiles());
    G.PlacePoints(-1, -1, {}, {});
    G.GenerateLower(3);
    for (int32_t Y = 0; Y < 15; ++Y)
      for (int32_t X = 0; X < 20; ++X) {
        const bool Rim = X == 0 || Y == 0 || X == 19 || Y == 14;
        if (Seal && Rim) {
          EXPECT_EQ(G.GetF(X, Y), 0) << X << "," << Y;
        } else if (Y >= G.TopMargin && X >= 1) {
          // Without sealing, the right column and the bottom row must be floor too. Column 0 and
          // the rows above TopMargin are not checked in that case.
          EXPECT_EQ(G.GetF(X, Y), 5003) << X << "," << Y;
        }
      }
  }
}

TEST(DungeonGen, SecondFloorOffLeavesItsDrawsOnTheFirstFloor) {
  TVekMapLayer L = Layer(30, 20);
  TDungeonSettings S;
  S.FloorB = false;
  Randomize(3);
  TDungeonGenerator G(L, S, PlainTiles());
  G.PlacePoints(-1, -1, {}, {});
  G.GenerateLower(3);
  std::multiset<uint16_t> Seen(G.F.begin(), G.F.end());
  EXPECT_EQ(Seen.count(5004), 0u);
  EXPECT_GT(Seen.count(5005), 0u);
  EXPECT_GT(Seen.count(5003), 0u);
  // With both on, both appear.
  S.FloorB = true;
  // The seed is the same as in the first run, so the setting is what separates the two results.
  Randomize(3);
  TDungeonGenerator H(L, S, PlainTiles());
  H.PlacePoints(-1, -1, {}, {});
  H.GenerateLower(3);
  std::multiset<uint16_t> Both(H.F.begin(), H.F.end());
  EXPECT_GT(Both.count(5004), 0u);
}

TEST(DungeonGen, UpperLayerIsClearedOutsideTheOpenLayout) {
  // Every mode from 0 to 4 but 3, the open layout. Mode 4 lies past the four layouts and must
  // clear the layer as well.
  for (int32_t Mode : {0, 1, 2, 4}) {
    TVekMapLayer L = Layer(20, 15, 10000);
    // Row 3 gets another tile first, so the check fails if the generator leaves the old layer as
    // it was.
    for (int32_t X = 0; X < 20; ++X) L.SetTile(X, 3, 10009);
    L.GenerateDungeon(true, Mode, -1, -1, {}, {}, TDungeonSettings{}, PlainTiles());
    for (TTileId T : L.Tiles()) EXPECT_EQ(T, 10000) << Mode;
  }
}

// The generated layers as text, one row a line.
std::string LayerText(const TVekMapLayer& L) {
  // The golden files hold exactly this format: one space between ids and a line break after every
  // row, the last included. Changing it means writing them all again.
  std::ostringstream Out;
  for (int32_t Y = 0; Y < L.Height(); ++Y) {
    for (int32_t X = 0; X < L.Width(); ++X) Out << (X ? " " : "") << L.GetTile(X, Y);
    Out << "\n";
  }
  return Out.str();
}

// Autotile kinds for ceiling and floor, so the golden text also pins the
// autotile variants the generator paints.
TGeneratorTiles AutotileTiles() {
  // The ceiling (4000) and the first two floors (4050, 4100) start 50 ids apart, which keeps their
  // variants apart in the text. The third floor, 5005, is a plain tile.
  return {4000, 5001, 5002, 4050, 4100, 5005, 10006, 10007, 10008, 10009,
          10010, 10011, 10012, 10013, 10014, 10015, 10016, 10017};
}

TEST(DungeonGen, FixedSeedLayersMatchGoldenText) {
  const std::string Dir = std::string(FBW_SOURCE_DIR) + "/tests/data/golden/";
  const bool Update = std::getenv("FBW_UPDATE_GOLDEN") != nullptr;
  struct Case {
    const char* Name;
    bool Upper;
    int32_t Mode;
    int32_t PassageWidth;
    bool TallWalls;
  } Cases[] = {{"dungeon-passages", false, 0, 0, true}, {"dungeon-rooms", false, 1, 0, true},
               {"dungeon-maze", false, 2, 0, false},    {"dungeon-maze-wide", false, 2, 1, true},
               {"dungeon-open", false, 3, 0, true},     {"dungeon-open-upper", true, 3, 0, true},
               {"dungeon-passages-wide", false, 0, 1, false}};
  for (const Case& C : Cases) {
    TVekMapLayer L = Layer(26, 19, C.Upper ? 10000 : 0);
    TDungeonSettings S;
    S.MapId = 3;
    S.PassageWidth = C.PassageWidth;
    S.TallWalls = C.TallWalls;
    // Seeding inside the loop keeps each case independent, so cases can be added or moved without
    // changing the other golden files.
    Randomize(20240601);
    // Two of the events lie in opposite corners of the 26 by 19 layer, so the golden text also
    // covers points that are moved inside. The upper case passes -1 for a party that does not
    // start here.
    L.GenerateDungeon(C.Upper, C.Mode, C.Upper ? -1 : 4, C.Upper ? -1 : 5, {{0, 0}, {12, 9}, {25, 18}},
                      {TDungeonStart{3, 20, 4}, {}, {}}, S, AutotileTiles());
    const std::string Text = LayerText(L);
    const std::string Path = Dir + C.Name + ".txt";
    // When updating, the file is written and the comparison skipped, so such a run passes whatever
    // the generator made. The variable counts as set even with an empty value.
    if (Update) {
      std::ofstream(Path) << Text;
      continue;
    }
    std::ifstream In(Path);
    ASSERT_TRUE(In) << "missing golden " << Path << " (FBW_UPDATE_GOLDEN=1 writes it)";
    std::stringstream Golden;
    Golden << In.rdbuf();
    EXPECT_EQ(Text, Golden.str()) << C.Name;
  }
}

TEST(DungeonGen, OneSeedOneDungeon) {
  for (int32_t Mode = 0; Mode < 4; ++Mode) {
    std::string First;
    for (int Run = 0; Run < 2; ++Run) {
      TVekMapLayer L = Layer(40, 30);
      // Both runs start from the same seed; the first stores its text and the second must repeat
      // it.
      Randomize(42);
      L.GenerateDungeon(false, Mode, 5, 5, {{3, 3}}, {}, TDungeonSettings{}, AutotileTiles());
      if (Run == 0)
        First = LayerText(L);
      else
        EXPECT_EQ(LayerText(L), First) << Mode;
    }
  }
}

TEST(DungeonGen, TinyMapsAndPointsOffTheMapStayInside) {
  const std::pair<int32_t, int32_t> Sizes[] = {{1, 1}, {2, 2}, {3, 3}, {1, 20}, {20, 1}, {4, 3}, {3, 4}};
  // The extreme 32-bit values also put the arithmetic on coordinates to the test, not just the
  // bounds checks.
  const std::vector<TDungeonPoint> OffMap = {{-5, -5}, {100, 2}, {2, 100}, {INT32_MAX, INT32_MIN}};
  for (auto [W, H] : Sizes)
    for (int32_t Mode = 0; Mode < 5; ++Mode)
      for (bool Upper : {false, true}) {
        TVekMapLayer L = Layer(W, H, Upper ? 10000 : 0);
        TDungeonSettings S;
        S.MapId = 1;
        S.PassageWidth = Mode & 1;
        // Far wider than any of these maps, so every room has to be clipped.
        S.RoomWidth = 1000;
        // The seed follows from size and mode, so a failing case can be repeated alone: 4 by 3 in
        // mode 2 gives 124 + 21 + 2 = 147.
        Randomize(static_cast<uint32_t>(W * 31 + H * 7 + Mode));
        L.GenerateDungeon(Upper, Mode, 0, 0, OffMap, {TDungeonStart{1, -3, 9}, {}, {}}, S, AutotileTiles());
        EXPECT_EQ(L.Width(), W);
        EXPECT_EQ(L.Height(), H);
        // Ids from 5006 to 9999 belong to neither the lower tiles handed in nor the upper ones, so
        // none may appear.
        for (TTileId T : L.Tiles()) EXPECT_TRUE(T < 5006 || T >= 10000) << W << "x" << H << " mode " << Mode;
      }
}

TEST(DungeonGen, WalkCarvingWithTileZeroEnds) {
  TVekMapLayer L = Layer(30, 30);
  // With floor tile 0 a carved cell looks the same as an uncarved one, so a maze walk cannot count
  // on meeting floor to stop. The test is first of all that the call returns.
  TGeneratorTiles Zero{};
  Randomize(1);
  L.GenerateDungeon(false, 2, -1, -1, {}, {}, TDungeonSettings{}, Zero);
  for (TTileId T : L.Tiles()) EXPECT_EQ(T, 0);
}

} // namespace
} // namespace fbw
