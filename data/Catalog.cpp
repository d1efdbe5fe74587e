#include "data/Catalog.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "data/Ber.h"

namespace fbw {

namespace {

// The highest field id a record may have.
constexpr int32_t MaxFieldId = 999;

void WriteNested(TStream& Stream, int32_t Id, TMemoryStream& Scratch) {
  WriteBerInteger(Stream, Id);
  WriteBerInteger(Stream, static_cast<int32_t>(Scratch.Size()));
  Stream.WriteBuffer(Scratch.Bytes().data(), Scratch.Size());
}

} // namespace

int32_t TCatalogBaseItem::GetIntegerField(const TCatalogVarData& V) {
  switch (V.IntegerWidth) {
    case 1: return *static_cast<const uint8_t*>(V.Data);
    case 2: return *static_cast<const uint16_t*>(V.Data);
    default: return *static_cast<const int32_t*>(V.Data);
  }
}

void TCatalogBaseItem::SetIntegerField(const TCatalogVarData& V, int32_t Value) {
  switch (V.IntegerWidth) {
    case 1: *static_cast<uint8_t*>(V.Data) = static_cast<uint8_t>(Value); break;
    case 2: *static_cast<uint16_t*>(V.Data) = static_cast<uint16_t>(Value); break;
    default: *static_cast<int32_t*>(V.Data) = Value; break;
  }
}

void TCatalogBaseItem::Assign(TCatalogBaseItem& Source) {
  Clear();
  TMemoryStream Scratch;
  Source.SaveToStream(Scratch);
  Scratch.SetPosition(0);
  LoadFromStream(Scratch);
}

void TCatalogBaseItem::ReadFields(TStream& Stream) {
  ReadThroughView(Stream, [this](TByteViewStream& View) { ReadFieldsFrom(View); });
}

void TCatalogBaseItem::ReadFieldsFrom(TByteViewStream& Stream) {
  Clear();
  for (;;) {
    int32_t Id = ReadBerInteger(Stream);
    if (Id == 0) return;
    int32_t Length = ReadBerInteger(Stream);
    // A negative length would move the reader backwards (and loop for ever);
    // a length beyond the stream's end cannot be right. Both are read errors.
    if (Length < 0 || Length > Stream.Left()) RaiseStreamReadError();
    int64_t Start = Stream.Here();
    TCatalogVarData V;
    GetField(Id, V, true);
    switch (V.Kind) {
      case fkInteger:
        // Read from the payload start whatever the stored length says.
        SetIntegerField(V, ReadBerInteger(Stream));
        break;
      case fkBlock:
        if (Length == V.Size) Stream.Take(V.Data, Length);
        break;
      case fkGrowableBlock: {
        auto& Block = *static_cast<std::vector<uint8_t>*>(V.Data);
        if (Length == 0) {
          Block.clear();
          Block.shrink_to_fit();
        } else {
          Block.assign(Stream.Bytes() + Start, Stream.Bytes() + Start + Length);
        }
        break;
      }
      case fkString:
        static_cast<std::string*>(V.Data)->assign(reinterpret_cast<const char*>(Stream.Bytes() + Start),
                                                  static_cast<size_t>(Length));
        break;
      case fkList:
      case fkRecord: {
        // A nested record or list reads only its own payload, so a malformed
        // length can never make it re-read the bytes around it over and over.
        TByteViewStream Payload(Stream.Bytes() + Start, Length, Stream.LoadBudget());
        if (V.Kind == fkList)
          static_cast<TCatalog*>(V.Data)->LoadFromStream(Payload);
        else
          static_cast<TCatalogBaseItem*>(V.Data)->LoadFromStream(Payload);
        break;
      }
      case fkBoolean:
        if (Length == 1) *static_cast<bool*>(V.Data) = Stream.NextByte() != 0;
        break;
      case fkDouble:
        if (Length == 8) Stream.Take(V.Data, 8);
        break;
      case fkNone:
        break;
    }
    Stream.MoveTo(Start + Length);
  }
}

void TCatalogBaseItem::WriteFields(TStream& Stream) {
  for (int32_t Id = 1; Id <= MaxFieldId; ++Id) {
    TCatalogVarData V;
    GetField(Id, V, false);
    switch (V.Kind) {
      case fkNone:
        break;
      case fkInteger: {
        int32_t Value = GetIntegerField(V);
        if (Value == V.DefaultInteger) break;
        WriteBerInteger(Stream, Id);
        WriteBerInteger(Stream, Value, true);
        break;
      }
      case fkBlock:
        WriteBerInteger(Stream, Id);
        WriteBerInteger(Stream, V.Size);
        Stream.WriteBuffer(V.Data, V.Size);
        break;
      case fkGrowableBlock: {
        // The record's count decides the written size, but never beyond the
        // bytes the block holds (a count from a hostile file may say more).
        const auto& Block = *static_cast<const std::vector<uint8_t>*>(V.Data);
        int32_t Size = static_cast<int32_t>(
            std::min<int64_t>(std::max<int32_t>(0, V.Size), static_cast<int64_t>(Block.size())));
        WriteBerInteger(Stream, Id);
        WriteBerInteger(Stream, Size);
        Stream.WriteBuffer(Block.data(), Size);
        break;
      }
      case fkString: {
        const auto& Text = *static_cast<const std::string*>(V.Data);
        if (Text.empty() && V.OmitIfEmpty) break;
        WriteBerInteger(Stream, Id);
        WriteBerString(Stream, Text);
        break;
      }
      case fkList: {
        TMemoryStream Scratch;
        static_cast<TCatalog*>(V.Data)->SaveToStream(Scratch);
        WriteNested(Stream, Id, Scratch);
        break;
      }
      case fkRecord: {
        TMemoryStream Scratch;
        static_cast<TCatalogBaseItem*>(V.Data)->SaveToStream(Scratch);
        WriteNested(Stream, Id, Scratch);
        break;
      }
      case fkBoolean: {
        uint8_t B = *static_cast<const bool*>(V.Data) ? 1 : 0;
        if (B == V.DefaultByte) break;
        WriteBerInteger(Stream, Id);
        WriteBerInteger(Stream, 1);
        Stream.WriteByte(B);
        break;
      }
      case fkDouble: {
        double D = *static_cast<const double*>(V.Data);
        if (D == V.DefaultDouble) break;
        WriteBerInteger(Stream, Id);
        WriteBerInteger(Stream, 8);
        Stream.WriteBuffer(&D, 8);
        break;
      }
    }
  }
  Stream.WriteByte(0);
}

// ---- TCatalog ----

size_t TCatalog::LowerBound(int32_t Id) const {
  auto It = std::lower_bound(List.begin(), List.end(), Id,
                             [](const std::unique_ptr<TCatalogItem>& Item, int32_t Key) { return Item->Id < Key; });
  return static_cast<size_t>(It - List.begin());
}

TCatalogItem* TCatalog::Items(int32_t Index) const {
  if (Index < 0) throw EListError(Index);
  if (Index >= Count()) return nullptr;
  return List[static_cast<size_t>(Index)].get();
}

TCatalogItem* TCatalog::FindById(int32_t Id) const {
  if (List.empty() || Id > List.back()->Id) return nullptr;
  // The fast path for dense lists.
  if (Id >= 1 && Id <= Count() && List[static_cast<size_t>(Id - 1)]->Id == Id)
    return List[static_cast<size_t>(Id - 1)].get();
  size_t I = LowerBound(Id);
  return I < List.size() && List[I]->Id == Id ? List[I].get() : nullptr;
}

TCatalogItem* TCatalog::GetOrCreate(int32_t Id) {
  if (List.empty() || Id > List.back()->Id) {
    List.push_back(CreateItem(Id));
    return List.back().get();
  }
  // A dense list finds its item at once, without a search across the heap.
  if (Id >= 1 && Id <= Count() && List[static_cast<size_t>(Id - 1)]->Id == Id)
    return List[static_cast<size_t>(Id - 1)].get();
  size_t I = LowerBound(Id);
  if (List[I]->Id == Id) return List[I].get();
  auto It = List.insert(List.begin() + static_cast<std::ptrdiff_t>(I), CreateItem(Id));
  return It->get();
}

TCatalogItem* TCatalog::Append() {
  int64_t Next = List.empty() ? 1 : int64_t{List.back()->Id} + 1;
  // Ids stay 32-bit; a list whose last id is the largest one cannot grow.
  if (Next > INT32_MAX) throw EListError("List capacity exceeded (" + std::to_string(Count()) + ")");
  List.push_back(CreateItem(static_cast<int32_t>(Next)));
  return List.back().get();
}

void TCatalog::DeleteById(int32_t Id) {
  size_t I = LowerBound(Id);
  if (I >= List.size() || List[I]->Id != Id) return;
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(I));
  for (size_t K = I; K < List.size(); ++K) List[K]->SetId(List[K]->Id - 1);
}

