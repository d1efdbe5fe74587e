// The round-trip oracle of the record fuzz targets: whatever a record reads
// without a read error, it writes; that written form reads back without an
// error, and from then on save, load, save gives the same bytes. (The very
// first written form may differ from the second where a field's writer
// default differs from its initial value: a stored value equal to the
// default is left out and reads back as the initial value, as stored files
// expect.)
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "media/Exceptions.h"
#include "media/Streams.h"

namespace fbw::fuzz {

// Loads Make()'s record from the bytes; on success checks save, load, save.
// Adjust(Second) runs on the re-read record before its save (a record that
// counts its own writes).
template <class TMake, class TLoad, class TSave, class TAdjust>
int RoundTrip(const uint8_t* Data, size_t Size, TMake Make, TLoad Load, TSave Save, TAdjust Adjust) {
  auto First = Make();
  TMemoryStream In(std::vector<uint8_t>(Data, Data + Size));
  try {
    Load(*First, In);
  } catch (const fbw::Exception&) {
    return 0;
  }
  TMemoryStream Saved;
  Save(*First, Saved);
  auto Second = Make();
  Saved.SetPosition(0);
  Load(*Second, Saved); // must not raise: our own writer's output
  Adjust(*Second);
  TMemoryStream Again;
  Save(*Second, Again);
  auto Third = Make();
  Again.SetPosition(0);
  Load(*Third, Again);
  Adjust(*Third);
  TMemoryStream Last;
  Save(*Third, Last);
  if (Again.Bytes() != Last.Bytes()) std::abort();
  return 0;
}

template <class T, class TMake>
int RecordRoundTrip(const uint8_t* Data, size_t Size, TMake Make) {
  return RoundTrip(
      Data, Size, Make, [](T& R, TStream& S) { R.LoadFromStream(S); }, [](T& R, TStream& S) { R.SaveToStream(S); },
      [](T&) {});
}

// A record of the given id, as its table makes it.
template <class T>
int ItemRoundTrip(const uint8_t* Data, size_t Size, int32_t Id = 1) {
  return RecordRoundTrip<T>(Data, Size, [Id] { return std::make_unique<T>(Id); });
}

// A table (or any record made by its default constructor).
template <class T>
int ListRoundTrip(const uint8_t* Data, size_t Size) {
  return RecordRoundTrip<T>(Data, Size, [] { return std::make_unique<T>(); });
}

} // namespace fbw::fuzz
