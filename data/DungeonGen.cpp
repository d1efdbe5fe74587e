// The random dungeon generator's steps, in the order their draws are made.
#include "data/DungeonGen.h"

#include <algorithm>
#include <utility>

#include "data/VD_Event.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "media/Random.h"

namespace fbw {

namespace {

// A draw below N that never sees a negative bound: a map too small for a
// layout still advances the generator once and lands inside.
int32_t DrawBelow(int32_t N) { return Random(std::max<int32_t>(N, 0)); }

// Needs Lo <= Hi; callers get this from a map with at least one column and one row.
int32_t ClampInto(int32_t V, int32_t Lo, int32_t Hi) { return V < Lo ? Lo : (V > Hi ? Hi : V); }

} // namespace

// Tiles is the generator's own copy, so the substitutions below do not reach the caller. F holds
// the floor tile of each cell, 0 meaning not carved; O holds the mark of the link or room that
// owns a cell and is used by the room layout.
TDungeonGenerator::TDungeonGenerator(TVekMapLayer& ALayer, const TDungeonSettings& ASettings,
                                     const TGeneratorTiles& ATiles)
    : Layer(ALayer), Settings(ASettings), Tiles(ATiles), W(ALayer.Width()), H(ALayer.Height()),
      TopMargin(ASettings.TallWalls ? 2 : 1) {
  // A switched-off floor variant becomes the plain floor instead of being skipped later, so
  // ScatterFloors makes the same draws whether or not the variants are enabled.
  if (!Settings.FloorB) Tiles[4] = Tiles[3];
  if (!Settings.FloorC) Tiles[5] = Tiles[3];
  const size_t Cells = static_cast<size_t>(W) * static_cast<size_t>(H);
  F.assign(Cells, 0);
  O.assign(Cells, DungeonFree);
}

// Fills Points with the cells that must end up reachable, then shuffles them. Before the shuffle
// the events come first, then the start at index Events, the vehicles at Events + 1 to Events + 3,
// and random cells in the rest. Two events on a 100 by 100 map give N = 2 + 2 + 5 = 9, so indexes
// 6 to 8 stay random. The constant 5 guarantees that the start and vehicle slots exist on the
// smallest map.
void TDungeonGenerator::PlacePoints(int32_t StartX, int32_t StartY, const std::vector<TDungeonPoint>& EventPoints,
                                    const std::array<TDungeonStart, 3>& Vehicles) {
  const int32_t Events = static_cast<int32_t>(EventPoints.size());
  const int32_t N = Events + (W + H) / 100 + 5;
  Points.assign(static_cast<size_t>(N), TDungeonPoint{});
  // Events on the outermost cells move one cell in; events off the map
  // (which the editor cannot make) are moved to the nearest inner cell,
  // and on a map too narrow for an inner cell they stay on the map.
  const int32_t LoX = W >= 3 ? 1 : 0, HiX = W >= 3 ? W - 2 : W - 1;
  const int32_t LoY = H >= 3 ? 1 : 0, HiY = H >= 3 ? H - 2 : H - 1;
  for (int32_t I = 0; I < Events; ++I) {
    Points[static_cast<size_t>(I)] = {ClampInto(EventPoints[static_cast<size_t>(I)].X, LoX, HiX),
                                      ClampInto(EventPoints[static_cast<size_t>(I)].Y, LoY, HiY)};
  }
  // Every slot after the events is drawn, even those the start and vehicles overwrite below, so
  // the number of draws does not depend on which of them are on this map.
  for (int32_t I = Events; I < N; ++I) {
    // With W = 20 this gives 1 to 18, and with H = 15 the next line gives 2 to 13. The clamp only
    // matters on maps too small for those ranges.
    const int32_t X = 1 + DrawBelow(W - 2);
    const int32_t Y = 2 + DrawBelow(H - 3);
    Points[static_cast<size_t>(I)] = {ClampInto(X, 0, W - 1), ClampInto(Y, 0, H - 1)};
  }
  for (int32_t J = 1; J <= 3; ++J) {
    const TDungeonStart& V = Vehicles[static_cast<size_t>(J - 1)];
    // A vehicle that is unplaced, on another map or outside the grid leaves its slot's random
    // point in place.
    if (V.MapId != 0 && V.MapId == Settings.MapId && Inside(V.X, V.Y))
      Points[static_cast<size_t>(Events + J)] = {V.X, V.Y};
  }
  if (StartX >= 0 && Inside(StartX, StartY)) Points[static_cast<size_t>(Events)] = {StartX, StartY};
  // The carving steps join each point to the next one in this array, so the shuffle decides which
  // places get connected directly.
  for (int32_t I = 0; I < N; ++I) {
    const int32_t K = DrawBelow(N);
    std::swap(Points[static_cast<size_t>(I)], Points[static_cast<size_t>(K)]);
  }
}

// Writes only the working grid, not the layer. A floor rim stops maze walks, and a zero rim closes
// the map edge again.
void TDungeonGenerator::FillRim(uint16_t V) {
  for (int32_t X = 0; X < W; ++X) {
    SetF(X, 0, V);
    SetF(X, H - 1, V);
  }
  for (int32_t Y = 0; Y < H; ++Y) {
    SetF(0, Y, V);
    SetF(W - 1, Y, V);
  }
}

// Clears the upper layer to its default tile and, in mode 3 only, scatters objects of two by two
// cells. F serves here as an occupancy map: any value other than 0 blocks a cell, whether it came
// from a point or from an object placed earlier.
void TDungeonGenerator::GenerateUpper(int32_t Mode) {
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) Layer.SetTile(X, Y, Layer.DefaultTile);
  if (Mode != 3) return;
  for (const TDungeonPoint& P : Points) SetF(P.X, P.Y, 1);
  struct TObject {
    int32_t Chance;
    bool Enabled;
    size_t First;                   // top-left tile; the other three follow
    std::array<size_t, 3> Gates;    // gating tiles of the cells right, below, diagonal
  };
  // Object A and C are gated by their first three tiles and object B by
  // its last three; kept as the layouts that games were made with show it.
  const TObject Objects[3] = {{32, true, 6, {6, 7, 8}},
                              {64, Settings.ObjectB, 10, {11, 12, 13}},
                              {128, Settings.ObjectC, 14, {14, 15, 16}}};
  // A successful draw is cancelled by any blocked cell checked after it. A placement leaves the
  // flag set, and it is normally cleared by the next object's check, which finds the top-left cell
  // just filled.
  bool Place = false; // shared by the three objects and kept from cell to cell
  // The limits keep the whole object off the last row and column: with W = 20 the last X is 17,
  // and the object covers columns 17 and 18.
  for (int32_t Y = TopMargin; Y <= H - 3; ++Y) {
    for (int32_t X = 1; X <= W - 3; ++X) {
      for (const TObject& Obj : Objects) {
        // A disabled object makes no draw, so switching one on or off changes all the random
        // results that follow.
        if (Obj.Enabled && Random(Obj.Chance) == 0) Place = true;
        if (GetF(X, Y) != 0) Place = false;
        // A neighbour cell has to be free only when its gating tile differs from the default tile.
        if (Tiles[Obj.Gates[0]] != Layer.DefaultTile && GetF(X + 1, Y) != 0) Place = false;
        if (Tiles[Obj.Gates[1]] != Layer.DefaultTile && GetF(X, Y + 1) != 0) Place = false;
        if (Tiles[Obj.Gates[2]] != Layer.DefaultTile && GetF(X + 1, Y + 1) != 0) Place = false;
        if (!Place) continue;
        const uint16_t TL = Tiles[Obj.First], TR = Tiles[Obj.First + 1], BL = Tiles[Obj.First + 2],
                       BR = Tiles[Obj.First + 3];
        Layer.SetTile(X, Y, TL);
        Layer.SetTile(X + 1, Y, TR);
        Layer.SetTile(X, Y + 1, BL);
        Layer.SetTile(X + 1, Y + 1, BR);
        SetF(X, Y, TL);
        SetF(X + 1, Y, TR);
        SetF(X, Y + 1, BL);
        SetF(X + 1, Y + 1, BR);
      }
    }
  }
}

