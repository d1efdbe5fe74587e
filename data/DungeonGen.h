// The random dungeon generator: rewrites a map's layers every time the
// party enters a generated map. The lower layer becomes ceiling, floor and
// walls carved around the map's events and starts in one of four layouts;
// the upper layer is cleared and, in the open layout, strewn with 2 x 2
// objects. Every draw comes from the program's one random generator in a
// fixed order, so one seed always gives one dungeon.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/VD_MapLayer.h"

namespace fbw {

// A maze walk's start: position and direction (0 up, 1 right, 2 down, 3 left).
struct TMazeWalk {
  int32_t X, Y, Dir;
};

// Owner-grid value of a cell no room claims.
inline constexpr int32_t DungeonFree = 32767;

// The working data of one generation: the floor grid F (0 not floor,
// otherwise the tile id to paint), the owner grid O and the points to keep
// open. Every grid access is checked, so a point off the map or a map too
// small for the layouts cannot write outside the grids.
class TDungeonGenerator {
public:
  TDungeonGenerator(TVekMapLayer& ALayer, const TDungeonSettings& ASettings, const TGeneratorTiles& ATiles);

  // Events, then random points, the vehicles and the party; then the shuffle.
  void PlacePoints(int32_t StartX, int32_t StartY, const std::vector<TDungeonPoint>& EventPoints,
                   const std::array<TDungeonStart, 3>& Vehicles);
  void GenerateUpper(int32_t Mode);
  void GenerateLower(int32_t Mode);

  // The steps of the lower layer, in their order.
  void Carve(int32_t Mode);
  // The maze's walks in the order they run; sets the steps Sx and Sy.
  std::vector<TMazeWalk> MazeWalks();
  void WidenPassages();
  // Floor on and around every point (and the sealed rim).
  void OpenPoints();
  void ScatterFloors();
  void PaintFloors();
  void PaintWalls();

  // Carving helpers on F (with the floor tile) or O.
  void CarveCorridors();
  TDungeonPoint CarveCorridorA(TDungeonPoint A, TDungeonPoint B);
  TDungeonPoint CarveCorridorB(TDungeonPoint A, TDungeonPoint B);
  void LinkPoints(TDungeonPoint A, TDungeonPoint B, int32_t Mark);
  void CarveRoom(int32_t X, int32_t Y, int32_t Mark);
  // True when the line met floor (and stopped there).
  bool CarveRowLine(int32_t X0, int32_t X1, int32_t Y);
  bool CarveColumnLine(int32_t Y0, int32_t Y1, int32_t X);
  // Directions 0 up, 1 right, 2 down, 3 left.
  void RandomWalk(int32_t X, int32_t Y, int32_t Dir);
  void SetCellClipped(int32_t X, int32_t Y, uint16_t Tile);

  bool Inside(int32_t X, int32_t Y) const { return X >= 0 && X < W && Y >= 0 && Y < H; }
  uint16_t GetF(int32_t X, int32_t Y) const { return Inside(X, Y) ? F[Index(X, Y)] : 0; }
  void SetF(int32_t X, int32_t Y, uint16_t V) {
    if (Inside(X, Y)) F[Index(X, Y)] = V;
  }
  int32_t GetO(int32_t X, int32_t Y) const { return Inside(X, Y) ? O[Index(X, Y)] : DungeonFree; }
  void SetO(int32_t X, int32_t Y, int32_t V) {
    if (Inside(X, Y)) O[Index(X, Y)] = V;
  }

  TVekMapLayer& Layer;
  TDungeonSettings Settings;
  TGeneratorTiles Tiles;
  int32_t W, H;
  int32_t TopMargin;
  // Maze steps across and down.
  int32_t Sx = 4, Sy = 6;
  std::vector<uint16_t> F;
  // Owner marks are 32-bit, so a map with very many events never makes a
  // mark equal to the free value.
  std::vector<int32_t> O;
  std::vector<TDungeonPoint> Points;

private:
  size_t Index(int32_t X, int32_t Y) const {
    return static_cast<size_t>(Y) * static_cast<size_t>(W) + static_cast<size_t>(X);
  }
  void FillRim(uint16_t V);
};

} // namespace fbw
