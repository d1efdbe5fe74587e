// Writes the sample game folder: the INI file with the game's title and the
// full-package flag, the database, the map tree, the maps, every picture
// (PNG and XYZ), music (MIDI) and sound (wave) the game names, and a link
// to the player program so that starting the link plays the folder.
#pragma once
#include <string>

namespace fbw::sample {

struct TSampleGameOptions {
  std::string Title = "Sample Quest";
  // The player program the folder's "FBW_RT" link points to; empty: no link.
  std::string ProgramPath;
  // Only the INI file, an empty database and an empty map tree: the least
  // folder the player starts on (no pictures, no sounds, no maps).
  bool Empty = false;
};

// Creates Folder as needed and writes the game into it, replacing what a
// previous run wrote. Raises fbw::Exception (or a filesystem error) when a
// file cannot be written.
void WriteSampleGame(const std::string &Folder, const TSampleGameOptions &Options);

} // namespace fbw::sample
