// Persistent per-user values: stands for the registry value and win.ini
// profile entries. Keys are plain names such as "RuntimePackagePath".
#pragma once
#include <optional>
#include <string>

namespace fbw {

class Settings {
public:
  virtual ~Settings() = default;
  virtual std::optional<std::string> Get(const std::string& Key) = 0;
  virtual void Set(const std::string& Key, const std::string& Value) = 0;
};

} // namespace fbw
