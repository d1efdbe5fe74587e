// Small helpers for the record-table tests: bytes of a record's tagged
// form, reading a record from bytes, and hand-made field triples.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/Ber.h"
#include "data/Catalog.h"
#include "media/Streams.h"

namespace fbw::test {

using TBytes = std::vector<uint8_t>;

inline TBytes SaveBytes(TCatalogBaseItem &R) {
  TMemoryStream S;
  R.SaveToStream(S);
  return S.Bytes();
}

inline TBytes SaveBytes(TCatalog &L) {
  TMemoryStream S;
  L.SaveToStream(S);
  return S.Bytes();
}

inline void LoadBytes(TCatalogBaseItem &R, TBytes Bytes) {
  TMemoryStream S(std::move(Bytes));
  R.LoadFromStream(S);
}

inline void LoadBytes(TCatalog &L, TBytes Bytes) {
  TMemoryStream S(std::move(Bytes));
  L.LoadFromStream(S);
}

// One (id, length, payload) triple.
inline TBytes Field(int32_t Id, const TBytes &Payload) {
  TMemoryStream S;
  WriteBerInteger(S, Id);
  WriteBerInteger(S, static_cast<int32_t>(Payload.size()));
  S.WriteBuffer(Payload.data(), static_cast<int64_t>(Payload.size()));
  return S.Bytes();
}

// An integer field in the writer's own form.
inline TBytes IntField(int32_t Id, int32_t Value) {
  TMemoryStream P;
  WriteBerInteger(P, Value);
  return Field(Id, P.Bytes());
}

inline TBytes StrField(int32_t Id, const std::string &Text) {
  return Field(Id, TBytes(Text.begin(), Text.end()));
}

// Triples followed by the end marker.
inline TBytes Record(std::initializer_list<TBytes> Fields) {
  TBytes Out;
  for (const auto &F : Fields)
    Out.insert(Out.end(), F.begin(), F.end());
  Out.push_back(0);
  return Out;
}

// A list of records: the count, then id and record per item.
inline TBytes List(std::initializer_list<std::pair<int32_t, TBytes>> Items) {
  TMemoryStream S;
  WriteBerInteger(S, static_cast<int32_t>(Items.size()));
  for (const auto &[Id, Rec] : Items) {
    WriteBerInteger(S, Id);
    S.WriteBuffer(Rec.data(), static_cast<int64_t>(Rec.size()));
  }
  return S.Bytes();
}

// Saving, loading into a fresh record and saving again gives the same bytes.
template <class TRecord, class... TArgs> TBytes RoundTrip(TRecord &R, TArgs... Args) {
  TBytes First = SaveBytes(R);
  TRecord Copy(Args...);
  LoadBytes(Copy, First);
  return SaveBytes(Copy);
}

} // namespace fbw::test