void TCatalog::SetCount(int32_t N) {
  const size_t Want = static_cast<size_t>(std::max<int32_t>(0, N));
  size_t Keep = 0;
  if (ClearsToNew())
    while (Keep < List.size() && Keep < Want && List[Keep]->Id == static_cast<int32_t>(Keep + 1)) ++Keep;
  List.resize(Keep);
  for (auto& Item : List) Item->Clear();
  List.reserve(Want);
  for (size_t Id = Keep + 1; Id <= Want; ++Id) List.push_back(CreateItem(static_cast<int32_t>(Id)));
}

TCatalogItem* TCatalog::GetById(int32_t Id) const {
  TCatalogItem* Item = FindById(Id);
  if (!Item) throw Exception(MissingMessage);
  return Item;
}

TCatalogItem* TCatalog::GetByIndex(int32_t Index) const {
  TCatalogItem* Item = Items(Index);
  if (!Item) throw Exception(MissingMessage);
  return Item;
}

int64_t TCatalog::ItemFootprint() const { return int64_t{sizeof(TCatalogItem)} + CatalogItemOverhead; }

void TCatalog::LoadItem(int32_t Index, TStream& Stream) { Items(Index)->LoadFromStream(Stream); }

void TCatalog::SaveItem(int32_t Index, TStream& Stream) { Items(Index)->SaveToStream(Stream); }

