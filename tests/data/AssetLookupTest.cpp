// Asset lookup order, the package folder, the full-package flag and the
// small helpers.
#include <gtest/gtest.h>

#include "data/AssetLookup.h"
#include "data/IniFile.h"
#include "media/Exceptions.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

using test::HeadlessPlatformTest;

// Runs the asset search against real files in a game folder and an optional package folder below
// the same test root. Package() only builds the path; UsePackage() creates the directory and
// stores it in the settings, so a test that skips it runs with no package configured. The tests
// then pin the search order, the result for a miss, which names are refused, and how the package
// folder itself is chosen.
class AssetLookupTest : public HeadlessPlatformTest {
protected:
  std::string Package() { return Env.Root() + "/pkg/"; }
  // The setting is stored without a trailing slash while Package() ends in one, so comparing
  // results with Package() also checks that exactly one separator is put in between.
  void UsePackage() {
    std::filesystem::create_directories(Package());
    Platform::Current().settings->Set(PackagePathKey, Env.Root() + "/pkg");
  }
};

TEST_F(AssetLookupTest, GameFolderBeforePackageAndExtensionOrderWithinEach) {
  UsePackage();
  std::string GameBmp = Env.WriteGameFile("CharSet/Hero.bmp", "b");
  Env.WriteGameFile("CharSet/Hero.png", "p");
  Env.WriteFile(Package() + "CharSet/Hero.bmp", "pkg");
  // Three files match: the game's .bmp wins over its .png by extension order and over the
  // package's .bmp by folder order.
  EXPECT_EQ(FindAsset("Hero", "CharSet", ImageExtensions), GameBmp);
  // Only a later extension in the game folder still beats the package's first.
  std::string GameXyz = Env.WriteGameFile("Title/Logo.xyz", "x");
  Env.WriteFile(Package() + "Title/Logo.bmp", "b");
  EXPECT_EQ(FindAsset("Logo", "Title", ImageExtensions), GameXyz);
  // Nothing in the game folder: the package, again in list order.
  Env.WriteFile(Package() + "Music/Field.mp3", "3");
  Env.WriteFile(Package() + "Music/Field.wav", "w");
  // The .mp3 was written first, yet .wav wins: the order of the extension list decides, not the
  // order of creation.
  EXPECT_EQ(FindAsset("Field", "Music", MusicExtensions), Package() + "Music/Field.wav");
  Env.WriteFile(Package() + "CharSet/Slime.xyz", "x");
  EXPECT_EQ(FindAsset("Slime", "CharSet", ImageExtensions), Package() + "CharSet/Slime.xyz");
}

TEST_F(AssetLookupTest, MissingEmptyAndFolderNames) {
  UsePackage();
  // A miss hands back the name as given, without folder or extension, so a result equal to the
  // name means nothing was found.
  EXPECT_EQ(FindAsset("Nowhere", "CharSet", ImageExtensions), "Nowhere");
  EXPECT_EQ(FindAsset("", "CharSet", ImageExtensions), "");
  // A folder with the file's name is no file.
  std::filesystem::create_directories(Env.GameDir() + "Sound/Door.wav");
  EXPECT_EQ(FindAsset("Door", "Sound", SoundExtensions), "Door");
  // An extension outside the list is not tried.
  Env.WriteGameFile("Movie/Intro.mp4", "m");
  EXPECT_EQ(FindAsset("Intro", "Movie", MovieExtensions), "Intro");
}

TEST_F(AssetLookupTest, NamesFromGameDataMatchCaseAndBackslashes) {
  std::string P = Env.WriteGameFile("Picture/sub/Sign.png", "p");
  std::string Found = FindAsset("SUB\\sign", "picture", ImageExtensions);
  // The returned path may keep the spelling of the request, so it is compared with the real file
  // only after Resolve.
  EXPECT_TRUE(Platform::Current().files->FileExists(Found)) << Found;
  EXPECT_EQ(Platform::Current().files->Resolve(Found).value_or(""), P);
}

TEST_F(AssetLookupTest, NamesThatClimbOutAreNotFound) {
  UsePackage();
  Env.WriteGameFile("Secret.png", "s");
  Env.WriteGameFile("CharSet/Hero.png", "h");
  // Secret.png does exist one level above CharSet, so a plain join of "../Secret" or
  // "a/../../Secret" would reach it. Refused names give an empty string, unlike an ordinary miss,
  // which returns the name.
  const char *Names[] = {"../Secret", "..\\Secret", "a/../../Secret", "/etc/passwd", "\\Secret", ".."};
  for (const char *N : Names)
    EXPECT_EQ(FindAsset(N, "CharSet", ImageExtensions), "") << N;
  // Dots that are part of a name are fine.
  std::string Dots = Env.WriteGameFile("CharSet/..Hero.png", "h");
  EXPECT_EQ(FindAsset("..Hero", "CharSet", ImageExtensions), Dots);
}

