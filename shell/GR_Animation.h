// TVekAnimationGraphic: one database battle animation ready for drawing.
// It holds the animation's picture (5 x 5 cells of 96 or 128 pixels from
// the "Battle" or "Battle2" folder), a copy with every cell mirrored where
// it stands, and per-frame tables of the target flash, the screen flash and
// the shake that the animation's timings ask for. Its owners (the party and
// troop lists, each hero battler, the screen effects) step the frames
// themselves and ask it what to draw, flash, shake and play.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fbw {

class TNimbraBoard;
class TNimbraSheet;
class TVekAnimationItem;

// One flash of a frame: a colour of 0 to 31 per channel and a strength.
struct TAnimationFlash {
  int32_t Red = 0, Green = 0, Blue = 0, Strength = 0;
  friend bool operator==(const TAnimationFlash &, const TAnimationFlash &) = default;
};

class TVekAnimationGraphic {
public:
  TVekAnimationGraphic();
  ~TVekAnimationGraphic();
  TVekAnimationGraphic(const TVekAnimationGraphic &) = delete;
  TVekAnimationGraphic &operator=(const TVekAnimationGraphic &) = delete;

  // No picture, not mirrored.
  void Clear();
  // Binds the record (or nullptr), loads its picture and builds the tables;
  // with NoFlash the flash and shake tables stay zero.
  void SetAnimation(const TVekAnimationItem *Record, bool AMirrored, bool NoFlash);
  // Every visible cell of frame Frame (0-based) centred about X, Y in list
  // order, with the frame's screen flash. Large is the record's cell size.
  void DrawFrame(TNimbraBoard &Board, int32_t X, int32_t Y, int32_t Frame, bool Large);
  // The same with an extra tint on the first colour control (strength rounded).
  void DrawFrameTinted(TNimbraBoard &Board, int32_t X, int32_t Y, int32_t Frame, bool Large, int32_t TintRed,
                       int32_t TintGreen, int32_t TintBlue, double TintStrength);
  // The sounds of the timings at 1-based frame N + 1.
  void PlayFrameSounds(int32_t N);

  // Entry N of the tables; a frame outside a table gives no flash and no shake.
  TAnimationFlash GetTargetFlash(int32_t N) const;
  TAnimationFlash GetScreenFlash(int32_t N) const;
  int32_t GetFrameShake(int32_t N) const;
  // Entries in each table: the animation's frame count + 10 (0 unbound).
  int32_t TableLength() const { return static_cast<int32_t>(ShakeTable.size()); }
  // 0 without timings, else the smaller of 20 and the last timing's frame.
  int32_t GetTimingLength() const;

  const TVekAnimationItem *Animation = nullptr;
  std::string PictureName;
  std::unique_ptr<TNimbraSheet> Sheet;
  std::unique_ptr<TNimbraSheet> MirroredSheet;
  std::vector<TAnimationFlash> TargetFlashTable;
  std::vector<TAnimationFlash> ScreenFlashTable;
  std::vector<uint16_t> ShakeTable;
  int32_t Mirrored = 0;

private:
  void LoadPicture(const std::string &Name);
  void BuildTables(bool NoFlash);
  void DrawCell(TNimbraBoard &Board, int32_t X, int32_t Y, int32_t CellIndex, int32_t Frame, bool Large,
                bool Flash);
};

} // namespace fbw
