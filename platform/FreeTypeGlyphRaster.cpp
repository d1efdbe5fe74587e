// FreeType over the Shinonome 12-pixel bitmap fonts. The kanji faces are
// indexed by JIS X 0208 codes and the half-width face by JIS X 0201 codes,
// so a Shift-JIS character reaches its glyph by arithmetic alone, never by
// converting the text to another encoding. Rendered cells are cached per
// face, so each character costs FreeType one call per run.
#include "platform/FreeTypeGlyphRaster.h"
#include "platform/Diagnostics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fbw {

uint16_t ShiftJisToJis(uint16_t Code) {
  const unsigned Lead = Code >> 8, Trail = Code & 0xFFu;
  if (!((Lead >= 0x81 && Lead <= 0x9F) || (Lead >= 0xE0 && Lead <= 0xEF))) return 0;
  if (Trail < 0x40 || Trail > 0xFC || Trail == 0x7F) return 0;
  const unsigned Pair = Lead <= 0x9F ? Lead - 0x81 : Lead - 0xC1; // two JIS rows per lead byte
  unsigned Row = 0x21 + 2 * Pair, Cell;
  if (Trail >= 0x9F) {
    Row += 1;
    Cell = Trail - 0x7E;
  } else {
    Cell = Trail - (Trail >= 0x80 ? 0x20 : 0x1F);
  }
  if (Row > 0x7E) return 0;
  return static_cast<uint16_t>(Row << 8 | Cell);
}

namespace {

// One opened font file with its rendered cells.
class FontFile {
public:
  FontFile(FT_Library Library, const std::string& Path) {
    if (FT_New_Face(Library, Path.c_str(), 0, &Face) != 0) {
      Face = nullptr;
      Diagnose("The font file %s is missing: its letters are not drawn.", Path.c_str());
      return;
    }
    // Bitmap fonts carry one strike and one charmap in their own encoding.
    if (Face->num_fixed_sizes > 0) FT_Select_Size(Face, 0);
    if (Face->num_charmaps > 0) FT_Set_Charmap(Face, Face->charmaps[0]);
    Ascent = static_cast<int>(Face->size->metrics.ascender >> 6);
  }
  ~FontFile() {
    if (Face) FT_Done_Face(Face);
  }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  bool IsOpen() const { return Face != nullptr; }
  // A regular (upright, medium) Mincho face of the half-width JIS X 0201 set.
  bool IsMinchoHalfWidth() const {
    if (!Face) return false;
    const char* Registry = nullptr;
    const char* Encoding = nullptr;
    if (FT_Get_BDF_Charset_ID(Face, &Encoding, &Registry) != 0 || !Registry) return false;
    BDF_PropertyRec Family{}, Weight{}, Slant{};
    if (FT_Get_BDF_Property(Face, "FAMILY_NAME", &Family) != 0 || Family.type != BDF_PROPERTY_TYPE_ATOM) return false;
    const bool Regular = FT_Get_BDF_Property(Face, "WEIGHT_NAME", &Weight) != 0 ||
                         (Weight.type == BDF_PROPERTY_TYPE_ATOM && std::strcmp(Weight.u.atom, "Medium") == 0);
    const bool Upright = FT_Get_BDF_Property(Face, "SLANT", &Slant) != 0 ||
                         (Slant.type == BDF_PROPERTY_TYPE_ATOM && std::strcmp(Slant.u.atom, "R") == 0);
    return std::strstr(Family.u.atom, "Mincho") && std::strncmp(Registry, "JISX0201", 8) == 0 && Regular && Upright;
  }

  bool Render(uint16_t Code, GlyphMask& Mask) {
    Mask.Clear();
    if (!Face) return false;
    if (Cache.empty()) Cache.resize(65536);
    Slot& S = Cache[Code];
    if (S.State == 0) S.State = RenderNow(Code, S.Mask) ? 2 : 1;
    if (S.State == 2) Mask = S.Mask;
    return S.State == 2;
  }

private:
  struct Slot {
    uint8_t State = 0; // 0 not yet asked, 1 no glyph, 2 rendered
    GlyphMask Mask;
  };

