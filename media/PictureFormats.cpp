// The table of picture classes by extension.
#include "media/PictureFormats.h"

#include <algorithm>
#include <cctype>

#include "media/Streams.h"

namespace fbw {

namespace {

std::string Lower(std::string_view S) {
  std::string Out(S);
  // tolower is undefined for negative values other than EOF, so a byte above 127 goes through
  // unsigned char first.
  for (char &C : Out)
    C = char(std::tolower(static_cast<unsigned char>(C)));
  return Out;
}

std::unique_ptr<TBitmap> NewBitmap() {
  return std::make_unique<TBitmap>();
}

// Made on first use, so the units' entries made while the program starts
// always find it, and it outlives their removal when it ends.
std::vector<TPictureFormat> &Table() {
  static std::vector<TPictureFormat> Formats{{"bmp", "Bitmap Image", NewBitmap}};
  return Formats;
}

} // namespace

void RegisterFileFormat(std::string_view Extension, std::string_view Description, TPictureFactory Create) {
  std::vector<TPictureFormat> &T = Table();
  const std::string Ext = Lower(Extension);
  // Removing the old entry first keeps one entry per extension; a replacement therefore moves to
  // the end of the order.
  std::erase_if(T, [&](const TPictureFormat &F) { return F.Extension == Ext; });
  T.push_back({Ext, std::string(Description), Create});
}

// Entries are matched by function pointer, so a factory entered under several extensions loses
// them all in one call.
void UnregisterFileFormat(TPictureFactory Create) {
  std::erase_if(Table(), [&](const TPictureFormat &F) { return F.Create == Create; });
}

// The result points into the table's vector, so it must not be kept across a later register or
// unregister call.
const TPictureFormat *FindFileFormat(std::string_view Extension) {
  const std::string Ext = Lower(Extension);
  for (const TPictureFormat &F : Table())
    if (F.Extension == Ext)
      return &F;
  return nullptr;
}

std::vector<TPictureFormat> FileFormats() {
  return Table();
}

std::unique_ptr<TBitmap> LoadPictureFile(const std::string &FileName) {
  const size_t Dot = FileName.find_last_of('.');
  const size_t Slash = FileName.find_last_of('/');
  // Only a dot after the last slash starts an extension: "pics/a.BMP" gives "BMP", which
  // FindFileFormat lowers, while the dot in "v1.2/a" is ignored.
  const std::string Ext =
      Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash) ? "" : FileName.substr(Dot + 1);
  const TPictureFormat *F = FindFileFormat(Ext);
  if (!F)
    throw EInvalidGraphic("No picture class for the extension \"." + Ext + "\"");
  TMemoryStream S;
  S.LoadFromFile(FileName);
  std::unique_ptr<TBitmap> Picture = F->Create();
  Picture->LoadFromStream(S);
  return Picture;
}

} // namespace fbw
