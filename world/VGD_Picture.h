// The 50 pictures an event can show over the map: save section 103. Each
// slot has a position, a size, two transparencies (its upper and its lower
// half), a colour tone and one effect (none, rotation, waver), each eased
// gradually toward a target over a number of frames. A picture fixed to the
// map follows the view's scroll. The list that exists last is the one the
// map reaches through its picture seam.
#pragma once
#include <cstdint>
#include <memory>

#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TNimbraBoard;
class TNimbraSheet;
class TVekgPictureLinks;

// 0 none, 1 rotation, 2 waver.
using TPictureEffect = int32_t;

class TVekgPictureItem : public TCatalogItem {
public:
  explicit TVekgPictureItem(int32_t AId);
  ~TVekgPictureItem() override;
  // Its two sheets.
  static int64_t InitialHeapBytes();

  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  // The defaults; the sheets are not touched.
  void Clear() override;

  void Show(const std::string &AName, int32_t AX, int32_t AY, bool AMapFixed, int32_t AMagnify,
            int32_t ATopTransparency, int32_t ABottomTransparency, bool ATransparentColour, int32_t ARed,
            int32_t AGreen, int32_t ABlue, int32_t ASaturation, TPictureEffect AEffect, int32_t AEffectPower);
  void Move(int32_t AX, int32_t AY, int32_t AMagnify, int32_t ATopTransparency, int32_t ABottomTransparency,
            int32_t ARed, int32_t AGreen, int32_t ABlue, int32_t ASaturation, TPictureEffect AEffect,
            int32_t AEffectPower, int32_t Frames);
  // No picture; position, tone and targets stay and go on easing.
  void Erase();
  // Loads Name from the "Picture" folder into both sheets (nothing for no name).
  void LoadImage();
  void Update();
  void Draw(TNimbraBoard &Board);
  // The map view moved by N map units (1/16 pixel); only map-fixed pictures follow.
  void ScrollDown(int32_t N);
  void ScrollUp(int32_t N);
  void ScrollLeft(int32_t N);
  void ScrollRight(int32_t N);

  std::unique_ptr<TNimbraSheet> TopSheet;
  std::unique_ptr<TNimbraSheet> BottomSheet;
  // Name is the picture file's name (field 1); empty: no picture.
  double StartX, StartY;
  double X, Y;
  bool MapFixed;
  double Magnify;
  double TopTransparency;
  double BottomTransparency;
  bool TransparentColour;
  double Red, Green, Blue, Saturation;
  TPictureEffect Effect;
  double EffectPower;
  double TargetX, TargetY;
  int32_t TargetMagnify;
  int32_t TargetTopTransparency, TargetBottomTransparency;
  int32_t TargetRed, TargetGreen, TargetBlue, TargetSaturation;
  int32_t TargetPower;
  int32_t FramesLeft;
  double Angle;
  int32_t WaverPhase;

private:
  TVekgKeptFields Kept;
};

class TVekgPicture : public TCatalogOf<TVekgPictureItem> {
public:
  static constexpr int32_t SlotCount = 50;
  TVekgPicture();
  ~TVekgPicture() override;
  // Makes sure the 50 slots exist; pictures already shown stay.
  void CreateSlots();
  // The slot with that id; an assertion failure when there is none.
  TVekgPictureItem *GetPicture(int32_t Id) const;
  // Slots 1 to 50 in id order: a higher id is drawn over a lower one.
  void UpdateAll();
  void DrawAll();
  void DrawAll(TNimbraBoard &Board);
  void EraseAll();
  void ScrollDown(int32_t N);
  void ScrollUp(int32_t N);
  void ScrollLeft(int32_t N);
  void ScrollRight(int32_t N);
  // The list is emptied and given its 50 pictures again, then read, and
  // every picture's file loaded again; on an error it is left empty and
  // the error goes on.
  void LoadFromStream(TStream &Stream) override;

private:
  template <class TStep> void ForEachSlot(TStep Step);
  std::unique_ptr<TVekgPictureLinks> Links;
};

} // namespace fbw
