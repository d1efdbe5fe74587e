// Move routes: lists of movement commands for a map character (steps,
// turns, waits, jumps, speed and frequency changes, switch changes, a sprite
// change, a sound, display changes). The record keeps the commands as one
// packed block; Items holds them decoded.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace fbw {

// One movement command; codes 32 and 33 carry a switch id, 34 a sprite, 35 a sound.
class TVekMoveRouteItem {
public:
  void Clear();
  // Clears the item and decodes one command; EReadError when it is cut off.
  void ReadFrom(TStream& Stream);
  void WriteTo(TStream& Stream) const;

  int32_t Code = 0;
  int32_t IntParam = 0;
  std::string SheetName;
  int32_t SheetIndex = 0;
  std::string SoundName;
  int32_t SoundVolume = 0;
  int32_t SoundTempo = 0;
  int32_t SoundBalance = 0;
};

class TVekMoveRoute : public TCatalogBaseItem {
public:
  TVekMoveRoute() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  // Empties the packed block and the commands; repeats, not skippable.
  void Clear() override;
  // Reads the record, then decodes its commands.
  void LoadFromStream(TStream& Stream) override;
  // Packs the commands, then writes the record.
  void SaveToStream(TStream& Stream) override;
  void DumpDecoded(const std::string& Path, std::string& Out) override;

  int32_t Count() const { return static_cast<int32_t>(ItemList.size()); }
  // The command at Index; nil outside 0 to Count - 1.
  TVekMoveRouteItem* Items(int32_t Index) const;
  void Add(std::unique_ptr<TVekMoveRouteItem> Item) { ItemList.push_back(std::move(Item)); }
  void ClearItems() { ItemList.clear(); }
  // Decodes the packed bytes (at most PackedCount of them) into new items at the end.
  void Unpack();
  // Encodes the items into PackedBytes and sets PackedCount.
  void Pack();
  // Frees the items, takes Count bytes as the packed block and decodes them.
  void SetPacked(const uint8_t* Bytes, int32_t Count);
  // The same number of commands with the same codes in order (parameters are not compared).
  bool SameCommands(const TVekMoveRoute& Other) const;

  int32_t PackedCount = 0;
  std::vector<uint8_t> PackedBytes;
  bool Repeat = true;
  bool Skippable = false;

private:
  std::vector<std::unique_ptr<TVekMoveRouteItem>> ItemList;
};

} // namespace fbw
