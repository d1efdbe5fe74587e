// TVekFieldScene: scene 0, the map. Once per frame it runs the world on the
// map in a fixed order; when the main loop lets it draw it paints the map
// in three passes (tiles below the characters with the parallax background
// behind them, the characters row band by row band, tiles above them),
// then weather, pictures, the map animation, the message box, the timers
// and the frame overlay. It also offers the services others call: battle
// starts, inn rests, the game-over check and teleports.
#pragma once
#include <cstdint>
#include <vector>

#include "shell/VS_Base.h"

namespace fbw {

class TVekgCharacter;

class TVekFieldScene : public TVekScene {
public:
  TVekFieldScene();
  ~TVekFieldScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 0.
  void Update();

  void StartBattle();
  void RestAtInn();
  void CheckGameOver();
  void RequestTeleport(int32_t MapId, int32_t X, int32_t Y, int32_t Facing);
  void ExecuteTeleport();
  void UpdateEventsOnce();

  bool Shown = false;
  bool TeleportPending = false;
  int32_t PendingMapId = 0;
  int32_t PendingX = 0;
  int32_t PendingY = 0;
  bool ForceDraw = false;
  int32_t PendingFacing = 0;

private:
  // The characters of the three drawing lists, kept between frames so a
  // frame's drawing allocates nothing once they have grown.
  std::vector<TVekgCharacter *> Below, Same, Above;
  // Per screen cell: lower id, upper id and their above-the-characters flags.
  struct TCell {
    int32_t Lower;
    int32_t Upper;
    bool LowerAbove;
    bool UpperAbove;
  };
  std::vector<TCell> Cells;
};

// The map scene, owned by its scene slot; nullptr while none exists.
extern TVekFieldScene *VekFieldScene;

// Draw order of two map characters: layer, then screen y, then the party
// after any other, then screen x; negative, 0 or positive.
int32_t CompareDrawOrder(TVekgCharacter &A, TVekgCharacter &B);

} // namespace fbw
