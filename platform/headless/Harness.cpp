// fbw-headless's options (see the usage text below) and the run around the
// program's entry.
#include "platform/headless/Harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/FreeTypeGlyphRaster.h"
#include "platform/GlyphRaster.h"
#include "platform/PosixServices.h"
#include "platform/headless/HeadlessPlatform.h"

namespace fbw {

namespace {

const char *Usage = "usage: fbw-headless --game DIR [--frames N] [--seed S] [--input FILE]\n"
                    "                    [--capture FRAME:FILE.png]... [--digest] [--audio-out FILE.wav]\n"
                    "                    [--midi-log FILE] [--save-state FRAME:FILE]... [--home DIR]\n"
                    "                    [-- WORD1 WORD2 ...]\n";

// Returns the exit status for a run that could not start, so a caller can report and leave in one
// statement.
int Fail(const std::string &Why) {
  std::fprintf(stderr, "fbw-headless: %s\n%s", Why.c_str(), Usage);
  return 2;
}

// Only decimal digits pass, because strtoull by itself would also take leading blanks and a sign.
// Out keeps its old value on failure.
bool ParseNumber(const std::string &S, uint64_t Max, uint64_t &Out) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits; a larger number of that length
  // is caught through errno below.
  if (S.empty() || S.size() > 20)
    return false;
  for (char C : S)
    if (C < '0' || C > '9')
      return false;
  // strtoull sets errno on overflow but never clears it, so a value left by an earlier call would
  // refuse a good number.
  errno = 0;
  unsigned long long V = std::strtoull(S.c_str(), nullptr, 10);
  if (errno != 0 || V > Max)
    return false;
  Out = V;
  return true;
}

struct Options {
  std::string Game, Input, Home, AudioOut, MidiLog;
  uint64_t Frames = 0;
  // Tells "--frames 0" from no --frames at all, since Frames is 0 in both cases.
  bool FramesGiven = false;
  uint32_t Seed = 1;
  bool Digest = false;
  // A multimap, so that several files can be asked for at the same frame.
  std::multimap<uint64_t, std::string> Captures;
  std::multimap<uint64_t, std::string> SaveStates;
  std::vector<std::string> Words;
};

} // namespace

