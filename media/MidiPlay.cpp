// The MIDI sequencer. Loading merges the tracks by tick into one list;
// playing walks it from the 1 ms timer with an integer tick clock:
// each period adds Division x period (in microseconds) to an accumulator
// and takes whole quarter-note fractions of the divisor out of it. The timer
// is called only for the periods that have work; the clock of the periods
// in between is added up in one step, which gives the same ticks and
// remainder as adding it period by period.
#include "media/MidiPlay.h"

#include <algorithm>
#include <limits>

#include "media/AudioSonarel.h"
#include "platform/Clock.h"
#include "platform/MidiOut.h"
#include "platform/Platform.h"
#include "platform/Timers.h"
#include "resources/StringTable.h"

namespace fbw {

namespace {

constexpr uint8_t GmSystemOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
// The reader's own fixed text, not one of the string table's.
constexpr const char* InvalidMidiFileText = "Invalid MIDI File";

MidiOut& OpenDevice() {
  auto& P = Platform::Current();
  if (!P.midi) throw EMidiError(SNoMidiDevice);
  return *P.midi;
}
Clock& ClockOf() {
  auto& P = Platform::Current();
  if (!P.clock) throw EMidiError(SNoMidiTimer);
  return *P.clock;
}
Timers& TimersOf() {
  auto& P = Platform::Current();
  if (!P.timers) throw EMidiError(SNoMidiTimer);
  return *P.timers;
}

// A value as the 16-bit signed number it is stored in, then clamped.
int16_t Clamp16(int32_t Value, int16_t Lo, int16_t Hi) {
  int16_t V = static_cast<int16_t>(static_cast<uint16_t>(Value));
  return std::clamp(V, Lo, Hi);
}

int Clamp127(int64_t V) { return static_cast<int>(std::clamp<int64_t>(V, 0, 127)); }

// A byte reader over the whole file: any read past its end is an invalid file.
struct FileReader {
  const std::vector<uint8_t>& B;
  size_t Pos = 0;
  const uint8_t* Take(size_t N) {
    if (B.size() - Pos < N) throw EInvalidMidiFile();
    const uint8_t* P = B.data() + Pos;
    Pos += N;
    return P;
  }
  uint32_t Be32() {
    const uint8_t* P = Take(4);
    return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3];
  }
  uint16_t Be16() {
    const uint8_t* P = Take(2);
    return uint16_t(P[0] << 8 | P[1]);
  }
};

// The next byte of a track; none left is an invalid file.
uint8_t TrackByte(std::vector<uint8_t>& D, size_t& Pos) {
  if (Pos >= D.size()) throw EInvalidMidiFile();
  return D[Pos++];
}

uint32_t TrackVarLen(std::vector<uint8_t>& D, size_t& Pos) {
  uint32_t V = 0;
  for (;;) {
    uint8_t C = TrackByte(D, Pos);
    V = (V << 7) | (C & 0x7F);
    if (!(C & 0x80)) return V;
  }
}

} // namespace

EInvalidMidiFile::EInvalidMidiFile() : Exception(InvalidMidiFileText) {}

int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  int64_t P = int64_t(A) * B;
  bool Neg = (P < 0) != (C < 0);
  uint64_t UP = P < 0 ? uint64_t(-P) : uint64_t(P);
  uint64_t UC = C < 0 ? uint64_t(-int64_t(C)) : uint64_t(C);
  uint64_t Q = (UP + UC / 2) / UC;
  if (Q > uint64_t(std::numeric_limits<int32_t>::max())) return -1;
  return Neg ? -int32_t(Q) : int32_t(Q);
}

// --- the event list ---

bool TMidiEventList::Add(std::unique_ptr<TMidiEvent> Event) {
  if (FCount >= MaxEvents) return false;
  Blocks[size_t(FCount / BlockSize)].Add(std::move(Event));
  ++FCount;
  return true;
}

TMidiEvent* TMidiEventList::Items(int32_t Index) const {
  if (Index < 0 || Index >= FCount) return nullptr;
  return Blocks[size_t(Index / BlockSize)].Items(Index % BlockSize);
}

void TMidiEventList::Clear() {
  for (auto& B : Blocks) B.Clear();
  FCount = 0;
}

void TMidiSysEx::Send() {
  if (Prepared) Device.SendSysEx(Data.data(), Data.size());
}

