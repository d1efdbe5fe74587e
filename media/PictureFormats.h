// The picture loader's table of picture classes by file extension: the
// units of the picture formats enter their classes here when the program
// starts and take them out when it ends, and a picture file can then be
// loaded with the class its extension names. Bitmaps ("bmp") are the base
// class's own format and always known.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/BmpImage.h"

namespace fbw {

using TPictureFactory = std::unique_ptr<TBitmap> (*)();

struct TPictureFormat {
  std::string Extension; // without the dot, in lower case
  std::string Description;
  TPictureFactory Create;
};

// Enters a class for an extension (letter case does not matter); a second
// entry for the same extension replaces the first.
void RegisterFileFormat(std::string_view Extension, std::string_view Description, TPictureFactory Create);
// Takes every entry of the class out.
void UnregisterFileFormat(TPictureFactory Create);
// The entry for an extension (without the dot), or nullptr.
const TPictureFormat *FindFileFormat(std::string_view Extension);
// Every entry, in the order they were made.
std::vector<TPictureFormat> FileFormats();

// Loads a picture file with the class of its extension; an extension no
// class is entered for raises EInvalidGraphic.
std::unique_ptr<TBitmap> LoadPictureFile(const std::string &FileName);

} // namespace fbw