TEST_F(AssetLookupTest, NoPackageFolderMeansNoPackageSearch) {
  // A file of that name relative to the current folder must never be found.
  std::string Cwd = std::filesystem::current_path().string();
  std::filesystem::create_directories(Env.Root() + "/cwd/CharSet");
  Env.WriteFile(Env.Root() + "/cwd/CharSet/Hero.png", "c");
  // With an empty package folder, a joined path would shrink to the relative "CharSet/Hero.png",
  // which exists from here.
  std::filesystem::current_path(Env.Root() + "/cwd");
  std::string R = FindAsset("Hero", "CharSet", ImageExtensions);
  // The current folder belongs to the whole process, so it is restored before the checks and later
  // tests do not inherit it.
  std::filesystem::current_path(Cwd);
  EXPECT_EQ(R, "Hero");
  EXPECT_EQ(GetPackageFolder(), "");
  EXPECT_FALSE(Platform::Current().settings->Get(PackagePathKey).has_value()); // nothing written
}

TEST_F(AssetLookupTest, PackageFolderFromTheSettingOrAQpkFolderBesideTheProgram) {
  std::filesystem::create_directories(Env.GameDir() + "QPK");
  EXPECT_EQ(GetPackageFolder(), Env.GameDir() + "QPK/");
  // Finding the QPK folder also writes it to the settings, without the trailing slash that
  // GetPackageFolder adds.
  EXPECT_EQ(Platform::Current().settings->Get(PackagePathKey).value_or(""), Env.GameDir() + "QPK");
  StorePackageFolder("/opt/fbw/package");
  EXPECT_EQ(GetPackageFolder(), "/opt/fbw/package/");
  StorePackageFolder("/opt/fbw/package/");
  EXPECT_EQ(GetPackageFolder(), "/opt/fbw/package/");
  StorePackageFolder("");
  EXPECT_EQ(GetPackageFolder(), Env.GameDir() + "QPK/"); // empty counts as missing
}

TEST_F(HeadlessPlatformTest, FullPackageFlagForms) {
  struct {
    const char *Ini;
    bool Full;
  } Cases[] = {
      {"[FBW_RT]\nFullPackageFlag=1\n", true},
      {"[FBW_RT]\nFullPackageFlag=0\n", false},
      {"[FBW_RT]\r\nFullPackageFlag=1\r\n", true},
      {"[fbw_rt]\nfullpackageflag = 2\n", true},
      {"[FBW_RT]\nFullPackageFlag=0x10\n", true},
      {"[FBW_RT]\nFullPackageFlag=0x0\n", false},
      {"[FBW_RT]\nFullPackageFlag=-1\n", true},
      {"[FBW_RT]\nFullPackageFlag=\"1\"\n", true},
      {"[FBW_RT]\nFullPackageFlag=yes\n", false},
      {"[FBW_RT]\nFullPackageFlag=1x\n", false},
      {"[FBW_RT]\nFullPackageFlag=\n", false},
      {"[FBW_RT]\nFullPackageFlag=99999999999\n", false},
      {"[Other]\nFullPackageFlag=1\n", false},
      {"FullPackageFlag=1\n", false},
      {"[FBW_RT]\nFullPackageFlag=1\nFullPackageFlag=0\n", true},
      {"[FBW_RT]\n;FullPackageFlag=1\n", false},
      {"", false},
  };
  // Any nonzero whole number sets the flag, including -1 and 0x10; text that does not parse or
  // exceeds 32 bits counts as off. The key must stand in its section, and the first of two
  // duplicates wins. The file is rewritten for each case, so the flag has to be read afresh on
  // every call.
  for (const auto &C : Cases) {
    Env.WriteGameFile("FBW_RT.ini", C.Ini);
    EXPECT_EQ(IsFullPackage(), C.Full) << C.Ini;
  }
  std::filesystem::remove(Env.GameDir() + "FBW_RT.ini");
  EXPECT_FALSE(IsFullPackage());
}