// --- the player ---

TMidiPlayer::TMidiPlayer() : Device(OpenDevice()), Time(ClockOf()), TimerService(TimersOf()) {
  TickIncrement = 0;
  TimerId = TimerService.StartScheduled(TimerPeriodUs / 1000, [this] { return TimerTick(); });
  if (TimerId == 0) throw EMidiError(SNoMidiTimer);
}

TMidiPlayer::~TMidiPlayer() {
  {
    std::lock_guard<std::mutex> G(Lock);
    StopLocked();
  }
  // Stopped without the lock held: the timer's last tick may be waiting for it.
  TimerService.StopPeriodic(TimerId);
  Device.Reset();
}

uint64_t TMidiPlayer::Now() { return Time.NowMs(); }

void TMidiPlayer::SendControl(int Channel, int Controller, int Value) {
  Device.SendShort(uint32_t(0xB0 + Channel) | uint32_t(Controller) << 8 | uint32_t(Value) << 16);
}

void TMidiPlayer::Stop() {
  std::lock_guard<std::mutex> G(Lock);
  StopLocked();
}

void TMidiPlayer::StopLocked() {
  if (!FPlaying) return;
  FPlaying = false;
  FLooped = false;
  for (int C = 0; C < 16; ++C) {
    SendControl(C, 64, 0);
    SendControl(C, 123, 0);
  }
  for (int32_t I = 0; I < SysExList.Count(); ++I) SysExList.Items(I)->Unprepare();
}

void TMidiPlayer::Load(const std::string& Name) {
  {
    // The old song goes first, also when the new file cannot be read.
    std::lock_guard<std::mutex> G(Lock);
    StopLocked();
    Events.Clear();
    SysExList.Clear();
    EndTick = LoopTick = 0;
    LoopIndex = 0;
    FileName.clear();
  }
  std::vector<uint8_t> Bytes = ReadAudioFile(Name);
  LoadFromBytes(Bytes, Name);
}

void TMidiPlayer::LoadFromBytes(const std::vector<uint8_t>& Bytes, const std::string& Name) {
  std::lock_guard<std::mutex> G(Lock);
  StopLocked();
  Events.Clear();
  SysExList.Clear();
  EndTick = 0;
  LoopIndex = 0;
  LoopTick = 0;
  FileName.clear();

  FileReader R{Bytes};
  const uint8_t* Id = R.Take(4);
  if (!std::equal(Id, Id + 4, "MThd") || R.Be32() != 6) throw EInvalidMidiFile();
  R.Be16(); // format: the merge handles every format alike
  uint16_t TrackCount = R.Be16();
  Division = R.Be16();
  TickIncrement = uint32_t(Division) * TimerPeriodUs;

  std::vector<TTrack> Tracks(TrackCount);
  for (auto& T : Tracks) {
    const uint8_t* Tid = R.Take(4);
    if (!std::equal(Tid, Tid + 4, "MTrk")) throw EInvalidMidiFile();
    uint32_t Len = R.Be32();
    const uint8_t* P = R.Take(Len);
    T.Data.assign(P, P + Len);
    T.NextTick = TrackVarLen(T.Data, T.Pos);
  }

  SysExList.Add(std::make_unique<TMidiSysEx>(Device, std::vector<uint8_t>(GmSystemOn, GmSystemOn + 6)));
  for (int C = 0; C < 16; ++C) SendControl(C, 121, 0);
  Merge(Tracks);
  FileName = Name;
}