// Carving touches only the working grids, so the ceiling can be painted over the whole layer
// afterwards. Widening and point opening must come before ScatterFloors, which varies only cells
// that already hold the plain floor. Floors and then walls are painted last, over the ceiling.
void TDungeonGenerator::GenerateLower(int32_t Mode) {
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) Layer.SetTile(X, Y, Tiles[0]);
  Carve(Mode);
  Layer.PenTile = Tiles[0];
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) Layer.PaintAutotile(X, Y);
  if (Settings.PassageWidth > 0) WidenPassages();
  OpenPoints();
  ScatterFloors();
  PaintFloors();
  PaintWalls();
}

// Leaves its result in F for every layout. A mode outside 0 to 3 carves nothing, and then only the
// surroundings of the points become floor.
void TDungeonGenerator::Carve(int32_t Mode) {
  const uint16_t Floor = Tiles[3];
  const int32_t N = static_cast<int32_t>(Points.size());
  switch (Mode) {
  case 0:
    CarveCorridors();
    break;
  case 1:
    for (int32_t I = 0; I + 1 < N; ++I)
      LinkPoints(Points[static_cast<size_t>(I)], Points[static_cast<size_t>(I + 1)], 30000 + I);
    for (int32_t I = 0; I < N; ++I)
      CarveRoom(Points[static_cast<size_t>(I)].X, Points[static_cast<size_t>(I)].Y, 30000 + I);
    for (size_t I = 0; I < F.size(); ++I) F[I] = O[I] != DungeonFree ? Floor : 0;
    break;
  case 2:
    // The temporary floor rim makes walks end at the map edge, because they stop at the first
    // floor they meet. The list of walks is built before the first walk runs, which also sets the
    // step sizes Sx and Sy that RandomWalk needs.
    FillRim(Floor);
    for (const TMazeWalk& Walk : MazeWalks()) RandomWalk(Walk.X, Walk.Y, Walk.Dir);
    CarveCorridors();
    FillRim(0);
    break;
  case 3:
    for (int32_t Y = TopMargin; Y < H; ++Y)
      for (int32_t X = 1; X < W; ++X) SetF(X, Y, Floor);
    break;
  default:
    break;
  }
}

