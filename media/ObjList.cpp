// The owning list's bounds error.
#include "media/ObjList.h"

#include <cstdio>

namespace fbw {

namespace {
std::string IndexMessage(int32_t Index) {
  char Buf[96];
  std::snprintf(Buf, sizeof Buf, SListIndexError, static_cast<int>(Index));
  return Buf;
}
} // namespace

EListError::EListError(int32_t Index) : Exception(IndexMessage(Index)) {}

} // namespace fbw
