// TVekgMap: the map the party stands on, at run time (save section 111):
// the view position, the overrides event commands put on the map file's
// settings (encounter steps, tile set, parallax background, tile
// substitutions) and the runtime map events. It loads the party's map
// file, answers passability of map cells, scrolls the view (and with it
// the parallax background, the pictures and the screen effects) and
// enumerates the map characters for collision tests and drawing. The map
// file itself is the map object VekMap, which the main form owns.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekMap;
class TVekChipSetItem;
class TVekChipSetGraphic;
class TVekCharSetGraphic;
class TVekEventItem;
class TVekgCharacter;
class TVekgEvent;

// The map object: the map file the party stands on, with its tile-set
// picture and character-sheet cache; owned by the main form.
extern TVekMap *VekMap;

// 0 down, 1 left, 2 right, 3 up, 4 the whole tile.
using TPassSide = int32_t;
inline constexpr TPassSide psDown = 0, psLeft = 1, psRight = 2, psUp = 3, psWhole = 4;

class TVekgMap : public TCatalogBaseItem {
public:
  static constexpr int32_t EventsField = 11;

  TVekgMap();
  ~TVekgMap() override;
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  // The record, then the parallax background set up again and the tile-set override applied.
  void LoadFromStream(TStream &Stream) override;

  // Map geometry of the loaded map file (a 20 x 15 map that does not loop while none is loaded).
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  bool LoopsHorizontally() const;
  bool LoopsVertically() const;
  TVekChipSetGraphic *ChipsetGraphic() const;
  TVekCharSetGraphic *CharsetGraphic() const;
  bool IsValid(int32_t AX, int32_t AY) const;
  int32_t WrapX(int32_t AX) const;
  int32_t WrapY(int32_t AY) const;
  int32_t LowerTileAt(int32_t AX, int32_t AY) const;
  int32_t UpperTileAt(int32_t AX, int32_t AY) const;
  void ReplaceTile(int32_t ALayer, int32_t Old, int32_t New);

  // The view.
  void SetDisplayX(int32_t V);
  void SetDisplayY(int32_t V);
  bool ScrollDown(int32_t N);
  bool ScrollUp(int32_t N);
  bool ScrollLeft(int32_t N);
  bool ScrollRight(int32_t N);

  // Overrides.
  int32_t GetEncounterSteps() const;
  void SetEncounterSteps(int32_t N) { EncounterStepsOverride = N; }
  int32_t GetChipSetId() const;
  void SetChipSet(int32_t AId);
  std::string GetPanoramaName() const;
  bool GetPanoramaEnabled() const;
  bool GetPanoramaLoopX() const;
  bool GetPanoramaLoopY() const;
  bool GetPanoramaAutoScrollX() const;
  int32_t GetPanoramaSpeedX() const;
  bool GetPanoramaAutoScrollY() const;
  int32_t GetPanoramaSpeedY() const;
  void SetPanorama(const std::string &Name);
  // Sets the parallax background up from the effective settings, loads its
  // picture and puts its offsets to the view.
  void SetupPanorama();

  // Characters and events.
  int32_t EventCount() const { return static_cast<int32_t>(EventList.size()); }
  TVekgCharacter *EventAt(int32_t Index) const;
  int32_t CharacterCount() const;
  TVekgCharacter *CharacterAt(int32_t Index) const;
  int32_t EventIdAt(int32_t AX, int32_t AY) const;
  int32_t TileEventAt(int32_t AX, int32_t AY, int32_t ExcludeId) const;
  bool IsPassable(int32_t AX, int32_t AY, TPassSide Side, int32_t ExcludeId) const;
  void LoadCurrentMap(bool Reset);
  // Every map event selects its page again.
  void RefreshPages();
  // The save counter of the map file now loaded; 0 when none is.
  int32_t MapFileSaveCounter() const { return LoadedMapSaveCounter; }

