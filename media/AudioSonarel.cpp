// The audio facade. Every operation catches every failure and answers
// false (0 for the position): players' errors never reach the game.
#include "media/AudioSonarel.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "media/MP3Player.h"
#include "media/MidiPlay.h"
#include "media/WavePlayer.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace fbw {

std::unique_ptr<TAudioSonarel> AudioSonarel;

namespace {

// "." components and doubled separators are dropped, so one file has one full name.
// ".." is left in place: the file services refuse such a name, so it never climbs out.
std::string Tidy(const std::filesystem::path& P) {
  // Has to come before the normalising below, which would fold "a/../b" into "b" and lose the
  // "..".
  for (const auto& Part : P)
    if (Part == "..") return P.string();
  return P.lexically_normal().string();
}

} // namespace

// Sound slots are found by comparing whole names, so every route to a slot expands the name here
// first. With /game as the working directory, "Sound/./a.wav" becomes "/game/Sound/a.wav". An
// empty name stays empty instead of turning into the directory.
std::string ExpandFileName(const std::string& FileName) {
  if (FileName.empty()) return FileName;
  if (FileName[0] == '/') return Tidy(FileName);
  std::error_code Ec;
  auto Cwd = std::filesystem::current_path(Ec);
  // Without a working directory the name is handed back as it was given.
  if (Ec) return FileName;
  return Tidy(Cwd / FileName);
}

