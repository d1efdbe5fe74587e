// TVekSaveFileScene: scene 5, the list of the fifteen save slots, three in
// view, sliding by one slot when the cursor passes an edge. In save mode
// the chosen slot is written; in load mode a slot that holds a save is read
// and the game continues on the map. The opener sets SaveMode and FromMenu
// before it writes the scene number.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "media/NimbraSheet.h"
#include "shell/GameWindows.h"
#include "shell/VS_Base.h"

namespace fbw {

class TVekHelpWindow;

inline constexpr int32_t SaveSlotCount = 15;

// One slot: its title, and for a slot that holds a save the leader's name,
// level and HP and the four faces of the party.
class TVekSaveFileWindow : public TVekWindow {
public:
  TVekSaveFileWindow();
  ~TVekSaveFileWindow() override;
  // Reads the slot's header and paints the window.
  void Build(int32_t Slot, bool SaveMode);
  void Draw() override;

  int32_t SlotNumber = 0;
  std::array<TNimbraSheet, 4> FaceSheets;
  // The slot's save time; 0 or less for an empty slot.
  double TimeStamp = 0;
};

class TVekSaveFileScene : public TVekScene {
public:
  TVekSaveFileScene();
  ~TVekSaveFileScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 5.
  void Update();

  bool Shown = false;
  // Element 0 the help window, 1 to 15 the slot windows.
  std::array<std::unique_ptr<TVekWindow>, SaveSlotCount + 1> SlotWindows;
  uint8_t SaveMode = 0; // 1 save, 0 load
  uint8_t FromMenu = 0;
  int32_t TopSlot = 1;
  int32_t CurrentSlot = 1;
  int32_t ArrowClock = 0;
  int32_t SlideOffset = 0;

  // The map scene's fade-in after a load; the main form fills it in.
  std::function<void()> FadeInMap;

  TVekHelpWindow &Help();
  TVekSaveFileWindow &Slot(int32_t N);

private:
  void Build();
  void Leave();
  void Decide();
};

extern TVekSaveFileScene *VekSaveFileScene;

} // namespace fbw