TEST(IniIntegerTest, WholeNumbersOnly) {
  EXPECT_EQ(ParseIniInteger("2147483647"), 2147483647);
  EXPECT_EQ(ParseIniInteger("-2147483648"), INT32_MIN);
  EXPECT_FALSE(ParseIniInteger("2147483648").has_value());
  // Hex digits fill the 32 bits as a pattern, so eight Fs give -1, while decimal input stops at
  // the signed limits. Nine digits, as in 0x1FFFFFFFF, no longer fit.
  EXPECT_EQ(ParseIniInteger("0xFFFFFFFF"), -1);
  EXPECT_EQ(ParseIniInteger("$1F"), 31);
  EXPECT_FALSE(ParseIniInteger("0x").has_value());
  EXPECT_FALSE(ParseIniInteger("-").has_value());
  EXPECT_FALSE(ParseIniInteger("0x1FFFFFFFF").has_value());
}

TEST_F(HeadlessPlatformTest, IsRiffFileReadsOnlyTheSignature) {
  struct {
    std::string Bytes;
    bool Riff;
  } Cases[] = {{"RIFF....WAVE", true}, {"RIFF", true}, {"RIF", false}, {"MThd", false}, {"", false}};
  // The .wav extension is the same in every case, so only the first four bytes can make the
  // difference; three are too few.
  for (const auto &C : Cases) {
    std::string P = Env.WriteGameFile("Music/a.wav", C.Bytes);
    EXPECT_EQ(IsRiffFile(P), C.Riff) << C.Bytes;
  }
  EXPECT_FALSE(IsRiffFile(Env.GameDir() + "Music/missing.wav"));
}

TEST_F(HeadlessPlatformTest, FolderHelpers) {
  EXPECT_EQ(ExeFolder(), Env.GameDir());
  EXPECT_EQ(AddBackslash("/games/x"), "/games/x/");
  EXPECT_EQ(AddBackslash("/games/x/"), "/games/x/");
  // A trailing backslash already counts as a separator and is not converted.
  EXPECT_EQ(AddBackslash("C:\\Games\\"), "C:\\Games\\");
  EXPECT_EQ(AddBackslash(""), "/");
  // "ソ" (83 5C) ends in a trail byte 0x5C, which is no separator.
  EXPECT_EQ(AddBackslash("/g/\x83\x5C"), "/g/\x83\x5C/");
  // Here a real backslash follows the two-byte character, so nothing is added.
  EXPECT_EQ(AddBackslash("/g/\x83\x5C\\"), "/g/\x83\x5C\\");
  EXPECT_EQ(DocumentsFolder(), Env.HomeDir() + "/Documents/");
  std::filesystem::remove_all(Env.HomeDir() + "/Documents");
  // Desktop is the fallback once Documents is gone, and the folder is looked for again on each
  // call.
  EXPECT_EQ(DocumentsFolder(), Env.HomeDir() + "/Desktop/");
  // The program's folder always ends with a separator, also at the root.
  struct {
    const char *Program, *Folder;
  } Cases[] = {{"/FBW_RT", "/"}, {"/games/a/FBW_RT", "/games/a/"}, {"/games/a.b/Play.bin", "/games/a.b/"}};
  for (const auto &C : Cases) {
    Env.Services().programPath = C.Program;
    EXPECT_EQ(ExeFolder(), C.Folder) << C.Program;
  }
}

// Both limits are compared with the original value, and the minimum has the last word. This
// matters only when the limits are crossed: 5 with 9..3 is above 3 but also below 9, giving 9; 9
// with 5..3 is above 3 and not below 5, giving 3.
TEST(HelpersTest, ClampTestsTheMinimumLast) {
  struct {
    int32_t V, Lo, Hi, Want;
  } Cases[] = {{5, 0, 3, 3}, {-2, 0, 3, 0}, {5, 9, 3, 9}, {9, 5, 3, 3}, {2, 0, 3, 2}, {INT32_MIN, 0, 3, 0}};
  for (const auto &C : Cases)
    EXPECT_EQ(Clamp(C.V, C.Lo, C.Hi), C.Want) << C.V << " " << C.Lo << " " << C.Hi;
  // Covers every byte value, so bytes from 128 up must be refused too.
  for (int B = 0; B < 256; ++B)
    EXPECT_EQ(IsAsciiLetter(static_cast<uint8_t>(B)), (B >= 65 && B <= 90) || (B >= 97 && B <= 122)) << B;
}

} // namespace
} // namespace fbw
