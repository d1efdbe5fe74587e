// The tagged-record family under every persistent record of the program:
// database tables, map tree, map files and every part of the save file.
//
// A record declares its fields in one place, its binder GetField, which
// maps a field id (1 to 999) to the field's name, storage, kind and default.
// One generic reader and one generic writer then store any record as a
// sequence of (field id, byte length, payload) triples ended by a field id
// 0; the text dump (CatalogDump.h) walks the same binder. Records with an id
// live in lists (TCatalog) kept sorted by id.
//
// Declaring a record, a worked example:
//
//   class TVekSound : public TCatalogBaseItem {
//   public:
//     TVekSound() { Clear(); }
//     std::string FileName;
//     int32_t Volume, Tempo, Balance;
//     std::vector<uint8_t> Bytes;     // a growable block, sized by BytesCount
//     int32_t BytesCount;
//     std::array<uint16_t, 5> Slots;  // a fixed block of 16-bit values
//     std::vector<uint8_t> Ids;       // a growable block of 16-bit values, IdCount of them
//     int32_t IdCount;
//     TVekMusic Music;                // a nested record
//     TVekSwitch Names;               // a nested list (a TCatalogOf<...>)
//
//     void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override {
//       switch (FieldId) {
//         case 1: V.BindString("FileName", &FileName, false); break;  // always written
//         case 3: V.BindInteger("Volume", &Volume, 100); break;       // not written at 100
//         case 11: V.BindInteger("BytesCount", &BytesCount, 0); break;
//         case 12: V.BindGrowableBlock("Bytes", &Bytes, BytesCount); break;
//         case 14: V.BindGrowableBlock("Ids", &Ids, CountBytes(IdCount, 2), 2); break;
//         case 13: V.BindBlock("Slots", &Slots); break;              // element width 2
//         case 20: V.BindRecord("Music", &Music); break;
//         case 21: V.BindList("Names", &Names); break;
//       }
//     }
//     void Clear() override { FileName = "(OFF)"; Volume = 100; ... }
//   };
//
// A list item derives from TCatalogItem (its constructor takes the id and
// ends by calling Clear); its list is TCatalogOf<TItem>, built with the text
// that GetById and GetByIndex raise when the record does not exist:
//
//   class TVekSwitch : public TCatalogOf<TVekSwitchItem> {
//   public:
//     TVekSwitch() : TCatalogOf(SMissingSwitch) {}
//   };
//
// Integer fields may keep 32-bit, 16-bit unsigned or 8-bit unsigned storage
// (the stored value keeps its low bits). Booleans are one byte on file.
// Fixed blocks are read only when the stored length equals their size;
// growable blocks take exactly the stored bytes. Doubles and 16-/32-bit block
// elements are little-endian on file and in memory.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "media/Exceptions.h"
#include "media/Streams.h"

namespace fbw {

static_assert(std::endian::native == std::endian::little,
              "blocks and doubles are stored in memory as they lie on file");

enum TCatalogFieldKind : uint8_t {
  fkInteger = 0,
  fkBlock = 1,
  fkGrowableBlock = 2,
  fkString = 3,
  fkList = 4,
  fkRecord = 5,
  fkBoolean = 6,
  fkDouble = 7,
  fkNone = 8,
};

class TCatalog;
class TCatalogBaseItem;
class TByteViewStream;

// The binder's out-record: what one field id of a record is.
struct TCatalogVarData {
  TCatalogFieldKind Kind = fkNone;
  void* Data = nullptr;
  // Byte size of a block (for a growable block, the number of bytes the
  // writer writes), 1 for a boolean, 8 for a double, 0 otherwise.
  int32_t Size = 0;
  int32_t DefaultInteger = 0;
  uint8_t DefaultByte = 0;
  double DefaultDouble = 0;
  bool OmitIfEmpty = false;
  // The field's name in text dumps.
  const char* Name = nullptr;
  // Storage width of an integer field in bytes: 4 (int32_t), 2 (uint16_t) or 1 (uint8_t).
  uint8_t IntegerWidth = 4;
  // Width of one element of a block, for text dumps: 1, 2 or 4.
  uint8_t ElementWidth = 1;

