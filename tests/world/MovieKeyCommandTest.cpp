// The movie and key-input commands: key codes as a table over the accept
// flags and the sampler's masks, the flags each parameter layout sets, the
// wait for a key with its time, and a movie made in the test played in its
// rectangle by the command, with the music around it.
#include <gtest/gtest.h>

#include "media/AudioSonarel.h"
#include "media/MultiInput.h"
#include "media/NimbraDraw.h"
#include "media/Sonarel.h"
#include "platform/MovieWriter.h"
#include "shell/GameMain.h"
#include "tests/world/ScripterFixture.h"

namespace fbw::test {
namespace {

// cWaitKey serves two purposes in these tests: with a time alone it holds a list open, and with
// {0, 1} it waits for a key.
constexpr int32_t cKeyInput = 11610, cPlayMovie = 11560, cWaitKey = 11410;

// Turns a button index into its mask bit, the form in which Buttons and Pressed hold keys. The
// index must stay below 32.
constexpr uint32_t Bit(int32_t B) {
  return 1u << B;
}

// Puts a real input sampler behind GameInput. Tests feed it in two ways: by writing its masks
// directly, which checks the code table alone, or by pressing keys in the environment and calling
// Frame, which takes them through sampling and latching to the interpreter.
class MovieKeyCommands : public ScripterTest {
protected:
  void SetUp() override {
    ScripterTest::SetUp();
    Input = std::make_unique<TMultiInput>();
    GameInput = Input.get();
  }
  void TearDown() override {
    GameInput = nullptr;
    Input.reset();
    GameDisplay = nullptr;
    ScripterTest::TearDown();
  }
  // One game frame: samples for 1000/60 ms, the latch, the interpreter.
  void Frame() {
    // The order matters: time has to pass before Update has samples to latch, and Update has to
    // latch before the interpreter looks at the keys. 17 ms is 1000/60 rounded up.
    Env.Clock().SleepMs(17);
    Input->Update();
    Step();
  }
  // The layout table fills this struct by position, so {true, true, true} means directions,
  // decision and cancel. Moving a member would silently change what those rows expect.
  struct Flags {
    bool Directions = false, Decision = false, Cancel = false, Digits = false, Operators = false,
         Shift = false, Down = false, Left = false, Right = false, Up = false;
  };
  // Writes all ten flags, so a row never inherits one from the row before it.
  void Accept(const Flags &F) {
    TVekgScripter &S = *VekgScripter;
    S.KeyAcceptDirections = F.Directions;
    S.KeyAcceptDecision = F.Decision;
    S.KeyAcceptCancel = F.Cancel;
    S.KeyAcceptDigits = F.Digits;
    S.KeyAcceptOperators = F.Operators;
    S.KeyAcceptShift = F.Shift;
    S.KeyAcceptDown = F.Down;
    S.KeyAcceptLeft = F.Left;
    S.KeyAcceptRight = F.Right;
    S.KeyAcceptUp = F.Up;
  }
  std::unique_ptr<TMultiInput> Input;
};

// Directions give 1 to 4 (down, left, right, up), decision 5, cancel 6, Shift 7 and digits 10 plus
// their value. Within a group the higher code wins: digits 3 and 7 together give 17. Between
// groups it need not: Shift (7) beats digit 5 (15), and a single left (2) beats decision (5).
TEST_F(MovieKeyCommands, KeyCodesUnderTheAcceptFlags) {
  const uint32_t Down = Bit(ibDown), Left = Bit(ibLeft), Right = Bit(ibRight), Up = Bit(ibUp),
                 Decide = Bit(ibDecision), Cancel = Bit(ibCancel), Shift = Bit(ibShift);
  auto Digit = [](int32_t D) { return Bit(ibDigit0 + D); };
  Flags Dirs;
  Dirs.Directions = true;
  Flags DirsDecide = Dirs;
  DirsDecide.Decision = true;
  Flags Buttons;
  Buttons.Decision = Buttons.Cancel = true;
  Flags Numbers;
  Numbers.Digits = Numbers.Operators = true;
  Flags ShiftDigits = Numbers;
  ShiftDigits.Shift = true;
  Flags Singles;
  Singles.Decision = Singles.Down = Singles.Up = Singles.Left = true;
  struct Case {
    const char *Name;
    Flags Accept;
    // True reads newly pressed keys from the mask. False reads held keys, where the direction
    // comes from Direction, so left and up held with idLeft give 2 and not 4.
    bool PressedOnly;
    uint32_t Mask;
    TInputDirection Direction;
    int32_t Code;
  } Cases[] = {
      {"pressed up and right", Dirs, true, Up | Right, idNone, 4},
      {"pressed right and left", Dirs, true, Right | Left, idNone, 3},
      {"pressed left and down", Dirs, true, Left | Down, idNone, 2},
      {"pressed down", Dirs, true, Down, idNone, 1},
      {"nothing pressed", Dirs, true, 0, idNone, 0},
      {"held keys go by the direction", Dirs, false, Left | Up, idLeft, 2},
      {"held right and decision", DirsDecide, false, Right | Decide, idRight, 5},
      {"decision not accepted", Dirs, true, Decide, idNone, 0},
      {"cancel wins over decision", Buttons, true, Decide | Cancel, idNone, 6},
      {"digits 3 and 7", Numbers, true, Digit(3) | Digit(7), idNone, 17},
      {"digit 0", Numbers, true, Digit(0), idNone, 10},
      {"plus and decimal point", Numbers, true, Bit(ibPlus) | Bit(ibDecimal), idNone, 24},
      {"minus", Numbers, true, Bit(ibMinus), idNone, 21},
      {"divide", Numbers, true, Bit(ibDivide), idNone, 23},
      {"Shift over a digit", ShiftDigits, true, Shift | Digit(5), idNone, 7},
      {"Shift not accepted", Numbers, true, Shift, idNone, 0},
      {"single up over down", Singles, true, Down | Up, idNone, 4},
      {"single left over decision", Singles, true, Left | Decide, idNone, 2},
      {"right not accepted alone", Singles, true, Right, idNone, 0},
      {"nothing accepted", Flags{}, true, 0x1FFFFFFu, idUp, 0},
  };
  for (const Case &C : Cases) {
    Accept(C.Accept);
    // The mask goes into one field and the other is zeroed, so a lookup in the wrong field would
    // find no key.
    Input->Buttons = C.PressedOnly ? 0u : C.Mask;
    Input->Pressed = C.PressedOnly ? C.Mask : 0u;
    Input->Direction = C.Direction;
    EXPECT_EQ(VekgScripter->KeyCode(C.PressedOnly), C.Code) << C.Name;
  }
}

// The number of parameters selects the layout. The first is the variable and the second the wait
// flag throughout. With nine, the last two are the time variable and the timed flag. With ten,
// positions 5 to 9 are Shift, down, left, right and up; with fourteen those five move to positions
// 9 to 13. In these two layouts a 1 at position 2 does not accept directions, but four single
// directions together count as the group.
TEST_F(MovieKeyCommands, EachParameterLayoutSetsItsFlags) {
  struct Case {
    const char *Name;
    // Only the low byte of a flag counts: 256 and 512 have a zero low byte and read as off, while
    // 257 reads as on.
    std::vector<int32_t> Params;
    Flags Want;
    int32_t TimeVariable;
    bool Timed;
  } Cases[] = {
      {"five: directions, decision, cancel", {7, 0, 1, 1, 1}, {true, true, true}, 0, false},
      {"flags from the low byte", {7, 0, 256, 257, 512}, {false, true, false}, 0, false},
      {"nine: digits, operators, timed",
       {7, 0, 1, 0, 0, 1, 1, 8, 1},
       {true, false, false, true, true},
       8,
       true},
      {"ten: Shift and single directions",
       {7, 0, 1, 0, 0, 1, 1, 0, 1, 0},
       {false, false, false, false, false, true, true, false, true, false},
       0,
       false},
      {"fourteen: everything",
       {7, 0, 1, 1, 0, 1, 0, 9, 0, 1, 0, 1, 0, 1},
       {false, true, false, true, false, true, false, true, false, true},
       9,
       false},
      {"four single directions are the group",
       {7, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
       {true, false, false, false, false, true},
       0,
       false},
  };
  for (const Case &C : Cases) {
    // The previous row's list is still held in its long wait and has to be dropped first.
    VekgScripter->Clear();
    // A long wait after the command keeps the frame (its end clears the timing).
    Run(TScriptWriter()(cKeyInput, C.Params)(cWaitKey, {100}).End());
    const TVekgScripter &S = *VekgScripter;
    EXPECT_EQ(S.KeyVariable, 7) << C.Name;
    EXPECT_EQ(S.KeyAcceptDirections, C.Want.Directions) << C.Name;
    EXPECT_EQ(S.KeyAcceptDecision, C.Want.Decision) << C.Name;
    EXPECT_EQ(S.KeyAcceptCancel, C.Want.Cancel) << C.Name;
    EXPECT_EQ(S.KeyAcceptDigits, C.Want.Digits) << C.Name;
    EXPECT_EQ(S.KeyAcceptOperators, C.Want.Operators) << C.Name;
    EXPECT_EQ(S.KeyAcceptShift, C.Want.Shift) << C.Name;
    EXPECT_EQ(S.KeyAcceptDown, C.Want.Down) << C.Name;
    EXPECT_EQ(S.KeyAcceptLeft, C.Want.Left) << C.Name;
    EXPECT_EQ(S.KeyAcceptRight, C.Want.Right) << C.Name;
    EXPECT_EQ(S.KeyAcceptUp, C.Want.Up) << C.Name;
    EXPECT_EQ(S.KeyTimeVariable, C.TimeVariable) << C.Name;
    EXPECT_EQ(S.KeyTimed, C.Timed) << C.Name;
    // The second parameter is 0 in every row, so the command must not leave the interpreter
    // waiting.
    EXPECT_FALSE(S.WaitingForKeyInput) << C.Name;
  }
}

// Right and Return are both held and both accepted, and decision outranks a direction, which gives
// 5. The variable command behind the key input sets variable 4 to 1, a marker that the list went
// on.
TEST_F(MovieKeyCommands, WithoutWaitingTheHeldKeysAreStoredAtOnce) {
  Env.Keys().Press(VK::Right);
  Env.Keys().Press(VK::Return);
  Env.Clock().SleepMs(17);
  Input->Update();
  Run(TScriptWriter()(cKeyInput, {3, 0, 1, 1, 0})(cVariables, {0, 4, 0, 0, 0, 1}).End());
  EXPECT_EQ(Var(3), 5);
  EXPECT_EQ(Var(4), 1); // the list went on in the same frame
  // Ten parameters: Shift and single directions, never a digit.
  Env.Keys().Release(VK::Return);
  // Right is still held from before. The digit key is down as well, but this layout has no digit
  // flag, so the answer is right, 3.
  Env.Keys().Press('4');
  Env.Clock().SleepMs(17);
  Input->Update();
  Run(TScriptWriter()(cKeyInput, {3, 0, 0, 0, 0, 0, 0, 0, 1, 0}).End());
  EXPECT_EQ(Var(3), 3);
}

// A waiting key input answers to new presses only, so the Return already held has to be released
// and pressed again. Variable 4 stays 0 for as long as the list is held up.
TEST_F(MovieKeyCommands, ATimedWaitStoresTheKeyAndTheTimeInTenthsOfASecond) {
  Env.Keys().Press(VK::Return); // held before the command: it does not answer
  Frame();
  Run(TScriptWriter()(cKeyInput, {3, 1, 0, 1, 0, 0, 0, 8, 1})(cVariables, {0, 4, 0, 0, 0, 1}).End());
  EXPECT_TRUE(VekgScripter->WaitingForKeyInput);
  Env.Keys().Release(VK::Return);
  // At 60 frames a second this is just over three seconds, enough for 30 full tenths and short of
  // 31.
  for (int F = 0; F < 182; ++F)
    Frame();
  EXPECT_EQ(Var(3), 0);
  EXPECT_EQ(Var(4), 0);
  Env.Keys().Press(VK::Return);
  Frame();
  Frame();
  EXPECT_EQ(Var(3), 5);
  EXPECT_EQ(Var(8), 30); // three seconds
  EXPECT_EQ(Var(4), 1);
  EXPECT_FALSE(VekgScripter->WaitingForKeyInput);
}

// The key wait has no key list of its own; it goes by the accept flags the earlier key input left
// in the interpreter. Here only digits are on, so Escape leaves variable 4 at 0 and the 6 key lets
// the list go on.
TEST_F(MovieKeyCommands, TheKeyWaitEndsOnAKeyTheLastKeyInputAccepted) {
  // A key input that accepts digits only, then a wait for a key.
  Run(TScriptWriter()(cKeyInput, {3, 0, 0, 0, 0, 1, 0, 0, 0})(cWaitKey, {0, 1})(cVariables,
                                                                                {0, 4, 0, 0, 0, 1})
          .End());
  // Idle frames first, to show that the wait holds while no key is down.
  for (int F = 0; F < 5; ++F)
    Frame();
  Env.Keys().Press(VK::Escape); // not accepted
  Frame();
  Env.Keys().Release(VK::Escape);
  Frame();
  EXPECT_EQ(Var(4), 0);
  Env.Keys().Press('6');
  Frame();
  Frame();
  EXPECT_EQ(Var(4), 1);
}

// The command with a movie the test writes: five solid colours, 200 ms each.
class MovieCommand : public MovieKeyCommands {
protected:
  void SetUp() override {
    MovieKeyCommands::SetUp();
    Display = std::make_unique<TNimbraDraw>();
    // At 60 display frames a second, each 200 ms movie frame stays up for about 12 of them, the
    // count the rectangle test expects.
    Display->SetFrameRate(60);
    Display->SetScreenMode(smWindow);
    Display->Start();
    GameDisplay = Display.get();
    MovieFormat Format;
    Format.Width = 16;
    Format.Height = 16;
    Format.FramesPerSecond = 5;
    Format.FrameCount = 5;
    std::string Error;
    ASSERT_TRUE(WriteMovie(
        Env.WriteGameFile("Movie/Intro.avi", ""), Format,
        [](int Frame, uint8_t *Rgb, int Pitch) {
          // Only the first byte of each three-byte pixel is written, and only the third of the
          // five frames gets 255. Red on the screen therefore marks exactly one movie frame.
          for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 16; ++X)
              Rgb[Y * Pitch + X * 3] = static_cast<uint8_t>(Frame == 2 ? 255 : 0);
        },
        Error))
        << Error;
    // The movie plays to its end inside a single Run, so a test can look at it only from this
    // callback. It keeps each picture and remembers whether the music was stopped at any frame.
    Env.Host().OnFrame = [this](uint64_t) {
      Shown.push_back(Env.Host().LastPicture);
      StoppedDuring = StoppedDuring || VekgSystem->MusicStopped;
    };
  }
  void TearDown() override {
    // The callback uses this fixture and VekgSystem, so it is unhooked before either goes away.
    Env.Host().OnFrame = nullptr;
    GameDisplay = nullptr;
    Display.reset();
    AudioClose();
    MovieKeyCommands::TearDown();
  }
  // Frames whose pixel X, Y is the movie's red.
  int RedFrames(int X, int Y) const {
    int N = 0;
    // Pictures of another size than 320 x 240 are passed over before indexing. 0xF800 is full red
    // with no green or blue in 16-bit 5-6-5 colour.
    for (const auto &P : Shown)
      N += P.size() == 320 * 240 && P[static_cast<size_t>(Y * 320 + X)] == 0xF800;
    return N;
  }
  std::unique_ptr<TNimbraDraw> Display;
  std::vector<std::vector<uint16_t>> Shown;
  bool StoppedDuring = false;
};

// A first parameter of 0 takes the position as numbers, 1 takes it from variables 5 and 6. The
// size is given as numbers in both rows.
TEST_F(MovieCommand, PlaysInTheRectangleGivenByNumbersOrVariables) {
  VekgSystem->SetVariable(5, 100);
  VekgSystem->SetVariable(6, 50);
  struct {
    std::vector<int32_t> Params;
    // Position plus size less 1: 40 + 64 - 1 = 103 and 30 + 48 - 1 = 77; with the variables, 100 +
    // 32 - 1 = 131 and 50 + 32 - 1 = 81. One pixel further right or down must never turn red.
    int X, Y; // a pixel just inside the far corner
  } Cases[] = {{{0, 40, 30, 64, 48}, 103, 77}, {{1, 5, 6, 32, 32}, 131, 81}};
  for (const auto &C : Cases) {
    Shown.clear();
    Run(TScriptWriter()(cPlayMovie, C.Params, 0, "Intro")(cVariables, {0, 4, 0, 0, 0, 1}).End());
    EXPECT_NEAR(RedFrames(C.X, C.Y), 12, 1) << C.X;
    EXPECT_EQ(RedFrames(C.X + 1, C.Y), 0) << C.X;
    EXPECT_EQ(RedFrames(C.X, C.Y + 1), 0) << C.X;
    EXPECT_EQ(Var(4), 1); // the list goes on after the movie
    EXPECT_FALSE(Display->MoviePlaying());
    // Resets the marker, or the next row would pass its check without running that far.
    VekgSystem->SetVariable(4, 0);
  }
}

// Wave music has to make way for the movie's playback, while the MIDI file plays on. Either way
// the same music must be current afterwards.
TEST_F(MovieCommand, WaveMusicStopsForTheMovieAndPlaysAgainAfterIt) {
  ASSERT_TRUE(AudioOpen());
  ASSERT_TRUE(AudioOpenWave());
  // The length is passed explicitly because the header contains zero bytes, at which a plain C
  // string would end.
  Env.WriteGameFile("Music/Rain.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
  Env.WriteGameFile("Music/Town.mid", "MThd");
  struct {
    const char *Music;
    bool StopsDuring;
  } Cases[] = {{"Rain", true}, {"Town", false}};
  for (const auto &C : Cases) {
    TVekMusic M;
    M.FileName = C.Music;
    // A fade that is clearly not 0, so that the FadeIn of 0 checked after the movie means
    // something.
    M.FadeIn = 3000;
    VekgSystem->PlayMusic(M, true);
    // Cleared after PlayMusic because the callback only ever turns it on.
    StoppedDuring = false;
    Run(TScriptWriter()(cPlayMovie, {0, 0, 0, 320, 240}, 0, "Intro").End());
    EXPECT_EQ(StoppedDuring, C.StopsDuring) << C.Music;
    EXPECT_FALSE(VekgSystem->MusicStopped) << C.Music;
    EXPECT_EQ(VekgSystem->CurrentMusic().FileName, C.Music);
    EXPECT_EQ(VekgSystem->CurrentMusic().FadeIn, 0) << C.Music;
    ASSERT_NE(AudioSonarel, nullptr);
    EXPECT_NE(AudioSonarel->Wave(), nullptr) << "the wave player is open again";
  }
}

// The error leaves the command as an exception and passes through Run. The wave player must be
// open again on this path too, not just after a movie that played.
TEST_F(MovieCommand, AMissingMovieEndsWithTheNotFoundErrorAndTheWavePlayerOpenAgain) {
  ASSERT_TRUE(AudioOpen());
  ASSERT_TRUE(AudioOpenWave());
  try {
    Run(TScriptWriter()(cPlayMovie, {0, 0, 0, 320, 240}, 0, "Missing").End());
    FAIL() << "no error";
  } catch (const EDirectShowError &E) {
    EXPECT_EQ(E.Message(), "DirectShow Error\r(VFW_E_NOT_FOUND)");
  }
  EXPECT_NE(AudioSonarel->Wave(), nullptr);
  EXPECT_FALSE(Display->MoviePlaying());
}

} // namespace
} // namespace fbw::test
