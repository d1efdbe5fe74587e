// TVekCharSetGraphic: the cache of character sheets of the "CharSet" folder
// that the current map and the screens over it need, loaded once and shared
// by name, and the drawing of one 24 x 32 character frame from them. On
// every map load the map marks the sheets its event pages name and lets the
// cache drop unmarked ones while it is large.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fbw {

class TNimbraSheet;
class TNimbraBoard;

class TVekCharSetGraphic {
public:
  TVekCharSetGraphic();
  ~TVekCharSetGraphic();
  TVekCharSetGraphic(const TVekCharSetGraphic&) = delete;
  TVekCharSetGraphic& operator=(const TVekCharSetGraphic&) = delete;

  // Frees every sheet and puts the three settings back.
  void Clear();
  // Clears every in-use mark.
  void BeginUse();
  // Drops unmarked entries, in cache order, while 20 or more are cached;
  // the last entry is never dropped.
  void EndUse();
  // The cache index of the named sheet, loaded when not cached, marked in
  // use. The entry is added before the load, so a failed load leaves it
  // (with an empty sheet) in the cache.
  int32_t Acquire(const std::string& Name);
  // -1 when absent; letter case does not count.
  int32_t IndexOf(const std::string& Name) const;
  // EListError for an index outside the cache.
  TNimbraSheet& GetSheet(int32_t Index);
  int32_t Count() const { return static_cast<int32_t>(Names.size()); }
  // One frame of a character with its bottom centre at X, Y. Mode 0 whole,
  // 1 lower 11 rows half transparent, 2 lower 16 rows half transparent,
  // 3 all half transparent; other modes draw nothing. An index outside the
  // cache draws nothing.
  void DrawFrame(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Index, int32_t CharIndex, int32_t Direction,
                 int32_t Pattern, int32_t Mode);

  std::vector<std::string> Names;
  std::vector<std::unique_ptr<TNimbraSheet>> Sheets;
  std::vector<bool> InUse;
  // Copied into a sheet's Transparent flag at every draw.
  bool Transparent = false;
  // Opacity of the next draws: 255 - 30 x FadeLevel.
  int32_t FadeLevel = 0;
  // Draw with saturation 0.
  bool Greyed = false;
};

// Names equal without regard to the case of single-byte letters (the
// second byte of a double-byte character is compared as it is).
bool SameSheetName(const std::string& A, const std::string& B);

} // namespace fbw
