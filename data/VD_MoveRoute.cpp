/*
 * Keeps a move route in two forms, a packed byte block that the record stores and a list of
 * decoded commands. Loading reads the fields and then unpacks the block into the list; saving runs
 * the other way and packs the list first, so edits made to the list alone still reach the stream.
 * Reading and writing a command switch on the same codes and must stay in step, because the block
 * carries no length per command.
 */
#include "data/VD_MoveRoute.h"

#include <algorithm>

#include "data/Ber.h"
#include "data/CatalogDump.h"

namespace fbw {

void TVekMoveRouteItem::Clear() { *this = TVekMoveRouteItem{}; }

namespace {

// A template so that single commands from a TStream and packed blocks from a TByteViewStream go
// through the same decoder.
template <class TIn>
void ReadCommand(TVekMoveRouteItem& C, TIn& Stream) {
  // An item may be reused, so parameters that the new code does not carry must fall back to their
  // defaults.
  C.Clear();
  C.Code = ReadBerInteger(Stream);
  switch (C.Code) {
    case 32:
    case 33: C.IntParam = ReadBerInteger(Stream); break;
    case 34:
      ReadBerString(Stream, C.SheetName);
      C.SheetIndex = ReadBerInteger(Stream);
      break;
    case 35:
      ReadBerString(Stream, C.SoundName);
      C.SoundVolume = ReadBerInteger(Stream);
      C.SoundTempo = ReadBerInteger(Stream);
      C.SoundBalance = ReadBerInteger(Stream);
      break;
  }
}

} // namespace

void TVekMoveRouteItem::ReadFrom(TStream& Stream) { ReadCommand(*this, Stream); }

// Mirror of ReadCommand: same codes, same field order. A parameter set on an item whose code does
// not carry it is dropped here.
void TVekMoveRouteItem::WriteTo(TStream& Stream) const {
  WriteBerInteger(Stream, Code);
  switch (Code) {
    case 32:
    case 33: WriteBerInteger(Stream, IntParam); break;
    case 34:
      WriteBerString(Stream, SheetName);
      WriteBerInteger(Stream, SheetIndex);
      break;
    case 35:
      WriteBerString(Stream, SoundName);
      WriteBerInteger(Stream, SoundVolume);
      WriteBerInteger(Stream, SoundTempo);
      WriteBerInteger(Stream, SoundBalance);
      break;
  }
}

void TVekMoveRoute::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  switch (FieldId) {
    case 11: V.BindInteger("PackedCount", &PackedCount, 0); break;
    // The size handed over is the current PackedCount, so Pack must have set it before the record
    // is written.
    case 12: V.BindGrowableBlock("PackedBytes", &PackedBytes, PackedCount); break;
    case 21: V.BindBoolean("Repeat", &Repeat, true); break;
    case 22: V.BindBoolean("Skippable", &Skippable, false); break;
  }
}

void TVekMoveRoute::Clear() {
  PackedCount = 0;
  PackedBytes.clear();
  PackedBytes.shrink_to_fit();
  Repeat = true;
  Skippable = false;
  ItemList.clear();
}

TVekMoveRouteItem* TVekMoveRoute::Items(int32_t Index) const {
  return Index >= 0 && Index < Count() ? ItemList[static_cast<size_t>(Index)].get() : nullptr;
}

void TVekMoveRoute::Unpack() {
  // Only the stored bytes are decoded when the count and the block disagree.
  size_t N = std::min(PackedBytes.size(), static_cast<size_t>(std::max<int32_t>(0, PackedCount)));
  TByteViewStream S(PackedBytes.data(), static_cast<int64_t>(N));
  while (!S.AtEnd()) {
    // The item joins the list only once it is fully decoded. If the block ends inside a command,
    // the exception leaves the earlier commands in place and frees the partial one.
    auto Item = std::make_unique<TVekMoveRouteItem>();
    ReadCommand(*Item, S);
    ItemList.push_back(std::move(Item));
  }
}

void TVekMoveRoute::Pack() {
  TMemoryStream S;
  for (const auto& Item : ItemList) Item->WriteTo(S);
  PackedBytes = std::move(S.Bytes());
  // Taken from PackedBytes after the move, since the stream's own buffer no longer holds the data.
  PackedCount = static_cast<int32_t>(PackedBytes.size());
}

void TVekMoveRoute::SetPacked(const uint8_t* Bytes, int32_t Count) {
  // Unpack appends, so without this the old commands would stay in front of the new ones.
  ItemList.clear();
  Count = std::max<int32_t>(0, Count);
  PackedBytes.assign(Bytes, Bytes + Count);
  PackedCount = Count;
  Unpack();
}

bool TVekMoveRoute::SameCommands(const TVekMoveRoute& Other) const {
  if (Count() != Other.Count()) return false;
  for (size_t I = 0; I < ItemList.size(); ++I)
    if (ItemList[I]->Code != Other.ItemList[I]->Code) return false;
  return true;
}

void TVekMoveRoute::LoadFromStream(TStream& Stream) {
  ReadFields(Stream);
  Unpack();
}

void TVekMoveRoute::SaveToStream(TStream& Stream) {
  Pack();
  WriteFields(Stream);
}

void TVekMoveRoute::DumpDecoded(const std::string& Path, std::string& Out) {
  for (int32_t I = 0; I < Count(); ++I) {
    const TVekMoveRouteItem& C = *ItemList[static_cast<size_t>(I)];
    // A command with code 32 and IntParam 7 is dumped as "code 32 switch 7".
    std::string V = "code " + std::to_string(C.Code);
    if (C.Code == 32 || C.Code == 33) V += " switch " + std::to_string(C.IntParam);
    if (C.Code == 34) V += " sheet " + DumpQuote(C.SheetName) + " index " + std::to_string(C.SheetIndex);
    if (C.Code == 35)
      V += " sound " + DumpQuote(C.SoundName) + " volume " + std::to_string(C.SoundVolume) + " tempo " +
           std::to_string(C.SoundTempo) + " balance " + std::to_string(C.SoundBalance);
    DumpLine(Out, Path + ".Commands[" + std::to_string(I) + "]", V);
  }
}

} // namespace fbw
