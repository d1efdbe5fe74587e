// A list that owns what is added to it: clearing or destroying the list
// frees every item, in index order. The MIDI player keeps its events and
// its system-exclusive messages in such lists.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/Exceptions.h"
#include "resources/StringTable.h"

namespace fbw {

template <typename T> class TOwningObjectList {
public:
  TOwningObjectList() = default;
  virtual ~TOwningObjectList() { TOwningObjectList::Clear(); }
  TOwningObjectList(const TOwningObjectList&) = delete;
  TOwningObjectList& operator=(const TOwningObjectList&) = delete;

  // Appends and takes ownership; returns the new index.
  int32_t Add(std::unique_ptr<T> Item) {
    List.push_back(std::move(Item));
    return static_cast<int32_t>(List.size()) - 1;
  }
  int32_t Count() const { return static_cast<int32_t>(List.size()); }
  T* Items(int32_t Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Index);
    return List[static_cast<size_t>(Index)].get();
  }
  // Frees the items from index Count on, in index order.
  void Truncate(int32_t Count) {
    if (Count < 0) Count = 0;
    for (size_t I = static_cast<size_t>(Count); I < List.size(); ++I) List[I].reset();
    if (static_cast<size_t>(Count) < List.size()) List.resize(static_cast<size_t>(Count));
  }
  // Frees every item in index order, then empties the list.
  virtual void Clear() {
    for (auto& Item : List) Item.reset();
    List.clear();
  }

private:
  std::vector<std::unique_ptr<T>> List;
};

} // namespace fbw