std::unique_ptr<TMidiEvent> TMidiPlayer::ReadEvent(TTrack& T) {
  auto E = std::make_unique<TMidiEvent>();
  E->Tick = T.NextTick;
  uint8_t S = TrackByte(T.Data, T.Pos);
  if (S == 0xFF) {
    uint8_t Type = TrackByte(T.Data, T.Pos);
    uint32_t Len = TrackVarLen(T.Data, T.Pos);
    if (Len > T.Left()) throw EInvalidMidiFile();
    E->Data.reserve(Len + 2);
    E->Data.push_back(0xFF);
    E->Data.push_back(Type);
    E->Data.insert(E->Data.end(), T.Data.begin() + std::ptrdiff_t(T.Pos), T.Data.begin() + std::ptrdiff_t(T.Pos + Len));
    T.Pos += Len;
    if (Type == 0x51) {
      if (Len != 3) throw EInvalidMidiFile();
      E->TempoValue = uint32_t(E->Data[2]) << 16 | uint32_t(E->Data[3]) << 8 | E->Data[4];
    }
  } else if (S >= 0xF0) {
    uint32_t Len = TrackVarLen(T.Data, T.Pos);
    if (Len > T.Left()) throw EInvalidMidiFile();
    E->Data.reserve(Len + 1);
    E->Data.push_back(S);
    E->Data.insert(E->Data.end(), T.Data.begin() + std::ptrdiff_t(T.Pos), T.Data.begin() + std::ptrdiff_t(T.Pos + Len));
    T.Pos += Len;
  } else {
    uint8_t Status, D1;
    if (S >= 0x80) {
      T.RunningStatus = S;
      Status = S;
      D1 = TrackByte(T.Data, T.Pos);
    } else {
      if (T.RunningStatus == 0) throw EInvalidMidiFile();
      Status = T.RunningStatus;
      D1 = S;
    }
    uint8_t D2 = 0;
    if (Status < 0xC0 || Status > 0xDF) D2 = TrackByte(T.Data, T.Pos);
    E->ShortMessage = uint32_t(Status) | uint32_t(D1) << 8 | uint32_t(D2) << 16;
  }
  E->DataSize = uint32_t(E->Data.size());
  if (T.Left() > 0) T.NextTick += TrackVarLen(T.Data, T.Pos);
  return E;
}

void TMidiPlayer::Merge(std::vector<TTrack>& Tracks) {
  try {
    for (;;) {
      TTrack* Best = nullptr;
      for (auto& T : Tracks)
        if (T.Left() > 0 && (!Best || T.NextTick < Best->NextTick)) Best = &T;
      if (!Best) break;
      if (Events.Count() >= TMidiEventList::MaxEvents) throw EInvalidMidiFile();
      auto E = ReadEvent(*Best);
      TMidiEvent* Ev = E.get();
      Events.Add(std::move(E));
      if ((Ev->ShortMessage & 0xF0) == 0xB0 && ((Ev->ShortMessage >> 8) & 0xFF) == 111) {
        LoopTick = Ev->Tick;
        int32_t I = Events.Count() - 1;
        while (I > 0 && Events.Items(I - 1)->Tick >= LoopTick) --I;
        LoopIndex = I;
      }
      if (!Ev->Data.empty() && Ev->Data[0] == 0xF0) {
        Ev->SysExIndex = uint16_t(SysExList.Add(std::make_unique<TMidiSysEx>(Device, Ev->Data)));
      }
    }
    if (Events.Count() == 0) throw EInvalidMidiFile();
    EndTick = Events.Items(Events.Count() - 1)->Tick;
  } catch (const Exception&) {
    // Faults inside the track data leave an empty song, not an error.
    Events.Clear();
    SysExList.Clear();
    EndTick = LoopTick = 0;
    LoopIndex = 0;
  }
}

void TMidiPlayer::Play() {
  std::lock_guard<std::mutex> G(Lock);
  StopLocked();
  if (Events.Count() == 0) return;
  EventIndex = 0;
  FCurrentTick = 0;
  Accumulator = 0;
  Balance = 50;
  Volume = 100;
  TempoPercent = 100;
  FadingIn = FadingOut = false;
  FadeTime = 0;
  FadeLevel = 100;
  GmOnRequested = GmOnSent = PitchRangeSent = VolumesSent = PansSent = false;

  Tempo = 500000;
  for (int32_t I = 0; I < Events.Count(); ++I) {
    TMidiEvent* E = Events.Items(I);
    if (E->Data.size() >= 2 && E->Data[0] == 0xFF && E->Data[1] == 0x51) {
      Tempo = E->TempoValue;
      break;
    }
  }
  ComputeDivisor();

  for (int32_t I = 0; I < Events.Count(); ++I) {
    TMidiEvent* E = Events.Items(I);
    uint32_t M = E->ShortMessage;
    bool NoteOn = (M & 0xF0) == 0x90;
    bool Loop = (M & 0xF0) == 0xB0 && ((M >> 8) & 0xFF) == 111;
    bool SysEx = !E->Data.empty() && E->Data[0] == 0xF0;
    if (NoteOn || Loop || SysEx) {
      // Deliberate: the lead-in is skipped up to half a beat before the first sound; the tick is
      // taken as a 16-bit signed number, so a late first note starts the song at tick 0.
      int16_t T = static_cast<int16_t>(static_cast<uint16_t>(E->Tick - Division / 2));
      FCurrentTick = T < 0 ? 0 : uint32_t(T);
      break;
    }
  }
  ChannelVolume.fill(100);
  ChannelPan.fill(64);
  FPlaying = true;
  FLooped = false;
  StartTime = Now();
  LastPeriod = StartTime;
  NextWork = 0;
  TimerService.Wake(TimerId);
}

