// The clipboard operations of the tagged records and record lists. A blob
// is checked whole before anything changes: its byte count must fit in the
// block, its record count must not be negative, and every record must read;
// otherwise the paste is refused and the record or list stays as it was.
#include <algorithm>
#include <cstring>
#include <optional>

#include "data/Ber.h"
#include "data/Catalog.h"
#include "platform/Clipboard.h"
#include "platform/Platform.h"

namespace fbw {

namespace {

// The highest id a pasted record may take in a list.
constexpr int64_t LargestPastedId = 5000;

void Put32(std::vector<uint8_t> &B, size_t At, uint32_t V) {
  for (int I = 0; I < 4; ++I)
    B[At + static_cast<size_t>(I)] = static_cast<uint8_t>(V >> (8 * I));
}

uint32_t Get32(const std::vector<uint8_t> &B, size_t At) {
  uint32_t V = 0;
  for (int I = 0; I < 4; ++I)
    V |= uint32_t(B[At + static_cast<size_t>(I)]) << (8 * I);
  return V;
}

Clipboard *TheClipboard() {
  return Platform::Current().clipboard.get();
}

void PutBlob(const std::string &Format, const std::vector<uint8_t> &Records, int32_t Count) {
  Clipboard *C = TheClipboard();
  if (!C)
    return;
  std::vector<uint8_t> Blob(8 + Records.size());
  Put32(Blob, 0, static_cast<uint32_t>(Records.size()));
  Put32(Blob, 4, static_cast<uint32_t>(Count));
  if (!Records.empty())
    std::memcpy(Blob.data() + 8, Records.data(), Records.size());
  C->SetData(Format, Blob);
}

// The blob under Format with its records' bytes and count; nothing when
// there is none or its header does not fit its bytes.
struct TBlob {
  std::vector<uint8_t> Bytes;
  int64_t RecordBytes = 0;
  int32_t Count = 0;
  const uint8_t *Records() const { return Bytes.data() + 8; }
};

std::optional<TBlob> TakeBlob(const std::string &Format) {
  Clipboard *C = TheClipboard();
  if (!C)
    return std::nullopt;
  std::optional<std::vector<uint8_t>> Data = C->GetData(Format);
  if (!Data || Data->size() < 8)
    return std::nullopt;
  TBlob B;
  B.Bytes = std::move(*Data);
  B.RecordBytes = Get32(B.Bytes, 0);
  B.Count = static_cast<int32_t>(Get32(B.Bytes, 4));
  // Mended: a blob shorter than its byte count is refused.
  if (B.RecordBytes > static_cast<int64_t>(B.Bytes.size()) - 8 || B.Count < 0)
    return std::nullopt;
  return B;
}

} // namespace

void TCatalogBaseItem::CopyToClipboard(const std::string &Format) {
  TMemoryStream Records;
  SaveToStream(Records);
  PutBlob(Format, Records.Bytes(), 1);
}

bool TCatalogBaseItem::PasteFromClipboard(const std::string &Format) {
  std::optional<TBlob> B = TakeBlob(Format);
  if (!B || B->Count < 1)
    return false;
  // What the record held comes back when the blob's record cannot be read.
  TMemoryStream Before;
  SaveToStream(Before);
  try {
    TByteViewStream View(B->Records(), B->RecordBytes);
    LoadFromStream(View);
    return true;
  } catch (const Exception &) {
    Before.SetPosition(0);
    LoadFromStream(Before);
    return false;
  }
}

void TCatalog::CopyToClipboard(const std::string &Format, int32_t Index, int32_t Count) {
  if (Index < 0)
    throw EListError(Index);
  // Mended: only records that exist are copied (a range past the end never
  // reaches a missing item).
  int64_t End = std::min<int64_t>(int64_t{Index} + std::max<int32_t>(Count, 0), this->Count());
  TMemoryStream Records;
  int32_t Copied = 0;
  for (int64_t I = Index; I < End; ++I, ++Copied)
    SaveItem(static_cast<int32_t>(I), Records);
  PutBlob(Format, Records.Bytes(), Copied);
}

int32_t TCatalog::PasteFromClipboard(const std::string &Format, int32_t Index) {
  std::optional<TBlob> B = TakeBlob(Format);
  if (!B)
    return 0;
  // Every record is read into a fresh item first, so a damaged blob changes nothing.
  struct TStaged {
    int32_t Id;
    int64_t From, To;
  };
  std::vector<TStaged> Staged;
  TByteViewStream View(B->Records(), B->RecordBytes);
  try {
    for (int64_t K = 0; K < B->Count; ++K) {
      int64_t Id = int64_t{Index} + K + 1;
      if (Id > LargestPastedId)
        break;
      int64_t From = View.Here();
      CreateItem(Id < 1 ? 1 : static_cast<int32_t>(Id))->LoadFromStream(View);
      // Mended: ids below 1 are no record's; such records are skipped.
      if (Id >= 1)
        Staged.push_back({static_cast<int32_t>(Id), From, View.Here()});
    }
  } catch (const Exception &) {
    return 0;
  }
  for (const TStaged &S : Staged) {
    GetOrCreate(S.Id);
    // Mended: the record goes into the item of its id, also in a list with gaps.
    TByteViewStream Record(B->Records() + S.From, S.To - S.From);
    LoadItem(static_cast<int32_t>(LowerBound(S.Id)), Record);
  }
  return static_cast<int32_t>(Staged.size());
}

} // namespace fbw