int RunHeadless(int Argc, char **Argv, const std::function<int()> &Entry, const SaveStateWriter &SaveState) {
  Options O;
  for (int I = 1; I < Argc; ++I) {
    std::string A = Argv[I];
    auto Value = [&](std::string &Out) {
      if (I + 1 >= Argc)
        return false;
      Out = Argv[++I];
      return true;
    };
    std::string V;
    uint64_t N = 0;
    if (A == "--") {
      // Uses up the rest of the arguments, so words that look like options reach the program
      // untouched and the outer loop ends as well.
      for (++I; I < Argc; ++I)
        O.Words.push_back(Argv[I]);
    } else if (A == "--game") {
      if (!Value(O.Game))
        return Fail("--game needs a folder");
    } else if (A == "--frames") {
      if (!Value(V) || !ParseNumber(V, UINT64_MAX / 2, N))
        return Fail("--frames needs a number");
      O.Frames = N;
      O.FramesGiven = true;
    } else if (A == "--seed") {
      if (!Value(V) || !ParseNumber(V, UINT32_MAX, N))
        return Fail("--seed needs a number below 2^32");
      O.Seed = static_cast<uint32_t>(N);
    } else if (A == "--input") {
      if (!Value(O.Input))
        return Fail("--input needs a file");
    } else if (A == "--capture") {
      // The first colon splits the value, so the file name may hold more of them: "12:out/a.png"
      // gives frame 12 and "out/a.png", while "12:" is refused for its empty name. Colon is set
      // inside the condition, before the parts that use it.
      size_t Colon;
      if (!Value(V) || (Colon = V.find(':')) == std::string::npos ||
          !ParseNumber(V.substr(0, Colon), UINT64_MAX / 2, N) || Colon + 1 >= V.size())
        return Fail("--capture needs FRAME:FILE.png");
      O.Captures.emplace(N, V.substr(Colon + 1));
    } else if (A == "--save-state") {
      size_t Colon;
      if (!Value(V) || (Colon = V.find(':')) == std::string::npos ||
          !ParseNumber(V.substr(0, Colon), UINT64_MAX / 2, N) || Colon + 1 >= V.size())
        return Fail("--save-state needs FRAME:FILE");
      // Refusing an empty writer here lets the frame callback call SaveState without testing it.
      if (!SaveState)
        return Fail("--save-state is not available in this program");
      O.SaveStates.emplace(N, V.substr(Colon + 1));
    } else if (A == "--digest") {
      O.Digest = true;
    } else if (A == "--audio-out") {
      if (!Value(O.AudioOut))
        return Fail("--audio-out needs a file");
    } else if (A == "--midi-log") {
      if (!Value(O.MidiLog))
        return Fail("--midi-log needs a file");
    } else if (A == "--home") {
      if (!Value(O.Home))
        return Fail("--home needs a folder");
    } else if (A == "--help" || A == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    } else {
      return Fail("unknown option " + A);
    }
  }
  if (O.Game.empty())
    return Fail("--game is required");
  std::error_code Ec;
  std::string Game = AbsolutePath(O.Game);
  if (!std::filesystem::is_directory(Game, Ec))
    return Fail("no game folder " + O.Game);

  std::vector<ScriptEvent> Script;
  // The script is read and parsed before any folder is made, so a bad one leaves nothing behind.
  if (!O.Input.empty()) {
    std::ifstream In(O.Input, std::ios::binary);
    if (!In)
      return Fail("cannot read " + O.Input);
    std::ostringstream S;
    S << In.rdbuf();
    std::string Why;
    if (!ParseInputScript(S.str(), Script, Why))
      return Fail(Why);
  }

  // Without --home, a fresh home that is removed again afterwards.
  struct TempFolder {
    std::string Path;
    // Path is set only for a home made by this run, so a folder given with --home is never
    // removed. TempHome is declared before Run and therefore destroyed after it, and the early
    // returns clean up too.
    ~TempFolder() {
      std::error_code E;
      if (!Path.empty())
        std::filesystem::remove_all(Path, E);
    }
  } TempHome;
  std::string Home = O.Home;
  if (Home.empty()) {
    std::string Templ = (std::filesystem::temp_directory_path(Ec) / "fbw-home-XXXXXX").string();
    // mkdtemp replaces the X's in place, so Templ holds the real folder name afterwards.
    if (!::mkdtemp(Templ.data()))
      return Fail("cannot make a temporary home");
    TempHome.Path = Home = Templ;
    std::filesystem::create_directories(Home + "/Documents", Ec);
    std::filesystem::create_directories(Home + "/Desktop", Ec);
  } else if (!std::filesystem::is_directory(Home, Ec)) {
    // A home that does not exist yet is made, as a first run makes one.
    std::filesystem::create_directories(Home, Ec);
    // The folder itself is checked again instead of Ec, so a plain file at that path also ends in
    // the error.
    if (!std::filesystem::is_directory(Home, Ec))
      return Fail("cannot make the home folder " + Home);
  }

  // After 0 frames: the close request comes before the first frame.
  if (O.FramesGiven && O.Frames == 0)
    Script.insert(Script.begin(), ScriptEvent{0, ScriptCloseKey, true});

  HeadlessConfig Config;
  Config.Home = Home;
  // For the root folder the prefix is dropped, giving "/FBW_RT" and not "//FBW_RT"; "/games/a"
  // gives "/games/a/FBW_RT".
  Config.ProgramPath = (Game == "/" ? std::string() : Game) + "/FBW_RT";
  Config.Args = O.Words;
  Config.AudioOut = O.AudioOut;
  Config.MidiLog = O.MidiLog;
  HeadlessRun Run = CreateHeadlessPlatform(Config);
  // When neither output can be written, the message names the audio file.
  if (!Run.Audio->Good() || !Run.Midi->Good())
    return Fail("cannot write " + (Run.Audio->Good() ? O.MidiLog : O.AudioOut));
  Run.Services->randomSeed = O.Seed;
  Run.Services->glyphs = CreateFreeTypeGlyphRaster();
  HeadlessHost &H = *Run.Host;
  H.FrameLimit = O.Frames;
  H.SetScript(std::move(Script));
  bool CaptureFailed = false;
  // Stands in until the host has a picture, so digests and captures work from the start. Its size
  // must match the 320 by 240 used as fallback in the callback.
  std::vector<uint16_t> Black(320 * 240, 0);
  // The callback holds references to locals of this function, so it may be called only while
  // RunHeadless is running.
  H.OnFrame = [&](uint64_t Frame) {
    const uint16_t *Pix = H.LastPicture.empty() ? Black.data() : H.LastPicture.data();
    int W = H.LastPicture.empty() ? 320 : H.PictureWidth, Ht = H.LastPicture.empty() ? 240 : H.PictureHeight;
    if (O.Digest) {
      std::printf("frame %llu crc32 %08X\n", static_cast<unsigned long long>(Frame),
                  PictureCrc32(Pix, W, Ht, W));
    }
    // A file that cannot be written is only noted, so the run goes on and the other files are
    // still made; the exit status tells of it at the end.
    auto Range = O.Captures.equal_range(Frame);
    for (auto It = Range.first; It != Range.second; ++It)
      if (!WritePicturePng(It->second, Pix, W, Ht, W)) {
        std::fprintf(stderr, "fbw-headless: cannot write %s\n", It->second.c_str());
        CaptureFailed = true;
      }
    auto States = O.SaveStates.equal_range(Frame);
    for (auto It = States.first; It != States.second; ++It)
      if (!SaveState(It->second)) {
        std::fprintf(stderr, "fbw-headless: cannot write the state to %s\n", It->second.c_str());
        CaptureFailed = true;
      }
  };

  // Seed, glyphs, script and frame callback are all set by now, since Entry takes no arguments and
  // starts the program at once.
  Platform::Install(Run.Services.get());
  int Status = 2;
  // An exception becomes status 2 here, so the teardown and the reports of missed frames below
  // still happen.
  try {
    Status = Entry();
  } catch (...) {
    std::fprintf(stderr, "fbw-headless: a failure escaped the program\n");
    Status = 2;
  }
  // Pushes out the digest lines before the messages below go to stderr, which keeps their order
  // when both streams share one target.
  std::fflush(stdout);
  // Copied before the services are released, so the checks below need not touch the host.
  uint64_t FramesRun = H.Frames;
  // Uninstalled first, so the installed pointer never refers to destroyed services.
  Platform::Install(nullptr);
  Run.Services.reset();

  // A run that ends early would otherwise miss its captures silently: after 100 frames, one asked
  // for at 120 is reported, one at 100 is not.
  for (const auto &[Frame, File] : O.Captures)
    if (Frame > FramesRun) {
      std::fprintf(stderr, "fbw-headless: frame %llu for %s was never reached\n",
                   static_cast<unsigned long long>(Frame), File.c_str());
      CaptureFailed = true;
    }
  for (const auto &[Frame, File] : O.SaveStates)
    if (Frame > FramesRun) {
      std::fprintf(stderr, "fbw-headless: frame %llu for %s was never reached\n",
                   static_cast<unsigned long long>(Frame), File.c_str());
      CaptureFailed = true;
    }
  // A missing or failed file turns even a status of 0 from the program into 2.
  if (CaptureFailed && Status != 2)
    return 2;
  return Status;
}

} // namespace fbw
