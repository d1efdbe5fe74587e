// TVekDebugScene: scene 8, the test-play debug screen. It lists the game's
// switches and variables by pages of 100 in ranges of 10 (left), the ten
// of the chosen range with their names and values (right), and lets the
// tester turn a switch over or type a variable's new value (the value
// window). It keeps its mode and positions between openings.
//
// F9 on the map opens it through the main loop (scene number 8). The battle
// scene runs it in a loop of its own: it calls Open(2), then each frame,
// while the scene number stays 8, samples the input, calls Update and,
// unless the number changed, Draw; the battle goes on when Close writes 2.
#pragma once
#include <cstdint>
#include <string>

#include "shell/GameWindows.h"
#include "shell/VS_Base.h"

namespace fbw {

// The mode and positions of the last visit; they start at 0 with the
// program and are never reset. A position is page x 10 + range row, page p
// covering ids 100 p + 1 to 100 p + 100.
extern uint8_t DebugMode; // 0 switches, 1 variables
extern int32_t DebugSwitchPosition;
extern int32_t DebugVariablePosition;
extern int32_t DebugRightIndex;

// The ten ranges of the current page.
class TVekDebugLeftWindow : public TVekWindow {
public:
  void Refresh() override;
};

// The ten switches or variables of the current range.
class TVekDebugRightWindow : public TVekWindow {
public:
  void Refresh() override;
};

// A sign and seven digits, edited in place.
class TVekDebugValueWindow : public TVekWindow {
public:
  void Build();
  void Refresh() override;
  void Update() override;
  void Draw() override;
  // The sign and the seven digits of Value.
  std::string Text() const;

  int32_t Value = 0;
};

class TVekDebugScene : public TVekScene {
public:
  TVekDebugScene();
  ~TVekDebugScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 8, or in the battle's loop.
  void Update();
  // Writes scene number 8; Close returns to From (0 map, 2 battle).
  void Open(uint8_t From);
  // Keeps the right window's row, resets the scene, returns to where it
  // was opened from and refreshes the map events' pages.
  void Close();

  TVekDebugLeftWindow LeftWindow;
  TVekDebugRightWindow RightWindow;
  TVekDebugValueWindow ValueWindow;
  bool Shown = false;
  // The scene Open named; -1 when it was opened otherwise.
  int32_t ReturnScene = -1;

private:
  void Build();
  void UpdateLeft();
  void UpdateRight();
  void UpdateValue();
  void SwitchTable(bool ToLastPage);
};

extern TVekDebugScene *VekDebugScene;

// The number of switches or variables of a mode: the sizes of the database's name tables.
int32_t DebugCount(uint8_t Mode);
// The position of the current mode.
int32_t &DebugPosition();

} // namespace fbw
