// TMultiInput: the input sampler. A periodic 10 ms timer samples keyboard,
// mouse buttons and one joystick into the held mask and gathers every new
// press; once a frame the main loop latches them with Update into the masks
// the game reads (Buttons, Pressed, Repeated, Direction). A press shorter
// than a frame is never lost, and every part of the game sees the same
// input during one frame.
#pragma once
#include <atomic>
#include <cstdint>

#include "media/Exceptions.h"

namespace fbw {

// Bit numbers of the input masks.
enum TInputButton : int32_t {
  ibDown = 0,
  ibLeft = 1,
  ibRight = 2,
  ibUp = 3,
  ibDecision = 4,
  ibCancel = 5,
  ibMouseLeft = 6,
  ibMouseRight = 7,
  ibShift = 8,
  ibCtrl = 9,
  ibDigit0 = 10,
  ibDigit9 = 19,
  ibPlus = 20,
  ibMinus = 21,
  ibMultiply = 22,
  ibDivide = 23,
  ibDecimal = 24
};
inline constexpr int32_t InputButtonCount = 25;

enum TInputDirection : int32_t { idNone = 0, idDown = 2, idLeft = 4, idRight = 6, idUp = 8 };

// The timer could not be started.
class EOutOfResources : public Exception {
public:
  using Exception::Exception;
};

// A 32-bit mask that the sampler's thread may clear while the main thread
// reads it: one aligned word, read and written whole.
class TInputMask {
public:
  TInputMask() = default;
  TInputMask(const TInputMask &O) : V(O.V.load(std::memory_order_relaxed)) {}
  TInputMask &operator=(uint32_t X) {
    V.store(X, std::memory_order_relaxed);
    return *this;
  }
  TInputMask &operator=(const TInputMask &O) { return *this = static_cast<uint32_t>(O); }
  operator uint32_t() const { return V.load(std::memory_order_relaxed); }

private:
  std::atomic<uint32_t> V{0};
};

class TMultiInput {
public:
  // Fills the key table, calibrates the joystick and starts the 10 ms
  // timer; EOutOfResources "Timer could not be found." when it cannot.
  TMultiInput();
  ~TMultiInput();
  TMultiInput(const TMultiInput &) = delete;
  TMultiInput &operator=(const TMultiInput &) = delete;

  // Latches this frame's input (once a frame).
  void Update();
  // Update twice: nothing pressed before counts as newly pressed afterwards.
  void Flush();
  // One sample of the devices; the timer calls it every 10 ms.
  void Sample();
  void CalibrateJoystick();

  int32_t JoystickId = 0;
  int32_t RepeatInterval = 4;
  // Per mask bit, up to 8 virtual-key codes; 0 is an empty slot.
  int32_t KeyTable[InputButtonCount][8] = {};

  // This frame's input, read by the game.
  TInputMask Buttons, Pressed, Repeated;
  TInputDirection Direction = idNone;

  uint32_t JoyLeft = 0, JoyRight = 0, JoyUp = 0, JoyDown = 0;
  int32_t RepeatButton = 0;
  int32_t RepeatCounter = 0;
  int32_t AxisPreference = 0; // 0: the horizontal axis wins, 1: the vertical
  bool NoJoystick = true;

private:
  void RepeatStep();
  void DirectionStep();

  int TimerId = 0;
  // Changes the key state told of, and the count the last sample saw (the
  // sampler's timer alone); whether the key state is told to tell them.
  std::atomic<uint32_t> Changes{0};
  uint32_t SampledAt = ~0u;
  bool Notified = false;
  // Written by the sampler's timer, taken by Update.
  std::atomic<uint32_t> SampledButtons{0};
  std::atomic<uint32_t> PressedSinceFrame{0};
};

} // namespace fbw
