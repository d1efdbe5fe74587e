// Any tagged record or list as text, one line per field, "path.field = value",
// in field-id order. It walks the same binders the writer walks, so every
// record class prints without code of its own; a record adds lines for what
// the binder does not show (decoded command lists) through DumpDecoded.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace fbw {

// Appends the record's fields under Path ("DbSystem" gives "DbSystem.Field = ...").
void DumpRecord(TCatalogBaseItem& Record, const std::string& Path, std::string& Out);

// Appends "Path.Count = n", then each item under "Path[Id]".
void DumpList(TCatalog& List, const std::string& Path, std::string& Out);

// One line "Path = Value".
void DumpLine(std::string& Out, const std::string& Path, const std::string& Value);

// A byte string quoted: printable ASCII as is, quote and backslash escaped,
// every other byte as \xNN (the game's strings are Shift-JIS).
std::string DumpQuote(const std::string& Bytes);

} // namespace fbw
