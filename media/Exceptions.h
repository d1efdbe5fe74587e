// The exception family of the program. Every failure the game reports
// derives from Exception and carries the message the error box shows.
// The control-flow exceptions (return to the title, silent end) derive from
// nothing, so catch-alls for Exception never swallow them.
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace fbw {

class Exception : public std::exception {
public:
  explicit Exception(std::string Message) : Msg(std::move(Message)) {}
  const char* what() const noexcept override { return Msg.c_str(); }
  const std::string& Message() const { return Msg; }

private:
  std::string Msg;
};

// Memory ran out; the error box says "Insufficient memory.".
class EOutOfMemory : public Exception {
public:
  EOutOfMemory() : Exception("Insufficient memory.") {}
};

// A silent failure: the error box is not shown for it.
class EAbort : public Exception {
public:
  EAbort() : Exception("") {}
};

// A stream could not deliver or take the bytes asked for, or a data file is malformed.
class EReadError : public Exception {
public:
  using Exception::Exception;
};
class EWriteError : public Exception {
public:
  using Exception::Exception;
};

// A list was asked for an index it does not hold, or cannot grow:
// "List index out of bounds (N)".
class EListError : public Exception {
public:
  using Exception::Exception;
  explicit EListError(int32_t Index);
};

// A file could not be opened or created.
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A broken internal invariant: "Assertion failure (Unit, N Line)".
class EAssertionFailed : public Exception {
public:
  using Exception::Exception;
};
[[noreturn]] void AssertFailure(const char* Unit, int Line);

// Back to the title: unwinds every nested loop out of the main loop.
class ENimbraDrawReset {};
// Silent end of the main loop after the application was told to terminate.
class ENimbraDrawAbort {};

} // namespace fbw