  // The generic form: blocks, growable blocks (Data is a std::vector<uint8_t>*),
  // lists (a TCatalog*) and records (a TCatalogBaseItem*).
  void Bind(TCatalogFieldKind AKind, void* AData, int32_t ASize) {
    Kind = AKind;
    Data = AData;
    Size = ASize;
    DefaultInteger = 2147483647;
  }
  void BindInteger(const char* AName, int32_t* AData, int32_t Default) { SetInteger(AName, AData, Default, 4); }
  // 16-bit unsigned storage; a stored value keeps its low 16 bits.
  void BindInteger(const char* AName, uint16_t* AData, int32_t Default) { SetInteger(AName, AData, Default, 2); }
  // 8-bit unsigned storage; a stored value keeps its low 8 bits.
  void BindInteger(const char* AName, uint8_t* AData, int32_t Default) { SetInteger(AName, AData, Default, 1); }
  void BindBoolean(const char* AName, bool* AData, bool Default) {
    Name = AName;
    Kind = fkBoolean;
    Data = AData;
    Size = 1;
    DefaultByte = Default ? 1 : 0;
  }
  void BindDouble(const char* AName, double* AData, double Default) {
    Name = AName;
    Kind = fkDouble;
    Data = AData;
    Size = 8;
    DefaultDouble = Default;
  }
  void BindString(const char* AName, std::string* AData, bool AOmitIfEmpty) {
    Name = AName;
    Kind = fkString;
    Data = AData;
    Size = 0;
    OmitIfEmpty = AOmitIfEmpty;
  }
  // A fixed block of ASize bytes inside the record.
  void BindBlock(const char* AName, void* AData, int32_t ASize, uint8_t AElementWidth = 1) {
    Name = AName;
    Bind(fkBlock, AData, ASize);
    ElementWidth = AElementWidth;
  }
  // A one-byte block.
  void BindBlock(const char* AName, uint8_t* AData) { BindBlock(AName, AData, 1, 1); }
  // A fixed array of 8-, 16- or 32-bit values as one block.
  template <class T, size_t N>
  void BindBlock(const char* AName, std::array<T, N>* AData) {
    static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4));
    BindBlock(AName, AData->data(), static_cast<int32_t>(sizeof(T) * N), static_cast<uint8_t>(sizeof(T)));
  }
  // A heap block whose size the record decides: WrittenSize bytes are written
  // (the record's count times the element width, see CountBytes; never more
  // than the block holds); reading takes exactly the stored bytes. Accessors
  // must check indexes against both the count and the bytes held.
  void BindGrowableBlock(const char* AName, std::vector<uint8_t>* AData, int32_t WrittenSize,
                         uint8_t AElementWidth = 1) {
    Name = AName;
    Bind(fkGrowableBlock, AData, WrittenSize);
    ElementWidth = AElementWidth;
  }
  void BindList(const char* AName, TCatalog* List) {
    Name = AName;
    Bind(fkList, List, 0);
  }
  void BindRecord(const char* AName, TCatalogBaseItem* Record) {
    Name = AName;
    Bind(fkRecord, Record, 0);
  }

private:
  void SetInteger(const char* AName, void* AData, int32_t Default, uint8_t Width) {
    Name = AName;
    Kind = fkInteger;
    Data = AData;
    Size = 0;
    DefaultInteger = Default;
    IntegerWidth = Width;
  }
};

// Count * Width as a byte size without overflow: 0 for a negative count,
// at most 2147483647.
inline int32_t CountBytes(int32_t Count, int32_t Width) {
  int64_t N = static_cast<int64_t>(Count) * Width;
  return N < 0 ? 0 : N > INT32_MAX ? INT32_MAX : static_cast<int32_t>(N);
}

