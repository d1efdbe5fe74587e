// The services both backends share: files and folders through POSIX calls,
// the settings file under the user's configuration folder, and the XDG user
// folders. The mains build them with the folders of the run.
#pragma once
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

namespace fbw {

std::unique_ptr<Files> CreatePosixFiles();
// Settings kept in ConfigHome/Quorvane/FBWKIT.conf, one Key=Value a line.
std::unique_ptr<Settings> CreateFileSettings(const std::string &ConfigHome);
// Documents and desktop from ConfigHome/user-dirs.dirs, else the usual
// folders under Home when they exist.
std::unique_ptr<Folders> CreateXdgFolders(const std::string &Home, const std::string &ConfigHome);

// $HOME (or the password entry's home), and $XDG_CONFIG_HOME or Home/.config.
std::string UserHomeFromEnvironment();
std::string ConfigHomeFromEnvironment(const std::string &Home);

// Lexically normalised absolute form of Path (relative to the current folder).
std::string AbsolutePath(const std::string &Path);

} // namespace fbw
