// The settings file and the user folders of the shared POSIX services.
#include <gtest/gtest.h>

#include "platform/Folders.h"
#include "platform/PosixServices.h"
#include "platform/Settings.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

using test::HeadlessPlatformTest;
using test::ScopedHeadlessPlatform;

TEST_F(HeadlessPlatformTest, SettingsRoundTripAnyValueAndSurviveANewReader) {
  Settings &S = *Platform::Current().settings;
  // The fallback "?" used below tells a key that is not set from one set to an empty string.
  EXPECT_FALSE(S.Get("RuntimePackagePath").has_value());
  // Holds what a line-based key=value file could break on: an equals sign, a line feed, a carriage
  // return and a backslash before an n, which must not come back as a line break.
  const std::string Odd = "C:\\Pkg\\a=b\nline2\r\\n";
  S.Set("RuntimePackagePath", Odd);
  S.Set("Other", "");
  EXPECT_EQ(S.Get("RuntimePackagePath").value_or("?"), Odd);
  EXPECT_EQ(S.Get("Other").value_or("?"), "");
  auto Fresh = CreateFileSettings(Env.HomeDir() + "/.config");
  EXPECT_EQ(Fresh->Get("RuntimePackagePath").value_or("?"), Odd);
  EXPECT_TRUE(Env.Exists(Env.HomeDir() + "/.config/Quorvane/FBWKIT.conf"));
  S.Set("RuntimePackagePath", "/pkg");
  // Fresh has already read the old value, so this holds only if a reader notices what another
  // instance wrote later.
  EXPECT_EQ(Fresh->Get("RuntimePackagePath").value_or("?"), "/pkg");
  EXPECT_EQ(Fresh->Get("Other").value_or("?"), "");
}

TEST_F(HeadlessPlatformTest, SettingsIgnoreMalformedLines) {
  Env.WriteFile(Env.HomeDir() + "/.config/Quorvane/FBWKIT.conf", "garbage\n=x\nKey=Value=2\n\n");
  Settings &S = *Platform::Current().settings;
  // The first equals sign ends the key; later ones belong to the value.
  EXPECT_EQ(S.Get("Key").value_or("?"), "Value=2");
  EXPECT_EQ(S.Get("").value_or("?"), "x");
  EXPECT_FALSE(S.Get("garbage").has_value());
}

TEST_F(HeadlessPlatformTest, FoldersFollowUserDirsThenTheUsualNames) {
  Folders &D = *Platform::Current().folders;
  EXPECT_EQ(D.Home(), Env.HomeDir());
  EXPECT_EQ(D.Documents(), Env.HomeDir() + "/Documents");
  EXPECT_EQ(D.Desktop(), Env.HomeDir() + "/Desktop");
  std::filesystem::create_directories(Env.HomeDir() + "/Dokumente");
  // D was obtained and asked before this file existed, so the folders must be looked up on each
  // call.
  Env.WriteFile(Env.HomeDir() + "/.config/user-dirs.dirs",
                "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"/nonexistent/desk\"\n");
  EXPECT_EQ(D.Documents(), Env.HomeDir() + "/Dokumente");
  EXPECT_EQ(D.Desktop(), Env.HomeDir() + "/Desktop"); // the named one is missing
  std::filesystem::remove_all(Env.HomeDir() + "/Dokumente");
  std::filesystem::remove_all(Env.HomeDir() + "/Desktop");
  EXPECT_EQ(D.Documents(), "");
  EXPECT_EQ(D.Desktop(), Env.HomeDir()); // the home stands in for a missing desktop
}

TEST(AbsolutePathTest, NormalisesLexically) {
  // The b and the .. cancel out, the dot and the last slash go; none of these folders need exist.
  EXPECT_EQ(AbsolutePath("/a/b/../c/./d/"), "/a/c/d");
  EXPECT_EQ(AbsolutePath("/.."), "/");
  EXPECT_EQ(AbsolutePath("/"), "/");
  std::string Rel = AbsolutePath("x/y");
  // On an empty string the size minus 4 below would wrap round and substr throw.
  ASSERT_FALSE(Rel.empty());
  EXPECT_EQ(Rel[0], '/');
  EXPECT_EQ(Rel.substr(Rel.size() - 4), "/x/y");
}

} // namespace
} // namespace fbw