// Bytes an item takes beside its object: the allocation's own bookkeeping,
// its place in the list and, while a list is read, in the id index.
inline constexpr int64_t CatalogItemOverhead = 64;

// Every persistent record.
class TCatalogBaseItem {
public:
  TCatalogBaseItem() = default;
  TCatalogBaseItem(const TCatalogBaseItem&) = delete;
  TCatalogBaseItem& operator=(const TCatalogBaseItem&) = delete;
  virtual ~TCatalogBaseItem() = default;

  // The binder. ForLoad is true when the reader asks, false when the writer
  // (or the text dump) asks; an id may be left unbound when writing.
  virtual void GetField(int32_t FieldId, TCatalogVarData& VarData, bool ForLoad) = 0;
  // Puts every field to its initial value.
  virtual void Clear() {}
  // Clear, then the source's tagged form read back: fields are matched by id.
  virtual void Assign(TCatalogBaseItem& Source);
  // Reads the tagged form; starts from Clear.
  virtual void LoadFromStream(TStream& Stream) { ReadFields(Stream); }
  // Writes the tagged form.
  virtual void SaveToStream(TStream& Stream) { WriteFields(Stream); }
  // The clipboard (the editor's copy and paste; the game never calls it).
  // A blob: its records' byte count and its record count (32-bit
  // little-endian each), then the records' tagged forms one after another.
  // Puts this record on the clipboard under Format as a blob of one record.
  virtual void CopyToClipboard(const std::string& Format);
  // Reads this record from the blob under Format; false, the record as it
  // was, when the clipboard holds none or the blob is short or damaged.
  virtual bool PasteFromClipboard(const std::string& Format);
  // Text dumps: lines for state that the binder does not show (decoded
  // command lists), after the bound fields. Path is the record's own path.
  virtual void DumpDecoded(const std::string& Path, std::string& Out) {
    (void)Path;
    (void)Out;
  }

  // The value read from or written to one integer field's storage.
  static int32_t GetIntegerField(const TCatalogVarData& V);
  static void SetIntegerField(const TCatalogVarData& V, int32_t Value);

protected:
  // The generic reader and writer every record shares.
  void ReadFields(TStream& Stream);
  void WriteFields(TStream& Stream);

private:
  void ReadFieldsFrom(TByteViewStream& Stream);
};

// A record that lives in a list: 1-based id and a name (which item classes
// bind as their field 1 where they have one).
class TCatalogItem : public TCatalogBaseItem {
public:
  explicit TCatalogItem(int32_t AId) : Id(AId) {}
  virtual void SetId(int32_t AId) { Id = AId; }

  int32_t Id;
  std::string Name;
};

// A list of records of one item class, ascending by id, owning its items.
class TCatalog {
public:
  // MissingMessage: the text GetById and GetByIndex raise for a record that
  // does not exist.
  explicit TCatalog(const char* AMissingMessage = "") : MissingMessage(AMissingMessage) {}
  TCatalog(const TCatalog&) = delete;
  TCatalog& operator=(const TCatalog&) = delete;
  virtual ~TCatalog() = default;

  // The item class's virtual constructor: a new item in its initial state.
  virtual std::unique_ptr<TCatalogItem> CreateItem(int32_t Id) const = 0;
  // The memory one new item takes with its place in the list, for the load
  // budget (TLoadBudget); an item class whose initial state owns more (such
  // as nested records made by its Clear) adds it. TCatalogOf gives its
  // item's size; a list class of its own gives at least the base item's.
  virtual int64_t ItemFootprint() const;