  bool RenderNow(uint16_t Code, GlyphMask& Mask) {
    const FT_UInt Index = FT_Get_Char_Index(Face, Code);
    if (Index == 0) return false;
    if (FT_Load_Glyph(Face, Index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_GlyphSlot G = Face->glyph;
    const FT_Bitmap& B = G->bitmap;
    for (unsigned Y = 0; Y < B.rows; ++Y) {
      const int CellY = Ascent - G->bitmap_top + static_cast<int>(Y);
      if (CellY < 0 || CellY >= GlyphMask::Size) continue;
      const unsigned char* Row = B.buffer + static_cast<ptrdiff_t>(Y) * B.pitch;
      for (unsigned X = 0; X < B.width; ++X) {
        const int CellX = G->bitmap_left + static_cast<int>(X);
        if (CellX < 0 || CellX >= GlyphMask::Size) continue;
        const bool On = B.pixel_mode == FT_PIXEL_MODE_MONO ? (Row[X / 8] >> (7 - X % 8)) & 1 : Row[X] >= 128;
        if (On) Mask.Rows[CellY] = static_cast<uint16_t>(Mask.Rows[CellY] | (1u << CellX));
      }
    }
    return true;
  }

  FT_Face Face = nullptr;
  int Ascent = 10;
  std::vector<Slot> Cache;
};

class FreeTypeGlyphRaster final : public GlyphRaster {
public:
  explicit FreeTypeGlyphRaster(FT_Library L) : Library(L) {}
  ~FreeTypeGlyphRaster() override {
    HalfWidth.reset();
    MinchoHalfWidth.reset();
    Gothic.reset();
    Mincho.reset();
    FT_Done_FreeType(Library);
  }

  bool Open(const std::string& Folder) {
    HalfWidth = std::make_unique<FontFile>(Library, Folder + "/shnm6x12r.pcf.gz");
    Gothic = std::make_unique<FontFile>(Library, Folder + "/shnmk12.pcf.gz");
    Mincho = std::make_unique<FontFile>(Library, Folder + "/shnmk12min.pcf.gz");
    FindMinchoHalfWidth(Folder);
    return HalfWidth->IsOpen() || Gothic->IsOpen() || Mincho->IsOpen();
  }

  bool Render(GlyphFace Face, uint16_t Code, GlyphMask& Mask) override {
    // Single bytes (ASCII and half-width kana) are JIS X 0201 codes as they
    // stand; with the Mincho face chosen they come from a Mincho half-width
    // face when the fonts have one (and it has the letter), else from the
    // one half-width face.
    if (Code < 0x100) {
      if (Face == GlyphFace::Mincho && MinchoHalfWidth && MinchoHalfWidth->Render(Code, Mask)) return true;
      return HalfWidth->Render(Code, Mask);
    }
    const uint16_t Jis = ShiftJisToJis(Code);
    if (Jis == 0) {
      Mask.Clear();
      return false;
    }
    return (Face == GlyphFace::Mincho ? *Mincho : *Gothic).Render(Jis, Mask);
  }

private:
  // The 12-pixel half-width files of the folder ("shnm6x12..."): the first
  // regular Mincho face among them. Debian's xfonts-shinonome has only
  // Gothic ones (regular, bold, italic, bold italic, in JIS X 0201 and ISO
  // 8859-1), so there the Mincho choice keeps the Gothic half-width letters.
  void FindMinchoHalfWidth(const std::string& Folder) {
    std::error_code Ec;
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Ec)) {
      const std::string Name = Entry.path().filename().string();
      if (Name.rfind("shnm6x12", 0) == 0) Names.push_back(Entry.path().string());
    }
    std::sort(Names.begin(), Names.end());
    for (const std::string& Path : Names) {
      auto Candidate = std::make_unique<FontFile>(Library, Path);
      if (Candidate->IsMinchoHalfWidth()) {
        MinchoHalfWidth = std::move(Candidate);
        return;
      }
    }
  }

  FT_Library Library;
  std::unique_ptr<FontFile> HalfWidth, MinchoHalfWidth, Gothic, Mincho;
};

} // namespace

std::unique_ptr<GlyphRaster> CreateFreeTypeGlyphRaster(const std::string& Folder) {
  FT_Library Library = nullptr;
  if (FT_Init_FreeType(&Library) != 0) return nullptr;
  auto Raster = std::make_unique<FreeTypeGlyphRaster>(Library);
  if (!Raster->Open(Folder)) return nullptr;
  return Raster;
}

} // namespace fbw
