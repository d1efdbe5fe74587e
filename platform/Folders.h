// The user's special folders (documents, desktop), as absolute paths
// without a trailing separator; empty when the folder cannot be found.
#pragma once
#include <string>

namespace fbw {

class Folders {
public:
  virtual ~Folders() = default;
  virtual std::string Documents() = 0;
  virtual std::string Desktop() = 0;
  // The user's home, under which settings live.
  virtual std::string Home() = 0;
};

} // namespace fbw