void TMidiPlayer::ComputeDivisor() {
  uint32_t D = uint32_t(uint64_t(Tempo) * 100 / uint32_t(TempoPercent < 1 ? 1 : TempoPercent));
  // A tempo that would make the divisor 0 keeps it at 1, so the tick clock never divides by zero.
  if (D == 0) D = 1;
  bool Found = false;
  uint32_t BestRem = 0;
  for (uint32_t I = 1; I <= 128; ++I) {
    if (D / I < 65536) {
      uint32_t Rem = D % I;
      if (!Found || Rem < BestRem) {
        Found = true;
        BestRem = Rem;
        DivisorQuotient = D / I;
        DivisorFactor = uint16_t(I);
      }
    }
  }
  if (!Found) {
    DivisorQuotient = D / 1024;
    DivisorFactor = 1024;
  }
  Divisor = DivisorQuotient * DivisorFactor;
}

void TMidiPlayer::FadeIn(int32_t Ms) {
  std::lock_guard<std::mutex> G(Lock);
  FadingIn = true;
  FadingOut = false;
  FadeTime = Ms;
  FadeLevel = 0;
  FadeFrom = 0;
  FadeStart = Now();
  if (Ms == 0) {
    FadingIn = false;
    FadeLevel = 100;
  }
  if (VolumesSent) SendVolumes();
  TimerService.Wake(TimerId); // the next volume step moves
}

void TMidiPlayer::FadeOut(int32_t Ms) {
  std::lock_guard<std::mutex> G(Lock);
  FadingIn = false;
  FadingOut = true;
  FadeTime = Ms;
  FadeFrom = FadeLevel;
  FadeStart = Now();
  if (Ms == 0) {
    FadingOut = false;
    FadeLevel = 0;
  }
  if (VolumesSent) SendVolumes();
  TimerService.Wake(TimerId); // the next volume step moves
}

void TMidiPlayer::SetVolume(int32_t Value) {
  std::lock_guard<std::mutex> G(Lock);
  Volume = Clamp16(Value, 0, 100);
  if (VolumesSent) SendVolumes();
}

void TMidiPlayer::SetBalance(int32_t Value) {
  std::lock_guard<std::mutex> G(Lock);
  Balance = Clamp16(Value, 0, 100);
  if (PansSent) SendPans();
}

void TMidiPlayer::SetTempo(int32_t Value) {
  std::lock_guard<std::mutex> G(Lock);
  CatchUp(); // the periods so far ran at the old speed
  TempoPercent = Clamp16(Value, 1, 10000);
  ComputeDivisor();
  TimerService.Wake(TimerId);
}

bool TMidiPlayer::Playing() {
  std::lock_guard<std::mutex> G(Lock);
  return FPlaying;
}
bool TMidiPlayer::Looped() {
  std::lock_guard<std::mutex> G(Lock);
  return FLooped;
}
uint32_t TMidiPlayer::CurrentTick() {
  std::lock_guard<std::mutex> G(Lock);
  CatchUp();
  return FCurrentTick;
}

TMidiPlayer::Snapshot TMidiPlayer::Inspect() {
  std::lock_guard<std::mutex> G(Lock);
  return Snapshot{Division, Events.Count(), SysExList.Count(), LoopIndex, EndTick, LoopTick,
                  Tempo, Divisor, DivisorQuotient, DivisorFactor, TickIncrement, Volume, Balance,
                  TempoPercent, FadeLevel, FileName};
}

