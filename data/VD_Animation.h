// The battle animation table of the database: a sheet of cells, frames that
// each place some cells, and timings that play sounds and flash or shake at
// given frames. Each animation keeps the tagged form it was last read from
// or written to, so that a table read again leaves the animations it
// already holds as they are.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_System.h"

namespace fbw {

// A sound, flash or shake at a frame; its Name is not stored.
class TVekAnimationTimingItem : public TCatalogItem {
public:
  explicit TVekAnimationTimingItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  int32_t Frame;
  TVekSound Sound;
  // 0 no flash, 1 the target flashes, 2 the screen flashes.
  uint8_t FlashScope;
  int32_t FlashRed;
  int32_t FlashGreen;
  int32_t FlashBlue;
  int32_t FlashStrength;
  int32_t Shake;
};

class TVekAnimationTiming : public TCatalogOf<TVekAnimationTimingItem> {};

// One cell placed in a frame; its Name is not stored.
class TVekAnimationCellItem : public TCatalogItem {
public:
  explicit TVekAnimationCellItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  bool Visible;
  int32_t CellIndex;
  int32_t X;
  int32_t Y;
  int32_t Zoom;
  int32_t Red;
  int32_t Green;
  int32_t Blue;
  int32_t Saturation;
  int32_t Transparency;
};

class TVekAnimationCell : public TCatalogOf<TVekAnimationCellItem> {};

// One frame: the cells it places.
class TVekAnimationPatternItem : public TCatalogItem {
public:
  explicit TVekAnimationPatternItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  TVekAnimationCell Cells;
};

class TVekAnimationPattern : public TCatalogOf<TVekAnimationPatternItem> {};

// The frames a new animation starts with.
inline constexpr int32_t AnimationInitialFrames = 20;

class TVekAnimationItem : public TCatalogItem {
public:
  explicit TVekAnimationItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;
  // A fresh item reads its record in full and keeps the bytes read; an item
  // already read skips the stored record and keeps its values.
  void LoadFromStream(TStream &Stream) override;
  // Writes the record's current values and keeps them as its stored bytes.
  void SaveToStream(TStream &Stream) override;

  int32_t FrameCount() const { return Frames.Count(); }

  std::string SheetName;
  bool LargeCells;
  TVekAnimationTiming Timings;
  // 0 shown on each target, 1 shown once over the whole battle screen.
  uint8_t Scope;
  // 0 top, 1 middle, 2 bottom of the target's picture.
  uint8_t Position;
  TVekAnimationPattern Frames;

  // The tagged form as last read or written; Dirty until then.
  TMemoryStream StoredBytes;
  bool Dirty = true;
};

class TVekAnimation : public TCatalogOf<TVekAnimationItem> {
public:
  TVekAnimation();
  // Reads into the animations the table holds instead of emptying it first:
  // the table is cut to the stored count, then each stored record goes to
  // its id. On any error the table is emptied and the error raised again.
  void LoadFromStream(TStream &Stream) override;
  // An animation with the frames its Clear makes.
  int64_t ItemFootprint() const override;
  // These two read and write an item afresh, whatever it held before.
  void LoadItem(int32_t Index, TStream &Stream) override;
  void SaveItem(int32_t Index, TStream &Stream) override;

private:
  template <class TS>
  void LoadItems(TS &Stream);
};

} // namespace fbw