  int32_t DisplayX = 0;
  int32_t DisplayY = 0;
  int32_t EncounterStepsOverride = -1;
  int32_t ChipSetOverride = 0;
  // The tile set whose passability and terrains are in force; none before a map is loaded.
  const TVekChipSetItem *ChipSet = nullptr;
  std::array<uint8_t, 144> LowerTiles{};
  std::array<uint8_t, 144> UpperTiles{};
  std::string PanoramaName;
  bool PanoramaLoopX = false;
  bool PanoramaLoopY = false;
  bool PanoramaAutoScrollX = false;
  int32_t PanoramaSpeedX = 0;
  bool PanoramaAutoScrollY = false;
  int32_t PanoramaSpeedY = 0;
  int32_t LoadedMapSaveCounter = 0;

  // The runtime map events, in the map file's order, built through
  // EventFactory (the runtime map events by default).
  std::vector<std::unique_ptr<TVekgCharacter>> EventList;
  std::function<std::unique_ptr<TVekgCharacter>(const TVekEventItem &)> EventFactory;
  // The saved form of the event list (field 11).
  std::unique_ptr<TVekgEvent> Events;

  // A map load during an event's own update (a teleport from its parallel
  // script) retires the old events instead of freeing them: they are freed
  // when no event update runs any more, at the end of the frame.
  std::vector<std::unique_ptr<TVekgCharacter>> RetiredEvents;
  int32_t EventUpdateDepth = 0;
  bool IsRetired(const TVekgCharacter *Event) const;
  void FreeRetiredEvents();

  // The map characters standing on (AX, AY), in the order of CharacterAt:
  // the events from the per-cell index, then the party and the vehicles on
  // the party's map. Found holds them while its caller runs; a character's
  // update during that time may move others, so callers test positions again.
  template <size_t N> struct TCharacterBuffer {
    TVekgCharacter *Fixed[N];
    std::vector<TVekgCharacter *> More;
    int32_t Count = 0;
    void Add(TVekgCharacter *C) {
      if (Count < static_cast<int32_t>(N))
        Fixed[Count] = C;
      else
        More.push_back(C);
      ++Count;
    }
    TVekgCharacter *At(int32_t I) const { return I < static_cast<int32_t>(N) ? Fixed[I] : More[static_cast<size_t>(I) - N]; }
  };
  using TCharactersAt = TCharacterBuffer<16>;
  void CharactersAt(int32_t AX, int32_t AY, TCharactersAt &Found);
  // A map event changed its cell: it is filed again (the character base calls it).
  void EventMoved(TVekgCharacter &Event);
  // Files every map event anew (after the list was built or read).
  void RebuildEventIndex() { Rebuild(); }
  // Files again every event whose cell changed without EventMoved (once a frame).
  void RefileMovedEvents();

private:
  // The per-cell index of the map events: for each cell the first event
  // slot (index in EventList) filed there, for each slot the next one in
  // the same cell, its cell (-1 outside the map) and the event it was filed
  // for. Lookups check every entry against the list and the event's
  // position; an entry that no longer matches (the list was changed
  // without a rebuild) rebuilds the index first.
  int32_t CellOf(int32_t AX, int32_t AY) const;
  bool IndexMatchesList() const;
  // The slots of the events filed at (AX, AY) whose position is still that
  // cell, ascending; the index is rebuilt first when it is out of date.
  template <class TVisit> void VisitEventsAt(int32_t AX, int32_t AY, TVisit &&Visit) const;
  void File(int32_t Slot) const;
  void Unfile(int32_t Slot) const;
  void Rebuild() const;
  // A cache of the positions: kept up to date also by the const lookups.
  mutable std::vector<int32_t> CellFirst;
  mutable std::vector<int32_t> SlotNext;
  mutable std::vector<int32_t> SlotCell;
  mutable std::vector<TVekgCharacter *> SlotEvent;
  mutable int32_t IndexWidth = 0, IndexHeight = 0;

  // Fields of a fuller save that this record does not bind, kept as read.
  TVekgKeptFields Kept;
};

// 1 at the lower tile variants (id modulo 50) whose wall flag lets a blocked tile be passed.
extern const std::array<uint8_t, 50> WallTable;

} // namespace fbw
