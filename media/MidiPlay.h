// The MIDI sequencer: reads a Standard MIDI File, merges its tracks into one
// time-ordered event list and plays it on the MIDI output from a periodic
// 1 ms timer, looping forever from the point controller 111 marks (or from
// the start). Channel volumes follow a player volume and a fade level, pans
// a balance, and the speed a tempo percentage.
//
// The timer runs on a thread of its own in the real backend. It sleeps while
// nothing plays, and between the periods that have work: the periods in
// between only move the tick clock on, which is done for all of them at once
// when the timer next runs (or when the game thread reads the position or
// changes the tempo), exactly as period by period. Everything the timer
// shares with the game thread is guarded by one lock, held for one call; the
// timer never calls game code.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/Exceptions.h"
#include "media/ObjList.h"

namespace fbw {

class MidiOut;
class Clock;
class Timers;

// The MIDI output could not be opened, or its timer started.
class EMidiError : public Exception {
public:
  using Exception::Exception;
};
// "Invalid MIDI File".
class EInvalidMidiFile : public Exception {
public:
  EInvalidMidiFile();
};

struct TMidiEvent {
  uint32_t Tick = 0;         // absolute song tick
  uint32_t ShortMessage = 0; // status, data 1, data 2 from the low byte up; 0 for data events
  uint32_t TempoValue = 0;   // microseconds per quarter note of a tempo event
  uint16_t SysExIndex = 0;   // its prepared system-exclusive message
  uint32_t DataSize = 0;
  std::vector<uint8_t> Data; // a meta or system-exclusive event's bytes
};

// Up to 100000 events in ten blocks of 10000, so adding never moves earlier events.
class TMidiEventList {
public:
  static constexpr int32_t BlockSize = 10000, MaxEvents = 100000;
  // False (and the event dropped) when the list is full.
  bool Add(std::unique_ptr<TMidiEvent> Event);
  int32_t Count() const { return FCount; }
  // None outside 0 to Count - 1.
  TMidiEvent* Items(int32_t Index) const;
  void Clear();

private:
  std::array<TOwningObjectList<TMidiEvent>, 10> Blocks;
  int32_t FCount = 0;
};

// One system-exclusive message ready to send on the output.
class TMidiSysEx {
public:
  TMidiSysEx(MidiOut& Device, const std::vector<uint8_t>& Bytes) : Device(Device), Data(Bytes) {}
  void Prepare() { Prepared = true; }
  void Unprepare() { Prepared = false; }
  void Send();
  bool IsPrepared() const { return Prepared; }
  const std::vector<uint8_t>& Bytes() const { return Data; }

private:
  MidiOut& Device;
  std::vector<uint8_t> Data;
  bool Prepared = false;
};

class TMidiPlayer {
public:
  // Opens the platform's MIDI output and starts the 1 ms timer; EMidiError when either fails.
  TMidiPlayer();
  ~TMidiPlayer();
  TMidiPlayer(const TMidiPlayer&) = delete;
  TMidiPlayer& operator=(const TMidiPlayer&) = delete;

  void Load(const std::string& FileName);
  void Play();
  void Stop();
  void FadeIn(int32_t Ms);
  void FadeOut(int32_t Ms);
  void SetVolume(int32_t Value);
  void SetBalance(int32_t Value);
  void SetTempo(int32_t Value);

  bool Playing();
  bool Looped();
  uint32_t CurrentTick();

  // The timer's callback: the periods since the last call (all but the last
  // without work), then the last one; returns the periods until the next one
  // with work (0: none until the game thread changes something).
  uint32_t TimerTick();

  // Read access for tests.
  struct Snapshot {
    uint16_t Division;
    int32_t EventCount, SysExCount, LoopIndex;
    uint32_t EndTick, LoopTick, Tempo, Divisor, DivisorQuotient, DivisorFactor, TickIncrement;
    int16_t Volume, Balance, TempoPercent, FadeLevel;
    std::string FileName;
  };
  Snapshot Inspect();
  // Loads from bytes already in memory (the file reader under Load).
  void LoadFromBytes(const std::vector<uint8_t>& Bytes, const std::string& FileName);

private:
  struct TTrack {
    std::vector<uint8_t> Data;
    size_t Pos = 0;
    uint8_t RunningStatus = 0;
    uint32_t NextTick = 0;
    size_t Left() const { return Data.size() - Pos; }
  };

  void StopLocked();
  // One period of the sequencer at time T.
  void Tick(uint64_t T);
  // The periods after From up to To, none of which has work: only the tick
  // clock moves, once past the start-up.
  void SkipIdle(uint64_t From, uint64_t To);
  // Brings the idle periods up to now (the game thread reads or changes the clock).
  void CatchUp();
  // Periods from T until the next one with work; 0 for none.
  uint32_t PeriodsToWork(uint64_t T);
  void Merge(std::vector<TTrack>& Tracks);
  std::unique_ptr<TMidiEvent> ReadEvent(TTrack& T);
  void ComputeDivisor();
  void SendVolumes();
  void SendPans();
  void SendSysExMessage(int32_t Index);
  void SendControl(int Channel, int Controller, int Value);
  uint64_t Now();

  MidiOut& Device;
  Clock& Time;
  Timers& TimerService;
  std::mutex Lock;

  std::string FileName;
  uint16_t Division = 0;
  TMidiEventList Events;
  TOwningObjectList<TMidiSysEx> SysExList;
  bool FPlaying = false, FLooped = false;
  uint32_t EndTick = 0, LoopTick = 0;
  int32_t LoopIndex = 0;
  int TimerId = 0;
  uint32_t TimerPeriodUs = 1000;
  uint32_t TickIncrement = 0;
  uint32_t Tempo = 500000;
  uint32_t Divisor = 500000;
  // Kept 32-bit: the quotient of a slow tempo does not fit in 16 bits.
  uint32_t DivisorQuotient = 500000;
  uint16_t DivisorFactor = 1;
  std::array<uint8_t, 16> ChannelVolume{}, ChannelPan{};
  int32_t EventIndex = 0;
  uint32_t FCurrentTick = 0;
  uint32_t Accumulator = 0;
  int16_t Balance = 50, Volume = 100, TempoPercent = 100;
  bool FadingIn = false, FadingOut = false;
  int32_t FadeTime = 0;
  int16_t FadeLevel = 100, FadeFrom = 0;
  bool GmOnRequested = false, GmOnSent = false, PitchRangeSent = false, VolumesSent = false, PansSent = false;
  uint64_t FadeStart = 0, LastVolumeSend = 0, StartTime = 0;
  // The time of the last period run, and of the next one with work.
  uint64_t LastPeriod = 0, NextWork = 0;
};

// Windows-style MulDiv: A x B / C rounded to the nearest, halves away from zero; C 0 gives -1.
int32_t MulDiv(int32_t A, int32_t B, int32_t C);

} // namespace fbw
