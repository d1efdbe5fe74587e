// The picture loader's table of classes by extension: the PNG and XYZ
// classes are entered from the start, files load with the class their
// extension names, and entries can be made and taken out.
#include <gtest/gtest.h>

#include "media/NimbraPng.h"
#include "media/NimbraXyz.h"
#include "media/PictureFormats.h"
#include "media/Streams.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

TEST(PictureFormats, PngAndXyzAreKnownFromTheStart) {
  struct Case {
    const char *Extension, *Description;
  };
  // Mixed spellings of the same extension must find the same entry, since the lookup ignores case.
  const Case Cases[] = {
      {"png", "Portable Network Graphics"},
      {"PNG", "Portable Network Graphics"},
      {"xyz", "Original Graphics Format"},
      {"Xyz", "Original Graphics Format"},
  };
  for (const Case &C : Cases) {
    const TPictureFormat *F = FindFileFormat(C.Extension);
    ASSERT_NE(F, nullptr) << C.Extension;
    EXPECT_EQ(F->Description, C.Description);
  }
  // An extension without an entry, or an empty one, gives a null pointer and not an exception.
  EXPECT_NE(FindFileFormat("bmp"), nullptr);
  EXPECT_EQ(FindFileFormat("gif"), nullptr);
  EXPECT_EQ(FindFileFormat(""), nullptr);
  // The created picture is a temporary that dies at the end of the statement, so its pointer is
  // only compared with null.
  EXPECT_NE(dynamic_cast<TNimbraPng *>(FindFileFormat("png")->Create().get()), nullptr);
  EXPECT_NE(dynamic_cast<TNimbraXyz *>(FindFileFormat("xyz")->Create().get()), nullptr);
}

// Makes an ordinary XYZ picture, but as a function of its own. Entries are taken out by their
// creating function, so removing this one leaves the built-in xyz entry alone.
std::unique_ptr<TBitmap> NewOther() {
  return std::make_unique<TNimbraXyz>();
}

TEST(PictureFormats, EntriesAreMadeReplacedAndTakenOut) {
  const size_t Before = FileFormats().size();
  RegisterFileFormat("Qqz", "Test pictures", NewOther);
  ASSERT_NE(FindFileFormat("qqz"), nullptr);
  EXPECT_EQ(FindFileFormat("qqz")->Description, "Test pictures");
  // The same extension in another case replaces the entry, so the table has grown by one and not
  // by two.
  RegisterFileFormat("qqz", "Test pictures again", NewOther);
  EXPECT_EQ(FileFormats().size(), Before + 1);
  EXPECT_EQ(FindFileFormat("QQZ")->Description, "Test pictures again");
  // The table is shared by the whole program, so the test takes its entry out again and checks
  // that the count is back where it began.
  UnregisterFileFormat(NewOther);
  EXPECT_EQ(FindFileFormat("qqz"), nullptr);
  EXPECT_EQ(FileFormats().size(), Before);
}

class PictureFiles : public test::HeadlessPlatformTest {};

TEST_F(PictureFiles, TheExtensionChoosesTheClass) {
  TBitmap P;
  P.SetFormat(8, 3, 2);
  // The last pixel gets an index whose palette entry is set to a colour of its own, so the loop
  // below checks both the index and the colour after loading.
  P.ScanLine(1)[2] = 9;
  P.Palette[9] = TPaletteEntry{1, 2, 3, 0};
  TMemoryStream Png, Xyz, Bmp;
  WritePngImage(P, Png);
  WriteXyzImage(P, Xyz);
  WriteBmpImage(P, Bmp);
  // Building the string from iterators keeps zero bytes, which picture data contains.
  const auto Text = [](const TMemoryStream &S) { return std::string(S.Bytes().begin(), S.Bytes().end()); };
  // The upper-case .XYZ shows that loading a file ignores case too.
  const std::string Files[] = {Env.WriteGameFile("a.png", Text(Png)), Env.WriteGameFile("b.XYZ", Text(Xyz)),
                               Env.WriteGameFile("c.bmp", Text(Bmp))};
  for (const std::string &F : Files) {
    const std::unique_ptr<TBitmap> B = LoadPictureFile(F);
    ASSERT_EQ(B->Width(), 3) << F;
    EXPECT_EQ(B->ScanLine(1)[2], 9) << F;
    EXPECT_EQ(B->Palette[9], (TPaletteEntry{1, 2, 3, 0})) << F;
  }
  EXPECT_NE(dynamic_cast<TNimbraPng *>(LoadPictureFile(Files[0]).get()), nullptr);
  // Unlike sheet loading, the extension decides: a BMP named .png is refused.
  const std::string Misnamed = Env.WriteGameFile("d.png", Text(Bmp));
  try {
    LoadPictureFile(Misnamed);
    FAIL();
  } catch (const EInvalidGraphic &E) {
    EXPECT_EQ(E.Message(), "Invalid PNG Image");
  }
  // The contents are a valid PNG in both cases. The first name has an extension without an entry;
  // in the second the dot belongs to the folder, so the file itself has no extension.
  EXPECT_THROW(LoadPictureFile(Env.WriteGameFile("e.gif", Text(Png))), EInvalidGraphic);
  EXPECT_THROW(LoadPictureFile(Env.WriteGameFile("dir.png/noext", Text(Png))), EInvalidGraphic);
}

} // namespace
} // namespace fbw
