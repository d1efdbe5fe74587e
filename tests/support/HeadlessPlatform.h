// Test fixture: installs a headless platform over a fresh temporary folder
// with a home (settings, documents) and a game folder, so that tests read
// and write files through Platform::Current() and GameFolder as the game
// does. Everything is removed again when the fixture ends.
//
//   TEST_F(HeadlessPlatformTest, ...) { Env.WriteGameFile("FBW_RT.ini", "..."); }
//
// or, outside a fixture class: fbw::test::ScopedHeadlessPlatform Env;
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/headless/HeadlessPlatform.h"

namespace fbw::test {

class ScopedHeadlessPlatform {
public:
  ScopedHeadlessPlatform();
  ~ScopedHeadlessPlatform();
  ScopedHeadlessPlatform(const ScopedHeadlessPlatform &) = delete;
  ScopedHeadlessPlatform &operator=(const ScopedHeadlessPlatform &) = delete;

  Platform &Services() { return *Run.Services; }
  HeadlessClock &Clock() { return *Run.Clock; }
  HeadlessTimers &Timers() { return *Run.Timers; }
  HeadlessHost &Host() { return *Run.Host; }
  HeadlessKeys &Keys() { return *Run.Keys; }

  // Absolute folders; GameDir ends with '/', as GameFolder does.
  const std::string &Root() const { return RootDir; }
  const std::string &GameDir() const { return GameDirPath; }
  const std::string &HomeDir() const { return HomeDirPath; }

  // Writes a file under the game folder (folders made as needed); returns its path.
  std::string WriteGameFile(const std::string &RelativePath, const std::string &Bytes);
  // Writes an empty database and an empty map tree into the game folder:
  // the least game the main form starts on.
  void WriteEmptyGame();
  // Writes a file at an absolute path (folders made as needed).
  static void WriteFile(const std::string &Path, const std::string &Bytes);
  // The whole file, or "" when it cannot be read.
  static std::string ReadFile(const std::string &Path);
  static bool Exists(const std::string &Path);

private:
  std::string RootDir, GameDirPath, HomeDirPath, SavedGameFolder;
  HeadlessRun Run;
};

// Runs Probe in a child process that an alarm ends after Seconds. The
// child's exit status: 0 when Probe answered true, 1 when false or when it
// raised; -1 when the alarm (or another signal) ended it, as a call that
// blocks for ever does.
int ExitOfChildWithin(unsigned Seconds, const std::function<bool()> &Probe);

class HeadlessPlatformTest : public ::testing::Test {
protected:
  ScopedHeadlessPlatform Env;
};

} // namespace fbw::test