void TMidiPlayer::SendVolumes() {
  uint64_t T = Now();
  int64_t Elapsed = int64_t(T - FadeStart);
  int32_t E32 = int32_t(std::clamp<int64_t>(Elapsed, INT32_MIN / 128, INT32_MAX / 128));
  if (FadingIn && FadeTime > 0) {
    int32_t L = MulDiv(E32, 100, FadeTime) + FadeFrom;
    if (L >= 100) {
      L = 100;
      FadingIn = false;
    }
    FadeLevel = int16_t(L);
  }
  if (FadingOut && FadeTime > 0) {
    int32_t L = FadeFrom - MulDiv(E32, 100, FadeTime);
    if (L <= 0) {
      L = 0;
      FadingOut = false;
    }
    FadeLevel = int16_t(L);
  }
  for (int C = 0; C < 16; ++C)
    SendControl(C, 7, Clamp127(MulDiv(MulDiv(ChannelVolume[size_t(C)], Volume, 100), FadeLevel, 100)));
  LastVolumeSend = T;
}

void TMidiPlayer::SendPans() {
  for (int C = 0; C < 16; ++C) SendControl(C, 10, Clamp127(int(ChannelPan[size_t(C)]) + 2 * Balance - 100));
}

void TMidiPlayer::SendSysExMessage(int32_t K) {
  if (K < 0 || K >= SysExList.Count()) return;
  for (int32_t I = 0; I < SysExList.Count(); ++I) SysExList.Items(I)->Unprepare();
  TMidiSysEx* S = SysExList.Items(K);
  S->Prepare();
  S->Send();
  if (K == 0) {
    GmOnSent = true;
    StartTime = Now() - 50; // the start-up clock goes on from the 50 ms step
  }
}

uint32_t TMidiPlayer::TimerTick() {
  // Nothing may cross the timer's callback: a failure ends this call only,
  // and the timer comes back the next period.
  try {
    std::lock_guard<std::mutex> G(Lock);
    const uint64_t T = Now();
    if (!FPlaying) {
      LastPeriod = T;
      return 0;
    }
    // The periods since the last call had no work (or, after a stall of the
    // timer, are taken as idle, as a stalled timer's lost periods were).
    if (T > LastPeriod + 1) SkipIdle(LastPeriod, T - 1);
    LastPeriod = T;
    Tick(T);
    const uint32_t Wait = PeriodsToWork(T);
    NextWork = Wait ? T + Wait : UINT64_MAX;
    return Wait;
  } catch (...) {
    return 1;
  }
}

void TMidiPlayer::SkipIdle(uint64_t From, uint64_t To) {
  if (!FPlaying || !(GmOnSent && PitchRangeSent && VolumesSent && PansSent)) return;
  // The clock runs in the periods more than 140 ms after the start.
  const uint64_t First = std::max(From, StartTime + 140);
  if (To <= First) return;
  const unsigned __int128 Sum =
      static_cast<unsigned __int128>(Accumulator) + static_cast<unsigned __int128>(To - First) * TickIncrement;
  Accumulator = static_cast<uint32_t>(Sum % Divisor);
  // The tick count wraps at 32 bits, as the sum of the periods' steps does.
  FCurrentTick += static_cast<uint32_t>(static_cast<uint64_t>(Sum / Divisor));
}

void TMidiPlayer::CatchUp() {
  const uint64_t To = std::min(Now(), NextWork > 0 ? NextWork - 1 : 0);
  if (To > LastPeriod) {
    SkipIdle(LastPeriod, To);
    LastPeriod = To;
  }
}