void TCatalog::Assign(TCatalog& Source) {
  if (&Source == this) return;
  Clear();
  for (int32_t I = 0; I < Source.Count(); ++I) {
    TCatalogItem* From = Source.Items(I);
    GetOrCreate(From->Id)->Assign(*From);
  }
}

void TCatalog::LoadFromStream(TStream& Stream) {
  // The list is empty while it loads; the items it held are kept aside to be
  // refilled when their class allows it, else freed now.
  std::vector<std::unique_ptr<TCatalogItem>> Old;
  Old.swap(List);
  if (!ClearsToNew()) Old.clear();
  try {
    ReadThroughView(Stream, [this, &Old](TByteViewStream& View) { LoadItemsFrom(View, Old); });
  } catch (...) {
    Clear();
    throw;
  }
}

void TCatalog::LoadItemsFrom(TByteViewStream& Stream, std::vector<std::unique_ptr<TCatalogItem>>& Old) {
  // A new item for Id, or the old one of that id (Old ascends by id, and so
  // do the ids of a well-formed file, so one cursor finds them all). Its load
  // starts from Clear, which makes it as good as new.
  //
  // The old items lie scattered on the heap: the memory of the one a few
  // places on is fetched while this one is read, instead of stalling on each
  // item when its turn comes; the first few are fetched together up front.
  constexpr size_t Ahead = 4;
  auto Fetch = [&Old](size_t I) {
    if (I < Old.size()) {
      const char* Item = reinterpret_cast<const char*>(Old[I].get());
      for (int Line = 0; Line < 4; ++Line) __builtin_prefetch(Item + 64 * Line, 1);
    }
  };
  for (size_t I = 0; I < Ahead && I < Old.size(); ++I) Fetch(I);
  size_t Cursor = 0;
  auto Make = [this, &Old, &Cursor, &Fetch](int32_t Id) {
    while (Cursor < Old.size() && Old[Cursor]->Id < Id) ++Cursor;
    if (Cursor < Old.size() && Old[Cursor]->Id == Id) {
      Fetch(Cursor + Ahead);
      return std::move(Old[Cursor++]);
    }
    return CreateItem(Id);
  };
  int32_t N = ReadBerInteger(Stream);
  // Every item takes at least its id byte and its end marker: a count the
  // bytes left cannot hold is a read error before anything is created.
  if (N > Stream.Left() / 2) RaiseStreamReadError();
  // The records must also fit the file's budget, before any is built.
  if (N > 0 && Stream.LoadBudget()) Stream.LoadBudget()->Charge(N, ItemFootprint());
  // Items are gathered in stored order and sorted once at the end, so a
  // hostile order cannot make the load quadratic; an id stored twice is
  // read again into the same item.
  //
  // While the ids ascend and each item's place in Old has been passed by the
  // cursor, the items are gathered at the front of Old itself, so a reload
  // keeps the list's storage (Old[Placed] is then an old item moved out or
  // one the file dropped). Otherwise the items so far move to Staged.
  size_t Placed = 0;
  bool InOld = true;
  std::vector<std::unique_ptr<TCatalogItem>> Staged;
  auto LeaveOld = [&] {
    InOld = false;
    Staged.reserve(static_cast<size_t>(N));
    for (size_t I = 0; I < Placed; ++I) Staged.push_back(std::move(Old[I]));
  };
  auto Gather = [&](std::unique_ptr<TCatalogItem> Item) {
    TCatalogItem* Raw = Item.get();
    if (InOld && Placed >= Cursor) LeaveOld();
    if (InOld)
      Old[Placed++] = std::move(Item);
    else
      Staged.push_back(std::move(Item));
    return Raw;
  };
  std::unordered_map<int32_t, TCatalogItem*> ById;
  bool Ascending = true;
  int32_t LastId = 0;
  for (int32_t K = 0; K < N; ++K) {
    int32_t Id = ReadBerInteger(Stream);
    TCatalogItem* Item = nullptr;
    if (Ascending && (K == 0 || Id > LastId)) {
      Item = Gather(Make(Id));
      LastId = Id;
    } else {
      if (Ascending) {
        Ascending = false;
        if (InOld) LeaveOld();
        for (auto& S : Staged) ById.emplace(S->Id, S.get());
      }
      auto Found = ById.find(Id);
      if (Found != ById.end()) {
        Item = Found->second;
      } else {
        Item = Gather(Make(Id));
        ById.emplace(Id, Item);
      }
    }
    Item->LoadFromStream(Stream);
  }
  if (InOld) {
    // Drops the old items the file did not hold.
    Old.resize(Placed);
    List = std::move(Old);
    return;
  }
  if (!Ascending)
    std::sort(Staged.begin(), Staged.end(),
              [](const std::unique_ptr<TCatalogItem>& A, const std::unique_ptr<TCatalogItem>& B) {
                return A->Id < B->Id;
              });
  List = std::move(Staged);
}

void TCatalog::SaveToStream(TStream& Stream) {
  WriteBerInteger(Stream, Count());
  for (int32_t I = 0; I < Count(); ++I) {
    WriteBerInteger(Stream, List[static_cast<size_t>(I)]->Id);
    SaveItem(I, Stream);
  }
}

} // namespace fbw