// Lists walks starting on all four sides and heading inward; directions are 0 up, 1 right, 2 down
// and 3 left. Starts on the right side sit on the same column spacing as the left: W = 20 gives
// (18 / 4) * 4 + 1 = 17, which belongs to 1, 5, 9, 13, 17. The order of the list fixes the order
// of the random draws.
std::vector<TMazeWalk> TDungeonGenerator::MazeWalks() {
  Sx = 4;
  if (Settings.PassageWidth > 0)
    Sy = Settings.TallWalls ? 6 : 5;
  else
    Sy = Settings.TallWalls ? 8 : 6;
  std::vector<TMazeWalk> Walks;
  for (int32_t Y = 1; Y < H - 1; Y += Sy) {
    Walks.push_back({1, Y, 1});
    Walks.push_back({((W - 2) / Sx) * Sx + 1, Y, 3});
  }
  for (int32_t X = 1; X < W - 1; X += Sx) {
    Walks.push_back({X, 1, 2});
    Walks.push_back({X, ((H - 2) / Sx) * Sx + 1, 0});
  }
  return Walks;
}

// Each pass runs towards the cell it reads, so a copied floor is not copied again in the same
// pass. The second pass sees the first one's result, so a lone floor at (5, 5) ends as the square
// from (4, 4) to (5, 5). Column 0 and row 0 are never written.
void TDungeonGenerator::WidenPassages() {
  // Every floor grows one cell left, then one cell up.
  for (int32_t Y = 1; Y < H; ++Y)
    for (int32_t X = 1; X < W - 1; ++X)
      if (GetF(X + 1, Y) != 0) SetF(X, Y, GetF(X + 1, Y));
  for (int32_t Y = 1; Y < H - 1; ++Y)
    for (int32_t X = 1; X < W; ++X)
      if (GetF(X, Y + 1) != 0) SetF(X, Y, GetF(X, Y + 1));
}

