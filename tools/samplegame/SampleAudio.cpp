// The sample game's music and sounds (see the header).
#include "tools/samplegame/SampleAudio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/samplegame/SamplePainter.h"

namespace fbw::sample {

namespace {

constexpr int32_t Division = 96; // ticks a quarter note
constexpr int32_t Eighth = Division / 2;

// Tick is counted from the start of the tune; MakeMidi turns it into the gap since the previous
// event only after sorting. Bytes holds the whole message including its status byte.
struct TMidiEvent {
  int32_t Tick;
  int32_t Order; // note-offs before note-ons at the same tick
  std::vector<uint8_t> Bytes;
};

// Writes V in groups of 7 bits, highest group first, with the top bit set on all but the last
// byte. The groups come out lowest first, so they are buffered and emitted in reverse: 192 becomes
// 0x81 0x40. Five bytes are enough for 32 bits, and 0 still writes one byte.
void PutVarLen(std::vector<uint8_t> &Out, uint32_t V) {
  uint8_t Buf[5];
  int N = 0;
  Buf[N++] = uint8_t(V & 0x7F);
  while ((V >>= 7) != 0)
    Buf[N++] = uint8_t(0x80 | (V & 0x7F));
  while (N > 0)
    Out.push_back(Buf[--N]);
}

// MIDI numbers are stored high byte first, the reverse of the order WaveFile uses.
void Put32(std::vector<uint8_t> &Out, uint32_t V) {
  for (int S = 24; S >= 0; S -= 8)
    Out.push_back(uint8_t(V >> S));
}

int32_t ScaleNote(int32_t Step, bool Minor) {
  static const int32_t Major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int32_t MinorScale[7] = {0, 2, 3, 5, 7, 8, 10};
  // Rounds down for negative steps too, so Degree stays within 0 to 6. Step -1 gives octave -1 and
  // degree 6, which is -1 semitone in major; plain division would give a degree of -1 and read
  // before the table.
  const int32_t Octave = Step >= 0 ? Step / 7 : (Step - 6) / 7;
  const int32_t Degree = Step - 7 * Octave;
  return 12 * Octave + (Minor ? MinorScale : Major)[Degree];
}

// Adds the start and the end of a note together, in no particular time order; the sort in MakeMidi
// puts them in place. The end has the lower Order, so a key struck again at that tick isn't cut
// off at once.
void Note(std::vector<TMidiEvent> &E, int32_t Channel, int32_t Tick, int32_t Length, int32_t Key,
          int32_t Velocity) {
  Key = std::clamp(Key, 0, 127);
  E.push_back({Tick, 1, {uint8_t(0x90 | Channel), uint8_t(Key), uint8_t(Velocity)}});
  E.push_back({Tick + Length, 0, {uint8_t(0x80 | Channel), uint8_t(Key), 0}});
}

} // namespace

const std::vector<TSampleTune> &SampleTunes() {
  // In a melody, 1 to 7 are steps of the scale and each following - holds the note for another
  // eighth. A dot is a silent eighth. + and _ raise or lower just the next note by an octave and
  // take no time themselves.
  static const std::vector<TSampleTune> Tunes = {
      {"Title", 96, 73, 0, false, true, "5-3-1-3-4-6-5---3-2-1-2-3---2---5-3-1-3-4-6-+1--7-6-5-4-3-2-1-----"},
      {"Field", 120, 71, 2, false, true,
       "1-2-3-1-5---3-4-5-6-5-4-3-2-1-2-3-4-5-3-2---1-2-3-5-4-3-2-1-------"},
      {"Battle", 160, 81, -3, true, true, "1.1.3.1.5.4.3.2.1.1.3.5.+1-7-6-5-_7.2.4.2.5.4.3.2.1-3-5-+1-----"},
      {"Victory", 140, 56, 0, false, false, "1.3.5.+1---5.+1-------"},
      {"Inn", 80, 46, 0, false, false, "5-3-1---2-4-3-----5-4-3-2-1-------"},
      {"Sailing", 100, 22, -5, false, true, "1-3-5-3-6-5-3-1-2-4-6-4-5-----1-3-5-3-6-5-3-2-1-------"},
      {"Flight", 132, 52, 5, false, true, "5-+1-+2-+3-+2-+1-6-5-4-6-+1-6-5-------"},
      {"GameOver", 60, 19, -12, true, false, "5-4-3-2-1-_7-1-------"},
  };
  return Tunes;
}

// Collects all events of the three channels in one list, sorts them by time and writes them as a
// single track. The track is built before the file header because its length must be known first.
std::vector<uint8_t> MakeMidi(const TSampleTune &Tune) {
  std::vector<TMidiEvent> E;
  // MIDI stores the tempo as microseconds a quarter note: 96 beats a minute give 625000. The max
  // avoids a division by zero.
  const uint32_t Micro = uint32_t(60000000 / std::max(1, Tune.Tempo));
  E.push_back({0, 0, {0xFF, 0x51, 0x03, uint8_t(Micro >> 16), uint8_t(Micro >> 8), uint8_t(Micro)}});
  E.push_back({0, 0, {0xC0, uint8_t(Tune.Program & 127)}});
  E.push_back({0, 0, {0xC1, 48}}); // strings for the chords
  E.push_back({0, 0, {0xC2, 33}}); // bass
  E.push_back({0, 0, {0xB0, 7, 100}});
  E.push_back({0, 0, {0xB1, 7, 64}});
  E.push_back({0, 0, {0xB2, 7, 90}});
  const int32_t Root = 60 + Tune.Transpose;
  // The melody: one eighth per character.
  int32_t Tick = 0, Octave = 0;
  const std::string M = Tune.Melody;
  for (size_t I = 0; I < M.size(); ++I) {
    const char C = M[I];
    if (C == '+') {
      // An octave is seven scale steps, as ScaleNote counts steps and not semitones.
      Octave = 7;
      continue;
    }
    if (C == '_') {
      Octave = -7;
      continue;
    }
    if (C >= '1' && C <= '7') {
      int32_t Length = Eighth;
      // Only looks ahead for the length. The outer loop still visits each dash and advances Tick
      // there, so "5---" lasts 192 ticks and the next character starts on time. The 4 ticks taken
      // off below separate repeated notes.
      for (size_t J = I + 1; J < M.size() && M[J] == '-'; ++J)
        Length += Eighth;
      Note(E, 0, Tick, Length - 4, Root + 12 + ScaleNote(C - '1' + Octave, Tune.Minor), 100);
      Octave = 0;
    }
    Tick += Eighth;
  }
  // Rounds up to whole bars of 384 ticks, with at least one. The 20 eighths of GameOver are 960
  // ticks and become 3 bars, so the accompaniment always finishes its bar.
  const int32_t Bars = std::max(1, (Tick + 4 * Division - 1) / (4 * Division));
  // Chords and bass, a bar each: I, VI, IV, V.
  static const int32_t Progression[4] = {0, 5, 3, 4};
  for (int32_t B = 0; B < Bars; ++B) {
    const int32_t Step = Progression[B % 4];
    // Taking every second step of the scale builds the triad, and its major or minor colour
    // follows from the scale. Step 5 in major gives 9, 12 and 16 semitones above the root.
    for (int32_t K = 0; K < 3; ++K)
      Note(E, 1, B * 4 * Division, 4 * Division - 8, Root + ScaleNote(Step + 2 * K, Tune.Minor), 60);
    // The bass alternates between the chord's root and its fifth, four scale steps higher, on each
    // quarter.
    for (int32_t Q = 0; Q < 4; ++Q)
      Note(E, 2, (B * 4 + Q) * Division, Division - 12,
           Root - 24 + ScaleNote(Step + (Q % 2 ? 4 : 0), Tune.Minor), 90);
  }
  // The marker stands at the start of the second bar. Its Order of -1 places it before note-offs
  // and note-ons at the same tick.
  if (Tune.Loop)
    E.push_back({4 * Division, -1, {0xB0, 111, 0}});
  const int32_t End = Bars * 4 * Division;
  // The sort must be stable: the setup events at tick 0 share one Order and keep the sequence in
  // which they were added. Sorted ticks also keep the gaps computed below from going negative.
  std::stable_sort(E.begin(), E.end(), [](const TMidiEvent &A, const TMidiEvent &B) {
    return A.Tick != B.Tick ? A.Tick < B.Tick : A.Order < B.Order;
  });
  std::vector<uint8_t> Track;
  int32_t Last = 0;
  for (const TMidiEvent &Ev : E) {
    PutVarLen(Track, uint32_t(Ev.Tick - Last));
    Last = Ev.Tick;
    Track.insert(Track.end(), Ev.Bytes.begin(), Ev.Bytes.end());
  }
  // The last chord ends 8 ticks before the bar does, so the end mark carries the remaining gap and
  // the track keeps its full length.
  PutVarLen(Track, uint32_t(std::max(0, End - Last)));
  Track.insert(Track.end(), {0xFF, 0x2F, 0x00});
  // The header holds a body length of 6, format 0, one track and 96 ticks a quarter note.
  std::vector<uint8_t> Out = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(Division >> 8), uint8_t(Division)};
  Out.insert(Out.end(), {'M', 'T', 'r', 'k'});
  Put32(Out, uint32_t(Track.size()));
  Out.insert(Out.end(), Track.begin(), Track.end());
  return Out;
}