uint32_t TMidiPlayer::PeriodsToWork(uint64_t T) {
  if (!FPlaying) return 0;
  // Periods until the first one at time At or later (at least the next).
  const auto Until = [T](uint64_t At) -> uint64_t { return At > T ? At - T : 1; };
  uint64_t Best = UINT64_MAX;
  const int64_t Since = int64_t(T - StartTime);
  if (!GmOnRequested) {
    Best = Until(StartTime + 50);
  } else if (!GmOnSent) {
    return 0;
  } else if (!PitchRangeSent) {
    Best = Until(StartTime + 100);
  } else if (!VolumesSent) {
    Best = Until(StartTime + 120);
  } else if (!PansSent) {
    Best = Until(StartTime + 130);
  } else if (Since <= 140) {
    Best = Until(StartTime + 141);
  } else {
    if (FadingIn || FadingOut) Best = Until(LastVolumeSend + 100);
    if (EventIndex >= Events.Count()) {
      // Past the end: the next period wraps to the loop point, if any.
      if (LoopTick < EndTick) Best = 1;
    } else {
      const uint32_t Due = Events.Items(EventIndex)->Tick;
      if (Due <= FCurrentTick) {
        Best = 1;
      } else if (TickIncrement > 0) {
        // The fewest periods k with Accumulator + k x TickIncrement reaching
        // (Due - CurrentTick) x Divisor: the clock then stands at Due.
        const unsigned __int128 Target =
            static_cast<unsigned __int128>(Due - FCurrentTick) * Divisor - Accumulator;
        const unsigned __int128 K = (Target + TickIncrement - 1) / TickIncrement;
        Best = std::min<uint64_t>(Best, K > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(K));
      }
    }
  }
  // A far wait is cut short: the timer then looks again.
  return Best == UINT64_MAX ? 0 : static_cast<uint32_t>(std::min<uint64_t>(Best, uint64_t(1) << 30));
}

void TMidiPlayer::Tick(uint64_t T) {
  int64_t Since = int64_t(T - StartTime);
  if (!GmOnRequested) {
    if (Since >= 50) {
      GmOnRequested = true;
      SendSysExMessage(0);
    }
    return;
  }
  if (!GmOnSent) return;
  if (!PitchRangeSent) {
    if (Since >= 100) {
      for (int C = 0; C < 16; ++C) {
        SendControl(C, 101, 0);
        SendControl(C, 100, 0);
        SendControl(C, 6, 2);
        SendControl(C, 38, 0);
      }
      PitchRangeSent = true;
    }
    return;
  }
  if (!VolumesSent) {
    if (Since >= 120) {
      SendVolumes();
      VolumesSent = true;
    }
    return;
  }
  if (!PansSent) {
    if (Since >= 130) {
      SendPans();
      PansSent = true;
    }
    return;
  }
  if (Since <= 140) return;

  // The quotient is kept 32-bit: a small divisor gives more than 65535 ticks a period.
  uint64_t Sum = uint64_t(Accumulator) + TickIncrement;
  uint64_t Q = Sum / Divisor;
  Accumulator = uint32_t(Sum - Q * Divisor);
  FCurrentTick += uint32_t(Q);

  if ((FadingIn || FadingOut) && T - LastVolumeSend >= 100) SendVolumes();

  bool Wrapped = false;
  for (;;) {
    if (EventIndex >= Events.Count()) {
      // One wrap a period: a loop whose events all share one tick would otherwise never end the tick.
      if (LoopTick >= EndTick || Wrapped) break;
      EventIndex = LoopIndex;
      FLooped = true;
      TMidiEvent* L = Events.Items(LoopIndex);
      FCurrentTick = L ? L->Tick : 0;
      Accumulator = 0;
      Wrapped = true;
      continue;
    }
    TMidiEvent* E = Events.Items(EventIndex);
    if (E->Tick > FCurrentTick) return;
    ++EventIndex;
    uint32_t M = E->ShortMessage;
    if (M != 0) {
      int Chan = M & 0x0F, Ctl = (M >> 8) & 0xFF, Val = (M >> 16) & 0xFF;
      if ((M & 0xF0) == 0xB0 && Ctl == 7) {
        ChannelVolume[size_t(Chan)] = uint8_t(Val);
        // Deliberate: truncating here while the resent volumes round, as songs were balanced against.
        SendControl(Chan, 7, Clamp127(int64_t(Val) * Volume / 100 * FadeLevel / 100));
      } else if ((M & 0xF0) == 0xB0 && Ctl == 10) {
        ChannelPan[size_t(Chan)] = uint8_t(Val);
        SendControl(Chan, 10, Clamp127(Val + 2 * Balance - 100));
      } else {
        Device.SendShort(M);
      }
    } else if (E->Data.size() >= 2 && E->Data[0] == 0xFF && E->Data[1] == 0x51) {
      Tempo = E->TempoValue;
      ComputeDivisor();
    } else if (!E->Data.empty() && E->Data[0] == 0xF0) {
      SendSysExMessage(E->SysExIndex);
      return;
    }
  }
  FLooped = true; // the end with no loop to go to: playing on with nothing to send
}

} // namespace fbw