void TDungeonGenerator::OpenPoints() {
  const uint16_t Floor = Tiles[3];
  static constexpr int8_t Around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                          {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  for (const TDungeonPoint& P : Points)
    for (const auto& D : Around) SetCellClipped(P.X + D[0], P.Y + D[1], Floor);
  // Sealing comes after the surroundings are opened and before the points themselves are set, so a
  // point on the rim stays floor while its neighbours on the rim are closed.
  if (Settings.SealEdges) FillRim(0);
  for (const TDungeonPoint& P : Points) SetF(P.X, P.Y, Floor);
}

void TDungeonGenerator::ScatterFloors() {
  const uint16_t Floor = Tiles[3];
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      if (GetF(X, Y) != Floor) continue;
      // One draw for each plain floor cell: 1 to 3 pick the second floor, 4 picks the third, and
      // the other twelve values keep the plain one.
      const int32_t D = Random(16);
      if (D >= 1 && D <= 3)
        SetF(X, Y, Tiles[4]);
      else if (D == 4)
        SetF(X, Y, Tiles[5]);
    }
}

void TDungeonGenerator::PaintFloors() {
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      const uint16_t T = GetF(X, Y);
      // Cells that were not carved keep the ceiling painted earlier.
      if (T == 0) continue;
      Layer.PenTile = T;
      Layer.PaintAutotile(X, Y);
    }
}

// Decides from F and paints only the layer, so a gap painted as floor does not affect the cells
// examined after it.
void TDungeonGenerator::PaintWalls() {
  const uint16_t Floor = Tiles[3];
  // Walls above every floor; a gap of one ceiling row between floors (two
  // with tall walls) becomes floor instead.
  for (int32_t Y = 1; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      if (GetF(X, Y) == 0) continue;
      uint16_t First = 0, Second = 0;
      // With floor in rows 5 and 3, the single row 4 between them becomes floor; if row 3 is not
      // carved either, row 4 gets the wall face.
      if (GetF(X, Y - 1) == 0) First = (Y >= 2 && GetF(X, Y - 2) != 0) ? Floor : Tiles[1];
      if (Settings.TallWalls && Y >= 2 && GetF(X, Y - 1) == 0 && GetF(X, Y - 2) == 0) {
        Second = Tiles[2];
        // With tall walls and floor in rows 6 and 3, the two rows 5 and 4 between them both become
        // floor, replacing the faces chosen above.
        if (Y >= 3 && GetF(X, Y - 3) != 0) Second = First = Floor;
      }
      // The two rows are painted each on its own: a wall-face tile of id 0
      // paints no first row but still lets the upper face be painted.
      if (First != 0) {
        Layer.PenTile = First;
        Layer.PaintAutotile(X, Y - 1);
      }
      if (Second != 0) {
        Layer.PenTile = Second;
        Layer.PaintAutotile(X, Y - 2);
      }
    }
}

// Joins the points in order. Each leg starts at the cell the previous leg returned, which is
// either its end point or a random cell along its horizontal run, so corridors can branch midway
// and still stay connected.
void TDungeonGenerator::CarveCorridors() {
  const size_t N = Points.size();
  if (N == 0) return;
  TDungeonPoint A = Points[0], Way = A;
  for (size_t I = 0; I + 1 < N; ++I) {
    if (I > 0) A = Way;
    const TDungeonPoint B = Points[I + 1];
    // Points in one row or column need no bend, so no draw is spent on choosing its shape.
    if (A.X == B.X || A.Y == B.Y)
      Way = CarveCorridorA(A, B);
    else
      Way = Random(2) == 0 ? CarveCorridorA(A, B) : CarveCorridorB(A, B);
  }
}

// Carves a horizontal run in the row of the left point, then a vertical run in the column of the
// right one. For (2, 3) and (6, 8) that is row 3 from 2 to 6, then column 6 from 3 to 8, whichever
// of the two is A.
TDungeonPoint TDungeonGenerator::CarveCorridorA(TDungeonPoint A, TDungeonPoint B) {
  const uint16_t Floor = Tiles[3];
  TDungeonPoint Way = B;
  int32_t Column;
  if (A.X < B.X) {
    for (int32_t X = A.X; X <= B.X; ++X) {
      SetF(X, A.Y, Floor);
      // Each cell of the run draws once and the last hit wins; without a hit the next leg starts
      // at B.
      if (Random(16) == 15) Way = {X, A.Y};
    }
    Column = B.X;
  } else {
    for (int32_t X = B.X; X <= A.X; ++X) {
      SetF(X, B.Y, Floor);
      if (Random(16) == 15) Way = {X, B.Y};
    }
    Column = A.X;
  }
  for (int32_t Y = std::min(A.Y, B.Y); Y <= std::max(A.Y, B.Y); ++Y) SetF(Column, Y, Floor);
  return Way;
}