// MakeSound compares against these same spellings; a name added here without a branch there gets
// the plain 440 Hz tone.
const std::vector<std::string> &SampleSoundNames() {
  static const std::vector<std::string> Names = {"Cursor",      "Decision", "Cancel",      "Buzzer",
                                                 "BattleStart", "Escape",   "EnemyAttack", "EnemyDamage",
                                                 "HeroDamage",  "Evasion",  "EnemyDeath",  "ItemUse"};
  return Names;
}

namespace {

constexpr int32_t SoundRate = 22050;

// A tone sweeping from one frequency to another, with a short attack and a
// linear decay; Square picks a square wave, Noise mixes in noise.
void Tone(std::vector<int16_t> &Out, double Seconds, double From, double To, double Volume, bool Square,
          double NoiseMix) {
  const int32_t N = int32_t(Seconds * SoundRate);
  double Phase = 0;
  for (int32_t I = 0; I < N; ++I) {
    const double T = double(I) / N;
    const double F = From + (To - From) * T;
    // The phase is summed sample by sample so that the wave stays continuous while the frequency
    // changes.
    Phase += 2 * std::numbers::pi * F / SoundRate;
    double V = Square ? (std::sin(Phase) >= 0 ? 1.0 : -1.0) * 0.6 : std::sin(Phase);
    if (NoiseMix > 0)
      V = V * (1 - NoiseMix) + NoiseMix * (double(Noise(I, 0, 17)) / 127.5 - 1.0);
    // The volume rises over the first 5 ms, about 110 samples, and falls to nearly zero at the
    // end, which avoids clicks where tones meet.
    const double Env = std::min(1.0, I / (0.005 * SoundRate)) * (1.0 - T);
    // Clamping comes before scaling, so the result stays within 30000 and fits in 16 bits.
    Out.push_back(int16_t(std::lround(std::clamp(V * Env * Volume, -1.0, 1.0) * 30000)));
  }
}

} // namespace

