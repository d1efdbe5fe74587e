// Battle animation records: timings, cells, frames and the animation with
// its stored bytes, and the table that reads into the animations it holds.
#include "data/VD_Animation.h"

#include <algorithm>
#include <typeinfo>

#include "data/Ber.h"
#include "resources/StringTable.h"

namespace fbw {

namespace {

// Moves the stream past one record's tagged form without reading its fields.
// (A template so that a view's bytes are read in place, without virtual calls.)
template <class TS>
void SkipTaggedForm(TS &Stream) {
  for (;;) {
    int32_t Id = ReadBerInteger(Stream);
    if (Id == 0)
      return;
    int32_t Length = ReadBerInteger(Stream);
    if (Length < 0 || Length > BytesLeft(Stream))
      RaiseStreamReadError();
    Stream.SetPosition(Stream.Position() + Length);
  }
}

} // namespace

void TVekAnimationTimingItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindInteger("Frame", &Frame, 0);
    break;
  case 2:
    V.BindRecord("Sound", &Sound);
    break;
  case 3:
    V.BindBlock("FlashScope", &FlashScope);
    break;
  case 4:
    V.BindInteger("FlashRed", &FlashRed, 31);
    break;
  case 5:
    V.BindInteger("FlashGreen", &FlashGreen, 31);
    break;
  case 6:
    V.BindInteger("FlashBlue", &FlashBlue, 31);
    break;
  case 7:
    V.BindInteger("FlashStrength", &FlashStrength, 31);
    break;
  case 8:
    V.BindInteger("Shake", &Shake, 0);
    break;
  }
}

void TVekAnimationTimingItem::Clear() {
  Frame = 0;
  Sound.Clear();
  FlashScope = 0;
  FlashRed = 31;
  FlashGreen = 31;
  FlashBlue = 31;
  FlashStrength = 31;
  Shake = 0;
}

void TVekAnimationCellItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindBoolean("Visible", &Visible, true);
    break;
  case 2:
    V.BindInteger("CellIndex", &CellIndex, 0);
    break;
  case 3:
    V.BindInteger("X", &X, 0);
    break;
  case 4:
    V.BindInteger("Y", &Y, 0);
    break;
  case 5:
    V.BindInteger("Zoom", &Zoom, 100);
    break;
  case 6:
    V.BindInteger("Red", &Red, 100);
    break;
  case 7:
    V.BindInteger("Green", &Green, 100);
    break;
  case 8:
    V.BindInteger("Blue", &Blue, 100);
    break;
  case 9:
    V.BindInteger("Saturation", &Saturation, 100);
    break;
  case 10:
    V.BindInteger("Transparency", &Transparency, 0);
    break;
  }
}

void TVekAnimationCellItem::Clear() {
  Visible = true;
  CellIndex = 0;
  X = 0;
  Y = 0;
  Zoom = 100;
  Red = 100;
  Green = 100;
  Blue = 100;
  Saturation = 100;
  Transparency = 0;
}

void TVekAnimationPatternItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  if (FieldId == 1)
    V.BindList("Cells", &Cells);
}

void TVekAnimationPatternItem::Clear() {
  Cells.Clear();
}

void TVekAnimationItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("SheetName", &SheetName, true);
    break;
  case 3:
    V.BindBoolean("LargeCells", &LargeCells, false);
    break;
  case 6:
    V.BindList("Timings", &Timings);
    break;
  case 9:
    V.BindBlock("Scope", &Scope);
    break;
  case 10:
    V.BindBlock("Position", &Position);
    break;
  case 12:
    V.BindList("Frames", &Frames);
    break;
  }
}

void TVekAnimationItem::Clear() {
  Name.clear();
  SheetName.clear();
  Timings.Clear();
  Scope = 0;
  Position = 2;
  Frames.SetCount(AnimationInitialFrames);
  StoredBytes.Clear();
  Dirty = true;
  LargeCells = false;
}

void TVekAnimationItem::LoadFromStream(TStream &Stream) {
  if (!Dirty) {
    // Mended: the stored record is skipped by its own extent rather than by
    // the size of the bytes kept, so the records after it are read in step.
    if (typeid(Stream) == typeid(TByteViewStream))
      SkipTaggedForm(static_cast<TByteViewStream &>(Stream));
    else
      SkipTaggedForm(Stream);
    return;
  }
  int64_t Start = Stream.Position();
  TCatalogItem::LoadFromStream(Stream);
  int64_t End = Stream.Position();
  TMemoryStream Kept;
  Kept.Bytes().resize(static_cast<size_t>(End - Start));
  Stream.SetPosition(Start);
  Stream.ReadBuffer(Kept.Bytes().data(), End - Start);
  StoredBytes = std::move(Kept);
  Dirty = false;
}

void TVekAnimationItem::SaveToStream(TStream &Stream) {
  // Mended: the current values are always written, so a change made after
  // loading is never lost behind the bytes kept from the load.
  TMemoryStream Fresh;
  TCatalogItem::SaveToStream(Fresh);
  Stream.WriteBuffer(Fresh.Bytes().data(), Fresh.Size());
  StoredBytes = std::move(Fresh);
  Dirty = false;
}

TVekAnimation::TVekAnimation() : TCatalogOf(SMissingAnimation) {}

void TVekAnimation::LoadFromStream(TStream &Stream) {
  // Deliberately kept: the table is not emptied first, and an animation
  // already read keeps its values (a database holding this table twice
  // takes the first).
  try {
    if (typeid(Stream) == typeid(TByteViewStream))
      LoadItems(static_cast<TByteViewStream &>(Stream));
    else
      LoadItems(Stream);
  } catch (...) {
    Clear();
    throw;
  }
}

// A template so that a view's bytes are read in place, without virtual calls.
template <class TS>
void TVekAnimation::LoadItems(TS &Stream) {
  int32_t N = ReadBerInteger(Stream);
  // Every record takes at least its id and its end marker.
  if (N > BytesLeft(Stream) / 2)
    RaiseStreamReadError();
  // The animations must fit the file's budget too (those already held are charged again).
  ChargeRecords(Stream, N, ItemFootprint());
  // Mended: the table is cut by removing its last item until it holds no
  // more than the stored count (none for a negative count), so sparse ids
  // or a negative count cannot keep the cut from ending.
  const int32_t Keep = std::max(N, 0);
  while (Count() > Keep)
    DeleteById(Items(Count() - 1)->Id);
  for (int32_t K = 0; K < N; ++K) {
    int32_t Id = ReadBerInteger(Stream);
    GetOrCreate(Id)->LoadFromStream(Stream);
  }
}

int64_t TVekAnimation::ItemFootprint() const {
  static const int64_t FrameBytes = TVekAnimationPattern().ItemFootprint();
  return TCatalogOf::ItemFootprint() + AnimationInitialFrames * FrameBytes;
}

void TVekAnimation::LoadItem(int32_t Index, TStream &Stream) {
  TVekAnimationItem *Item = Items(Index);
  Item->Dirty = true;
  Item->LoadFromStream(Stream);
  Item->Dirty = true;
}

void TVekAnimation::SaveItem(int32_t Index, TStream &Stream) {
  TVekAnimationItem *Item = Items(Index);
  Item->Dirty = true;
  Item->SaveToStream(Stream);
  Item->Dirty = true;
}

} // namespace fbw
