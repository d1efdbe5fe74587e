// TVekgPanorama: a parallax background, one picture drawn behind the map
// (or a battle backdrop frame) in 16 x 16 cells, wrapping both ways. It
// moves by itself (auto-scroll), with the view on looping axes, or in
// proportion to the view on axes that do not loop. The map's own instance,
// VekgPanorama, is save section 112, a record of no fields: it is rebuilt
// from the map record on load.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TNimbraSheet;
class TNimbraBoard;

class TVekgPanorama : public TCatalogBaseItem {
public:
  TVekgPanorama();
  ~TVekgPanorama() override;
  // Binds nothing of its own; fields a save holds are kept as read.
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  void LoadFromStream(TStream &Stream) override;

  void Setup(const std::string &AName, bool AEnabled, bool ALoopX, bool ALoopY, bool AAutoScrollX,
             bool AAutoScrollY, bool AMapLoopsX, bool AMapLoopsY, bool ATransparent, bool AFollowMap,
             int32_t ASpeedX, int32_t ASpeedY, int32_t AMapWidth, int32_t AMapHeight);
  // Loads the picture from the "Panorama" folder and recomputes the offsets.
  void LoadImage();
  // The same from the "Frame" folder, whatever Enabled says.
  void LoadFrame(const std::string &AName);
  // Kept for the runtime-state root's load: loads the picture again.
  void ReloadImage() { LoadImage(); }
  void SetOffsetX(int32_t V);
  void SetOffsetY(int32_t V);
  void ScrollRight(int32_t N);
  void ScrollLeft(int32_t N);
  void ScrollDown(int32_t N);
  void ScrollUp(int32_t N);
  void UpdateAutoScroll();
  void Recompute();
  void DrawCell(TNimbraBoard &Board, int32_t X, int32_t Y, int32_t ShakeX, int32_t ShakeY);

  TNimbraSheet &Sheet() { return *FSheet; }

  int32_t OffsetX = 0, OffsetY = 0;
  int32_t Width = 0, Height = 0;
  std::string Name;
  bool Enabled = false;
  bool LoopX = false, LoopY = false;
  bool AutoScrollX = false, AutoScrollY = false;
  bool MapLoopsY = false, MapLoopsX = false;
  bool FollowMap = true;
  int32_t SpeedX = 0, SpeedY = 0;
  int32_t MapWidth = 20, MapHeight = 15;

private:
  void LoadFrom(const std::string &Folder, const std::string &AName, bool AEnabled);
  std::unique_ptr<TNimbraSheet> FSheet;
  TVekgKeptFields Kept;
};

} // namespace fbw
