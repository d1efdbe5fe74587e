// A checked reference to one branch byte of one interpreter frame. The
// message box (a choice, the inn) and the scenes an event opens (battle,
// shop) write the outcome of a branch opener into the byte of the opener's
// indent. They keep the byte as this reference, naming the owning
// interpreter, the frame and the indent, never as a raw pointer: by the time
// the outcome arrives the frame may have ended, the interpreter may have been
// freed (a map event's own interpreter dies with its map) or the frame's
// branch block may have grown. Writing through a reference whose interpreter
// or frame is gone does nothing; reading it gives -1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace fbw {

class TVekgBaseScripter;

// Lives as long as its interpreter; references hold it weakly.
struct TVekgScripterAnchor {
  TVekgBaseScripter *Scripter = nullptr;
};

class TVekgBranchTarget {
public:
  TVekgBranchTarget() = default;
  TVekgBranchTarget(std::nullptr_t) {}
  TVekgBranchTarget(std::weak_ptr<TVekgScripterAnchor> AOwner, uint64_t AFrameSerial, int32_t AIndent)
      : Owner(std::move(AOwner)), FrameSerial(AFrameSerial), BranchIndent(AIndent) {}

  // A branch byte was named (it may be gone since).
  bool IsSet() const { return FrameSerial != 0; }
  // The interpreter and the frame still exist.
  bool IsLive() const { return Locate() != nullptr; }
  // Stores the case number; false, storing nothing, when the byte is gone.
  bool Write(uint8_t Case) const;
  // The byte's value; -1 when it is gone or none was named.
  int32_t Read() const;
  void Reset() { *this = TVekgBranchTarget(); }
  // The owning interpreter while it exists, else nullptr.
  TVekgBaseScripter *Scripter() const;
  int32_t Indent() const { return BranchIndent; }

  bool operator==(std::nullptr_t) const { return !IsSet(); }

private:
  uint8_t *Locate() const;

  std::weak_ptr<TVekgScripterAnchor> Owner;
  uint64_t FrameSerial = 0;
  int32_t BranchIndent = 0;
};

} // namespace fbw