std::vector<uint8_t> ReadAudioFile(const std::string& FileName) {
  Files* F = nullptr;
  // An exception here leaves F null, and the file is then read directly from the disk.
  try {
    F = Platform::Current().files.get();
  } catch (const std::exception&) {
  }
  if (F) {
    // When the file services exist their answer is final: a file they cannot read leads to the
    // exception below, not to a second try on the disk.
    if (auto Bytes = F->ReadAll(FileName)) return std::move(*Bytes);
  } else {
    std::ifstream In(FileName, std::ios::binary);
    if (In) return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  throw EFOpenError("Cannot open file \"" + FileName + "\".");
}

namespace {

// Runs F; any failure of the system's own kind becomes Fallback.
template <typename R, typename Fn> R Guard(R Fallback, Fn&& F) {
  // What F did before it threw is not undone; only the answer is replaced.
  try {
    return F();
  } catch (const std::exception&) {
    return Fallback;
  }
}

} // namespace

// Only the MP3 player is made here. The MIDI and wave players stay null until OpenMidi and
// OpenWave, and the other methods test each pointer before use.
TAudioSonarel::TAudioSonarel() {
  try {
    Mp3Player = std::make_unique<TMP3Player>();
  } catch (const std::exception&) {
    Mp3Player.reset(); // the facade works without MP3 music
  }
}

TAudioSonarel::~TAudioSonarel() {
  Mp3Player.reset();
  CloseMidi();
  CloseWave();
}

bool TAudioSonarel::OpenMidi() {
  return Guard(false, [&] {
    // A second call keeps the player that is already there, along with what it is playing.
    if (!MidiPlayer) MidiPlayer = std::make_unique<TMidiPlayer>();
    return true;
  });
}

bool TAudioSonarel::OpenWave() {
  return Guard(false, [&] {
    if (!WavePlayer) WavePlayer = std::make_unique<TWavePlayer>();
    // The slot loops in this class run up to SlotCount, so the player has to be given that many
    // slots.
    WavePlayer->SetSlotCount(SlotCount);
    return true;
  });
}

bool TAudioSonarel::CloseMidi() {
  return Guard(false, [&] {
    MidiPlayer.reset();
    return true;
  });
}

// The lock flags belong to the facade and outlast the player. UnlockEmptySlots clears those whose
// slot holds no file.
bool TAudioSonarel::CloseWave() {
  return Guard(false, [&] {
    WavePlayer.reset();
    return true;
  });
}

bool TAudioSonarel::PlayMusic(const std::string& FileName) {
  return Guard(false, [&] {
    // Stopped first, so a music that fails to start still ends the one before.
    StopMusic();
    std::string Path = ExpandFileName(FileName);
    std::vector<uint8_t> Bytes = ReadAudioFile(Path);
    // The tests below compare four bytes and would read past the end of a shorter file.
    if (Bytes.size() < 4) return false;
    // The content decides before the name: a MIDI or wave file called ".mp3" plays as what it is.
    if (std::equal(Bytes.begin(), Bytes.begin() + 4, "MThd") && MidiPlayer) {
      // Reached only with a MIDI player open; without one, the file goes on to the test of its
      // extension.
      MidiPlayer->LoadFromBytes(Bytes, Path);
      MidiPlayer->Play();
      return true;
    }
    if (std::equal(Bytes.begin(), Bytes.begin() + 4, "RIFF") && WavePlayer) {
      WavePlayer->Music().LoadFromBytes(Bytes, Path);
      WavePlayer->Music().Play(100, 100, 50, true);
      return true;
    }
    // The extension is what follows the name's last dot, also for a name that is only ".mp3".
    size_t Dot = Path.find_last_of("./");
    // The search stops at the last dot or slash. In "/v1.mp3/theme" that is the slash, so the name
    // has no extension.
    std::string Ext = Dot != std::string::npos && Path[Dot] == '.' ? Path.substr(Dot) : std::string();
    // Lower case lets ".MP3" match too. The cast is needed because tolower is undefined for
    // negative char values.
    for (auto& C : Ext) C = char(std::tolower(static_cast<unsigned char>(C)));
    if (Ext == ".mp3" && Mp3Player) {
      // Unlike the other two players, this one is given the path and not the bytes already read.
      Mp3Player->Play(Path);
      return true;
    }
    // No player took the file, and the music before it has already been stopped.
    return false;
  });
}

// The facade does not record which player has the music, so it asks all three. The answer is true
// even when nothing was playing.
bool TAudioSonarel::StopMusic() {
  return Guard(false, [&] {
    if (Mp3Player) Mp3Player->Stop();
    if (WavePlayer) WavePlayer->Music().Stop();
    if (MidiPlayer) MidiPlayer->Stop();
    return true;
  });
}

bool TAudioSonarel::FadeInMusic(int32_t Ms) {
  return Guard(false, [&] {
    if (Mp3Player) Mp3Player->FadeIn(Ms);
    if (WavePlayer) WavePlayer->Music().FadeIn(Ms);
    if (MidiPlayer) MidiPlayer->FadeIn(Ms);
    return true;
  });
}

bool TAudioSonarel::FadeOutMusic(int32_t Ms) {
  return Guard(false, [&] {
    if (Mp3Player) Mp3Player->FadeOut(Ms);
    if (WavePlayer) WavePlayer->Music().FadeOut(Ms);
    if (MidiPlayer) MidiPlayer->FadeOut(Ms);
    return true;
  });
}

bool TAudioSonarel::SetMusicVolume(int32_t Value) {
  return Guard(false, [&] {
    if (Mp3Player) Mp3Player->SetVolume(Value);
    if (WavePlayer) WavePlayer->Music().SetVolume(-1, Value);
    if (MidiPlayer) MidiPlayer->SetVolume(Value);
    return true;
  });
}

bool TAudioSonarel::SetMusicTempo(int32_t Value) {
  return Guard(false, [&] {
    if (Mp3Player) Mp3Player->SetTempo(Value);
    if (WavePlayer) WavePlayer->Music().SetTempo(-1, Value);
    if (MidiPlayer) MidiPlayer->SetTempo(Value);
    return true;
  });
}

bool TAudioSonarel::SetMusicBalance(int32_t Value) {
  return Guard(false, [&] {
    if (Mp3Player) Mp3Player->SetBalance(Value);
    if (WavePlayer) WavePlayer->Music().SetBalance(-1, Value);
    if (MidiPlayer) MidiPlayer->SetBalance(Value);
    return true;
  });
}

bool TAudioSonarel::IsMusicPlaying() {
  return Guard(false, [&] {
    if (Mp3Player && Mp3Player->Playing()) return true;
    if (WavePlayer && WavePlayer->Music().IsPlaying()) return true;
    return MidiPlayer && MidiPlayer->Playing();
  });
}

// The wave player is not asked, so a wave music on its own gives false.
bool TAudioSonarel::HasMusicLooped() {
  return Guard(false, [&] {
    if (Mp3Player && Mp3Player->Looped()) return true;
    return MidiPlayer && MidiPlayer->Looped();
  });
}

// Compares names exactly and needs an expanded name, as PlaySound passes. Locked slots are
// searched too, and the lowest match wins.
int32_t TAudioSonarel::FindSlot(const std::string& FileName) {
  return Guard(int32_t(-1), [&]() -> int32_t {
    if (!WavePlayer) return -1;
    for (int32_t I = 0; I < SlotCount; ++I)
      if (WavePlayer->Slot(I)->GetFileName() == FileName) return I;
    return -1;
  });
}

// A file can be in a locked and an unlocked slot at once, as LockSound loads it without looking
// for a copy; UnlockSound needs the locked one.
int32_t TAudioSonarel::FindLockedSlot(const std::string& FileName) {
  return Guard(int32_t(-1), [&]() -> int32_t {
    if (!WavePlayer) return -1;
    for (int32_t I = 0; I < SlotCount; ++I)
      if (SlotLocked[size_t(I)] && WavePlayer->Slot(I)->GetFileName() == FileName) return I;
    return -1;
  });
}

int32_t TAudioSonarel::FreeSlot() {
  return Guard(int32_t(-1), [&]() -> int32_t {
    if (!WavePlayer) return -1;
    for (int32_t I = 0; I < SlotCount; ++I)
      if (!SlotLocked[size_t(I)] && !WavePlayer->Slot(I)->IsPlaying()) {
        // Remembered here as well, so that the rotation below goes on from the slot handed out
        // last.
        LastSlot = I;
        return I;
      }
    // With no idle slot left, the slots take turns: after slot 2 comes 3, and after the last one
    // comes 0.
    LastSlot = (LastSlot + 1) % SlotCount;
    return LastSlot;
  });
}

bool TAudioSonarel::PlaySound(const std::string& FileName, int32_t Volume, int32_t Tempo, int32_t Balance) {
  return Guard(false, [&] {
    std::string Path = ExpandFileName(FileName);
    // A file that is already in a slot is played from there without loading it again.
    int32_t S = FindSlot(Path);
    if (S < 0) {
      S = FreeSlot();
      // Without a wave player FreeSlot gives -1, so this test also guards the use of WavePlayer
      // below.
      if (S < 0) return false;
      WavePlayer->Slot(S)->LoadFromFile(Path);
    }
    WavePlayer->Slot(S)->Play(Volume, Tempo, Balance, false);
    return true;
  });
}

// Stops the sound slots only; the wave music and the lock flags are left alone.
bool TAudioSonarel::StopSounds() {
  return Guard(false, [&] {
    if (WavePlayer)
      for (int32_t I = 0; I < SlotCount; ++I) WavePlayer->Slot(I)->Stop();
    return true;
  });
}

bool TAudioSonarel::LockSound(const std::string& FileName) {
  return Guard(false, [&] {
    int32_t S = FreeSlot();
    if (S >= 0) {
      WavePlayer->Slot(S)->LoadFromFile(ExpandFileName(FileName));
      // Set after the load, so a file that fails to load leaves the flag as it was.
      SlotLocked[size_t(S)] = true;
    }
    return true;
  });
}

bool TAudioSonarel::UnlockSound(const std::string& FileName) {
  return Guard(false, [&] {
    int32_t S = FindLockedSlot(ExpandFileName(FileName));
    // Frees one slot per call; a file that was locked twice needs two calls.
    if (S >= 0) SlotLocked[size_t(S)] = false;
    return true;
  });
}

bool TAudioSonarel::UnlockEmptySlots() {
  return Guard(false, [&] {
    if (!WavePlayer) return false;
    for (int32_t I = 0; I < SlotCount; ++I)
      if (SlotLocked[size_t(I)] && WavePlayer->Slot(I)->GetFileName().empty()) SlotLocked[size_t(I)] = false;
    return true;
  });
}

// Gives 0 when nothing plays. The MIDI player answers with its tick, so positions of different
// kinds of music cannot be compared. If several players are active, the last one tested decides.
int32_t TAudioSonarel::GetMusicPosition() {
  return Guard(int32_t(0), [&]() -> int32_t {
    int32_t Pos = 0;
    if (Mp3Player && Mp3Player->Playing()) Pos = int32_t(Mp3Player->Position());
    if (WavePlayer && WavePlayer->Music().IsPlaying()) Pos = int32_t(WavePlayer->Music().Position());
    if (MidiPlayer && MidiPlayer->Playing()) Pos = int32_t(MidiPlayer->CurrentTick());
    return Pos;
  });
}

} // namespace fbw
