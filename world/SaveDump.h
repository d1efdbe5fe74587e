// A save file as text, one line per field ("VekgSystem.FrameCount = 12"),
// section by section: each section is read into a fresh runtime-state root
// as its plain record, without what a load does afterwards (no map file,
// face or graphic is loaded, no counter decides what is kept), so the dump
// shows what the file holds. Needs an installed platform.
#pragma once
#include <string>

#include "media/Streams.h"

namespace fbw {

void DumpSaveFile(TMemoryStream &Stream, std::string &Out);

} // namespace fbw