// The opposite bend: the row of the right point and the column of the left one. For (2, 3) and (6,
// 8) that is row 8, then column 2. It makes no draws and always returns B.
TDungeonPoint TDungeonGenerator::CarveCorridorB(TDungeonPoint A, TDungeonPoint B) {
  const uint16_t Floor = Tiles[3];
  int32_t Column;
  if (A.X < B.X) {
    for (int32_t X = B.X; X >= A.X; --X) SetF(X, B.Y, Floor);
    Column = A.X;
  } else {
    for (int32_t X = A.X; X >= B.X; --X) SetF(X, A.Y, Floor);
    Column = B.X;
  }
  for (int32_t Y = std::min(A.Y, B.Y); Y <= std::max(A.Y, B.Y); ++Y) SetF(Column, Y, Floor);
  return B;
}

// Marks a path along A's row and then B's column, stopping just before B, which the room carved
// around B later covers. Where the path meets a cell with another mark, a room is carved at the
// crossing. That room takes this link's mark, so the following cells inside it do not start
// further rooms.
void TDungeonGenerator::LinkPoints(TDungeonPoint A, TDungeonPoint B, int32_t Mark) {
  auto Visit = [&](int32_t X, int32_t Y) {
    const int32_t Owner = GetO(X, Y);
    if (Owner != DungeonFree && Owner != Mark) CarveRoom(X, Y, Mark);
    SetO(X, Y, Mark);
  };
  const int32_t StepX = A.X < B.X ? 1 : -1;
  for (int32_t X = A.X; X != B.X; X += StepX) Visit(X, A.Y);
  const int32_t StepY = A.Y < B.Y ? 1 : -1;
  for (int32_t Y = A.Y; Y != B.Y; Y += StepY) Visit(B.X, Y);
}

void TDungeonGenerator::CarveRoom(int32_t X, int32_t Y, int32_t Mark) {
  // In 64 bits: room sizes come from the map file and may be anything.
  const int64_t HalfW = Settings.RoomWidth / 2, HalfH = Settings.RoomHeight / 2;
  // Each side draws its own extra cell, in the order left, top, right, bottom. With RoomWidth 5
  // and X = 10, Left is 7 or 8 and Right is 12 or 13, so the room is 5 to 7 cells wide before
  // clipping at the map edge.
  const int64_t Left = std::max<int64_t>(0, X - (Random(2) + HalfW));
  const int64_t Top = std::max<int64_t>(0, Y - (Random(2) + HalfH));
  const int64_t Right = std::min<int64_t>(W - 1, X + Random(2) + HalfW);
  const int64_t Bottom = std::min<int64_t>(H - 1, Y + Random(2) + HalfH);
  for (int64_t RY = Top; RY <= Bottom; ++RY)
    for (int64_t RX = Left; RX <= Right; ++RX)
      SetO(static_cast<int32_t>(RX), static_cast<int32_t>(RY), Mark);
}

// Carves from X0 up to but not including X1, where the next segment begins: 1 to 5 carves cells 1
// to 4. It returns true as soon as it meets floor or leaves the map, and the cells carved until
// then stay.
bool TDungeonGenerator::CarveRowLine(int32_t X0, int32_t X1, int32_t Y) {
  const int32_t Step = X1 > X0 ? 1 : -1;
  for (int32_t X = X0; X != X1; X += Step) {
    // Off the map counts as floor met, so no walk leaves the grid.
    if (!Inside(X, Y) || GetF(X, Y) != 0) return true;
    SetF(X, Y, Tiles[3]);
  }
  return false;
}