std::vector<uint8_t> MakeSound(const std::string &Name) {
  std::vector<int16_t> S;
  if (Name == "Cursor")
    Tone(S, 0.05, 1200, 1200, 0.5, true, 0);
  else if (Name == "Decision")
    Tone(S, 0.06, 880, 880, 0.6, false, 0), Tone(S, 0.12, 1320, 1320, 0.6, false, 0);
  else if (Name == "Cancel")
    Tone(S, 0.12, 900, 400, 0.6, false, 0);
  else if (Name == "Buzzer")
    Tone(S, 0.2, 140, 120, 0.7, true, 0);
  else if (Name == "BattleStart")
    Tone(S, 0.5, 200, 1600, 0.7, true, 0.3);
  else if (Name == "Escape")
    Tone(S, 0.3, 1500, 300, 0.5, false, 0.2);
  else if (Name == "EnemyAttack")
    Tone(S, 0.15, 300, 100, 0.8, false, 0.6);
  else if (Name == "EnemyDamage")
    Tone(S, 0.12, 200, 80, 0.9, false, 0.8);
  else if (Name == "HeroDamage")
    Tone(S, 0.2, 160, 60, 0.9, true, 0.5);
  else if (Name == "Evasion")
    Tone(S, 0.1, 600, 1400, 0.5, false, 0);
  else if (Name == "EnemyDeath")
    Tone(S, 0.5, 500, 50, 0.8, true, 0.4);
  else if (Name == "ItemUse")
    Tone(S, 0.08, 660, 660, 0.5, false, 0), Tone(S, 0.08, 990, 990, 0.5, false, 0),
        Tone(S, 0.16, 1320, 1320, 0.5, false, 0);
  else
    Tone(S, 0.1, 440, 440, 0.5, false, 0);
  return WaveFile(S, SoundRate);
}

// Writes a 44-byte header and then the samples, as mono 16-bit PCM. Numbers are stored low byte
// first.
std::vector<uint8_t> WaveFile(const std::vector<int16_t> &Samples, int32_t Rate) {
  std::vector<uint8_t> Out;
  auto Put = [&](uint32_t V, int Bytes) {
    for (int K = 0; K < Bytes; ++K)
      Out.push_back(uint8_t(V >> (8 * K)));
  };
  auto Tag = [&](const char *T) {
    for (int K = 0; K < 4; ++K)
      Out.push_back(uint8_t(T[K]));
  };
  const uint32_t Data = uint32_t(Samples.size() * 2);
  Out.reserve(44 + Data);
  // The RIFF size leaves out its own first 8 bytes: 1000 samples are 2000 data bytes, a size field
  // of 2036 and a file of 2044 bytes.
  Tag("RIFF"), Put(36 + Data, 4), Tag("WAVE");
  // In order: the chunk length, PCM, one channel, the sample rate, bytes a second, bytes a sample
  // and bits a sample. A change to stereo or another sample width would have to alter several of
  // these together.
  Tag("fmt "), Put(16, 4), Put(1, 2), Put(1, 2), Put(uint32_t(Rate), 4), Put(uint32_t(Rate) * 2, 4),
      Put(2, 2), Put(16, 2);
  Tag("data"), Put(Data, 4);
  for (int16_t V : Samples)
    Put(uint16_t(V), 2);
  return Out;
}

} // namespace fbw::sample
