// The stored form of event scripts: the event command list with its packed
// byte form, the record base every scripted page shares (map event pages,
// battle event pages, common events), the map event page with its start
// conditions and appearance, and the map event with its pages.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/VD_MoveRoute.h"
#include "resources/StringTable.h"

namespace fbw {

// One event command.
class TVekEventScriptLine {
public:
  int32_t ParamCount() const { return static_cast<int32_t>(Params.size()); }
  void SetParamCount(int32_t N) { Params.resize(static_cast<size_t>(std::max<int32_t>(0, N)), 0); }
  // The parameter at a 0-based index; 0 outside 0 to ParamCount - 1.
  int32_t GetParam(int32_t Index) const {
    return Index >= 0 && Index < ParamCount() ? Params[static_cast<size_t>(Index)] : 0;
  }
  void SetParam(int32_t Index, int32_t Value) {
    if (Index >= 0 && Index < ParamCount()) Params[static_cast<size_t>(Index)] = Value;
  }

  int32_t Code = 0;
  int32_t Indent = 0;
  std::string Text;
  std::vector<int32_t> Params;
};

// Event commands in execution order. Packed form, one entry per command
// until the bytes end: code, indent, text, parameter count, parameters.
// The commands are held by value: a pointer from Items or Add stays valid
// until the list is next changed.
class TVekEventScriptList {
public:
  int32_t Count() const { return static_cast<int32_t>(Lines.size()); }
  // The command at Index; nil outside 0 to Count - 1.
  TVekEventScriptLine* Items(int32_t Index) const {
    return Index >= 0 && Index < Count() ? const_cast<TVekEventScriptLine*>(&Lines[static_cast<size_t>(Index)])
                                         : nullptr;
  }
  TVekEventScriptLine* Add(std::unique_ptr<TVekEventScriptLine> Line);
  // A new command at the end.
  TVekEventScriptLine* Add(int32_t Code, int32_t Indent, std::string Text, std::vector<int32_t> Params);
  void Clear() { Lines.clear(); }
  // Clears, then decodes commands from the stream's position to its end.
  // A parameter count or text longer than the bytes left is a read error.
  void ReadFrom(TStream& Stream);
  void WriteTo(TStream& Stream) const;
  // The other list's packed form decoded into this one.
  void Assign(const TVekEventScriptList& Other);

private:
  std::vector<TVekEventScriptLine> Lines;
};

// A record whose command list is stored packed; each subclass names the
// field ids of the count and the block.
class TVekBaseEventPageItem : public TCatalogItem {
public:
  explicit TVekBaseEventPageItem(int32_t AId) : TCatalogItem(AId) {}
  // One command of code 0: the count 4 and four zero bytes, decoded.
  void Clear() override;
  // The four bytes and their one decoded command.
  static int64_t InitialHeapBytes() { return 3 * CatalogItemOverhead + int64_t{sizeof(TVekEventScriptLine)}; }
  // Reads the stored fields, then decodes the command list.
  void LoadFromStream(TStream& Stream) override;
  // Encodes the command list, then writes the stored fields.
  void SaveToStream(TStream& Stream) override;
  void DumpDecoded(const std::string& Path, std::string& Out) override;

  // Decodes CommandBytes (at most CommandBytesCount of them) into Commands.
  void DecodeCommands();
  // Encodes Commands into CommandBytes and sets CommandBytesCount.
  void EncodeCommands();

  int32_t CommandBytesCount = 0;
  std::vector<uint8_t> CommandBytes;
  TVekEventScriptList Commands;

protected:
  // Binds the two stored fields for the subclass's ids.
  void BindCommands(int32_t FieldId, int32_t CountId, TCatalogVarData& V);

private:
  // True while LoadFromStream reads the fields; DecodePending when Clear ran then.
  bool Loading = false;
  bool DecodePending = false;
};

// The start conditions of a map event page.
class TVekEventCondition : public TCatalogBaseItem {
public:
  // Bits of Flags: which conditions apply.
  enum : uint8_t {
    cfSwitchA = 0x01, cfSwitchB = 0x02, cfVariable = 0x04, cfItem = 0x08, cfHero = 0x10,
    cfTimer1 = 0x20, cfTimer2 = 0x40,
  };
  TVekEventCondition() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;
  // Compares Value with VariableValue by VariableCompare (0 =, 1 >=, 2 <=,
  // 3 >, 4 <, 5 <>; any other value always holds).
  bool VariableHolds(int32_t Value) const;

  uint8_t Flags;
  int32_t SwitchA, SwitchB, VariableId, VariableValue, ItemId, HeroId, Timer1Seconds, Timer2Seconds,
      VariableCompare;
};

// One page of a map event.
class TVekEventPageItem : public TVekBaseEventPageItem {
public:
  explicit TVekEventPageItem(int32_t AId) : TVekBaseEventPageItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;

  TVekEventCondition Condition;
  std::string SheetName;
  int32_t SheetIndex;
  uint8_t Direction;
  int32_t Pattern;
  uint8_t Transparent;
  uint8_t MoveType;
  int32_t MoveFrequency;
  uint8_t Trigger;
  uint8_t Layer;
  uint8_t ForbidOverlap;
  uint8_t AnimationType;
  int32_t Speed;
  TVekMoveRoute MoveRoute;
};

class TVekEventPage : public TCatalogOf<TVekEventPageItem> {
public:
  TVekEventPage() : TCatalogOf(SMissingEventPage) {}
};

// A map event.
class TVekEventItem : public TCatalogItem {
public:
  explicit TVekEventItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  // Empty name, position 0,0, one page with id 1.
  void Clear() override;
  static int64_t InitialHeapBytes() { return TVekEventPage().ItemFootprint(); }

  int32_t X, Y;
  TVekEventPage Pages;
};

class TVekEvent : public TCatalogOf<TVekEventItem> {
public:
  TVekEvent() : TCatalogOf(SMissingEvent) {}
};

} // namespace fbw