bool TDungeonGenerator::CarveColumnLine(int32_t Y0, int32_t Y1, int32_t X) {
  const int32_t Step = Y1 > Y0 ? 1 : -1;
  for (int32_t Y = Y0; Y != Y1; Y += Step) {
    if (!Inside(X, Y) || GetF(X, Y) != 0) return true;
    SetF(X, Y, Tiles[3]);
  }
  return false;
}

// Carves segments of Sx or Sy cells until one meets floor. Dir is the walk's fixed preference and
// is never updated, while Back follows the last segment so the walk cannot turn straight round.
void TDungeonGenerator::RandomWalk(int32_t X, int32_t Y, int32_t Dir) {
  int32_t Back = (Dir + 2) % 4;
  // A walk carving with tile 0 never meets its own floor; it ends after as
  // many segments as the map has cells, which a real walk never reaches.
  const int64_t MaxSegments = int64_t{W} * int64_t{H} + 1;
  for (int64_t Segment = 0; Segment < MaxSegments; ++Segment) {
    // Draws 0 to 3 name a direction and 4 to 7 keep Dir. A draw pointing backwards moves on to the
    // next direction: with Back = 3, a draw of 3 becomes 0.
    int32_t D = Random(8);
    if (D >= 4) D = Dir;
    if (D == Back) D = (D + 1) % 4;
    // A walk begins only if its first choice is Dir, which five of the eight draws give; otherwise
    // it carves nothing.
    if (Segment == 0 && D != Dir) return;
    Back = (D + 2) % 4;
    bool Met = false;
    switch (D) {
    case 0:
      Met = CarveColumnLine(Y, Y - Sy, X);
      Y -= Sy;
      break;
    case 1:
      Met = CarveRowLine(X, X + Sx, Y);
      X += Sx;
      break;
    case 2:
      Met = CarveColumnLine(Y, Y + Sy, X);
      Y += Sy;
      break;
    default:
      Met = CarveRowLine(X, X - Sx, Y);
      X -= Sx;
      break;
    }
    if (Met) return;
  }
}

void TDungeonGenerator::SetCellClipped(int32_t X, int32_t Y, uint16_t Tile) { SetF(X, Y, Tile); }

void TVekMapLayer::GenerateDungeon(bool Upper, int32_t Mode, int32_t StartX, int32_t StartY,
                                   const std::vector<TDungeonPoint>& EventPoints,
                                   const std::array<TDungeonStart, 3>& Vehicles, const TDungeonSettings& Settings,
                                   TGeneratorTiles Tiles) {
  // A layer without cells has nothing to generate.
  if (Width() <= 0 || Height() <= 0) return;
  // The generator lives for this one call. Points are placed before either layer's own draws, so
  // calls with equal inputs and the same random state get the same points for both layers.
  TDungeonGenerator G(*this, Settings, Tiles);
  G.PlacePoints(StartX, StartY, EventPoints, Vehicles);
  if (Upper)
    G.GenerateUpper(Mode);
  else
    G.GenerateLower(Mode);
}

void TVekMapLayer::GenerateDungeon(bool Upper, int32_t Mode, int32_t StartX, int32_t StartY, const TVekEvent& Events,
                                   const TVekMapTree& MapTree, const TGeneratorTiles& Tiles) {
  std::vector<TDungeonPoint> Points;
  for (int32_t I = 0; I < Events.Count(); ++I) Points.push_back({Events.Items(I)->X, Events.Items(I)->Y});
  std::array<TDungeonStart, 3> Vehicles;
  // The three vehicle positions are read with indexes 1 to 3 but stored from 0, which matches the
  // J - 1 in PlacePoints.
  for (int32_t J = 1; J <= 3; ++J)
    Vehicles[static_cast<size_t>(J - 1)] = {MapTree.StartPositions.GetMapId(J), MapTree.StartPositions.GetX(J),
                                            MapTree.StartPositions.GetY(J)};
  // A layer without a map falls back to default settings.
  GenerateDungeon(Upper, Mode, StartX, StartY, Points, Vehicles, Map ? Map->DungeonSettings() : TDungeonSettings{},
                  Tiles);
}

} // namespace fbw