  virtual void LoadItem(int32_t Index, TStream& Stream);
  virtual void SaveItem(int32_t Index, TStream& Stream);
  // Clear, then every source item assigned into GetOrCreate of its id.
  virtual void Assign(TCatalog& Source);
  // Count, then id and record per item. A stored order other than ascending
  // still yields a sorted list; an id stored twice keeps the later record.
  // On any error the list is emptied and the error raised again.
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream);
  // The records at list indexes Index to Index + Count - 1 (those that
  // exist) on the clipboard under Format, without their ids.
  virtual void CopyToClipboard(const std::string& Format, int32_t Index, int32_t Count);
  // The k-th record of the blob under Format goes into the record of id
  // Index + k + 1 (made when missing) while that id is at most 5000; the
  // number of records pasted. 0, the list as it was, when the clipboard
  // holds none or the blob is short or damaged.
  virtual int32_t PasteFromClipboard(const std::string& Format, int32_t Index);

  void Clear() { List.clear(); }
  int32_t Count() const { return static_cast<int32_t>(List.size()); }
  // The item at a 0-based index; nil at or above Count; EListError below 0.
  TCatalogItem* Items(int32_t Index) const;
  TCatalogItem* FindById(int32_t Id) const;
  TCatalogItem* GetOrCreate(int32_t Id);
  // A new item with the id one above the last (1 when empty), at the end.
  TCatalogItem* Append();
  // Frees the item with that id and renumbers the items after it down by one.
  void DeleteById(int32_t Id);
  // Clear, then the ids 1 to N in their initial state.
  void SetCount(int32_t N);
  // FindById or Items that raise MissingMessage instead of giving nil.
  TCatalogItem* GetById(int32_t Id) const;
  TCatalogItem* GetByIndex(int32_t Index) const;

  const char* MissingText() const { return MissingMessage; }

  // True when Clear puts an item of this list back into exactly the state
  // CreateItem gives it. Loading and SetCount then clear and refill the items
  // already held under the same ids instead of freeing them and making new
  // ones (a reload of a large table allocates next to nothing).
  virtual bool ClearsToNew() const { return false; }

private:
  // Index of the first item whose id is not below Id.
  size_t LowerBound(int32_t Id) const;
  void LoadItemsFrom(TByteViewStream& Stream, std::vector<std::unique_ptr<TCatalogItem>>& Old);

  const char* MissingMessage;
  std::vector<std::unique_ptr<TCatalogItem>> List;
};

// A list of one concrete item class, with typed access.
template <class TItem>
class TCatalogOf : public TCatalog {
  static_assert(std::is_base_of_v<TCatalogItem, TItem>);

public:
  using TCatalog::TCatalog;
  std::unique_ptr<TCatalogItem> CreateItem(int32_t Id) const override { return std::make_unique<TItem>(Id); }
  // An item class whose new item owns more than its object (what its
  // constructor and Clear build) says so with
  // `static int64_t InitialHeapBytes();`.
  int64_t ItemFootprint() const override {
    int64_t Bytes = int64_t{sizeof(TItem)} + CatalogItemOverhead;
    if constexpr (requires { TItem::InitialHeapBytes(); })
      Bytes += TItem::InitialHeapBytes();
    return Bytes;
  }
  // An item class says so with `static constexpr bool ClearsToNew = true;`.
  bool ClearsToNew() const override {
    if constexpr (requires { TItem::ClearsToNew; })
      return TItem::ClearsToNew;
    else
      return false;
  }
  TItem* Items(int32_t Index) const { return static_cast<TItem*>(TCatalog::Items(Index)); }
  TItem* FindById(int32_t Id) const { return static_cast<TItem*>(TCatalog::FindById(Id)); }
  TItem* GetOrCreate(int32_t Id) { return static_cast<TItem*>(TCatalog::GetOrCreate(Id)); }
  TItem* Append() { return static_cast<TItem*>(TCatalog::Append()); }
  TItem* GetById(int32_t Id) const { return static_cast<TItem*>(TCatalog::GetById(Id)); }
  TItem* GetByIndex(int32_t Index) const { return static_cast<TItem*>(TCatalog::GetByIndex(Index)); }
};

} // namespace fbw
