/*
 * Prints records and lists as text by asking each record for its fields by number and formatting
 * each one by the kind it reports. Plain values end in one line each, while lists and nested
 * records recurse with a longer path. All calls append to the same Out string, so the order of
 * calls is the order of the text, and a record's decoded extras follow its numbered fields.
 */
#include "data/CatalogDump.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace fbw {

namespace {

// A Width other than 2 or 4 counts as 1, which also keeps zero out of the division. Two-byte
// elements print unsigned, low byte first; four-byte ones print signed. With Width 2 the bytes 1,
// 0, 2, 0, 7 give "[1, 2, +7]".
std::string DumpElements(const uint8_t* Bytes, size_t Size, uint8_t Width) {
  std::string S = "[";
  if (Width != 2 && Width != 4) Width = 1;
  size_t N = Size / Width;
  for (size_t I = 0; I < N; ++I) {
    if (I) S += ", ";
    const uint8_t* P = Bytes + I * Width;
    if (Width == 1) {
      S += std::to_string(P[0]);
    } else if (Width == 2) {
      S += std::to_string(static_cast<uint16_t>(P[0] | (P[1] << 8)));
    } else {
      int32_t V;
      // Copied rather than cast, because P need not be aligned for a 32-bit read.
      std::memcpy(&V, P, 4);
      S += std::to_string(V);
    }
  }
  // Trailing bytes that make no whole element.
  for (size_t I = N * Width; I < Size; ++I) S += std::string(S.size() > 1 ? ", +" : "+") + std::to_string(Bytes[I]);
  return S + "]";
}

} // namespace

std::string DumpQuote(const std::string& Bytes) {
  std::string S = "\"";
  // Unsigned, so that byte 0x83 compares as 131 and formats as two hex digits; a negative char
  // would widen to eight and be cut off in Buf.
  for (unsigned char C : Bytes) {
    if (C == '"' || C == '\\') {
      S += '\\';
      S += static_cast<char>(C);
    } else if (C >= 0x20 && C < 0x7F) {
      S += static_cast<char>(C);
    } else {
      char Buf[5];
      std::snprintf(Buf, sizeof Buf, "\\x%02X", C);
      S += Buf;
    }
  }
  return S + "\"";
}

void DumpLine(std::string& Out, const std::string& Path, const std::string& Value) {
  Out += Path;
  Out += " = ";
  Out += Value;
  Out += '\n';
}

void DumpRecord(TCatalogBaseItem& Record, const std::string& Path, std::string& Out) {
  for (int32_t Id = 1; Id <= 999; ++Id) {
    TCatalogVarData V;
    Record.GetField(Id, V, false);
    if (V.Kind == fkNone) continue;
    std::string FieldPath = Path + "." + (V.Name ? std::string(V.Name) : "Field" + std::to_string(Id));
    switch (V.Kind) {
      case fkInteger: DumpLine(Out, FieldPath, std::to_string(TCatalogBaseItem::GetIntegerField(V))); break;
      case fkBlock:
        // A one-byte block is a small number.
        if (V.Size == 1) {
          DumpLine(Out, FieldPath, std::to_string(*static_cast<const uint8_t*>(V.Data)));
          break;
        }
        DumpLine(Out, FieldPath, DumpElements(static_cast<const uint8_t*>(V.Data), static_cast<size_t>(V.Size),
                                              V.ElementWidth));
        break;
      case fkGrowableBlock: {
        const auto& Block = *static_cast<const std::vector<uint8_t>*>(V.Data);
        DumpLine(Out, FieldPath, DumpElements(Block.data(), Block.size(), V.ElementWidth));
        break;
      }
      case fkString: DumpLine(Out, FieldPath, DumpQuote(*static_cast<const std::string*>(V.Data))); break;
      case fkList: DumpList(*static_cast<TCatalog*>(V.Data), FieldPath, Out); break;
      case fkRecord: DumpRecord(*static_cast<TCatalogBaseItem*>(V.Data), FieldPath, Out); break;
      case fkBoolean: DumpLine(Out, FieldPath, *static_cast<const bool*>(V.Data) ? "true" : "false"); break;
      case fkDouble: {
        char Buf[40];
        // Seventeen significant digits are enough to read the same double back.
        std::snprintf(Buf, sizeof Buf, "%.17g", *static_cast<const double*>(V.Data));
        DumpLine(Out, FieldPath, Buf);
        break;
      }
      case fkNone: break;
    }
  }
  Record.DumpDecoded(Path, Out);
}

void DumpList(TCatalog& List, const std::string& Path, std::string& Out) {
  DumpLine(Out, Path + ".Count", std::to_string(List.Count()));
  for (int32_t I = 0; I < List.Count(); ++I) {
    TCatalogItem* Item = List.Items(I);
    // The label is the item's id, not its position: id 5 at position 1 prints under "[5]".
    DumpRecord(*Item, Path + "[" + std::to_string(Item->Id) + "]", Out);
  }
}

} // namespace fbw
