#pragma once

// The run-at-startup entry: the per-user "Run" value that starts the
// installed program hidden in the notification area at sign-in.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvanta::runner {

enum class RegistryRoot { CurrentUser, LocalMachine };

enum class RegistryDelete { Deleted, Absent, Failed };

// The registry as the startup entry uses it.
class RegistryAccess {
 public:
  virtual ~RegistryAccess() = default;
  // The stored bytes of a REG_SZ value; nothing when it is missing, of
  // another type or cannot be read.
  virtual std::optional<std::vector<std::uint8_t>> readStringBytes(RegistryRoot root, const std::u16string& key,
                                                                     const std::u16string& name) = 0;
  // Writes a REG_SZ value with its terminating zero, creating the key.
  virtual bool writeString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                           const std::u16string& text) = 0;
  // Absent: the value or its key did not exist.
  virtual RegistryDelete deleteValue(RegistryRoot root, const std::u16string& key, const std::u16string& name) = 0;
  // Path comparison the way the system compares file names: ignoring case.
  virtual bool equalIgnoringCase(const std::u16string& a, const std::u16string& b) const = 0;
};

inline constexpr const char16_t* kInstallKey = u"Software\\Orvanta";
inline constexpr const char16_t* kInstalledExecutableValue = u"InstalledExecutable";
inline constexpr const char16_t* kRunKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char16_t* kRunValue = u"Orvanta";
// Longest startup command ever written.
inline constexpr std::size_t kMaxStartupCommandUnits = 260;

// The text of a stored REG_SZ value: fewer than 2 bytes is empty; otherwise
// the UTF-16 units up to the first zero unit. A value stored without its
// terminating zero keeps its last character.
std::u16string registryText(std::span<const std::uint8_t> bytes);

std::u16string readRegistryString(RegistryAccess& registry, RegistryRoot root, const std::u16string& key,
                                  const std::u16string& name);

class StartupEntry {
 public:
  StartupEntry(RegistryAccess& registry, std::u16string programPath)
      : registry_(registry), programPath_(std::move(programPath)) {}

  // "\"<program path>\" --windows-startup" when the program is the installed
  // one (same path ignoring case); else empty.
  std::u16string command() const;
  // Nothing when there is no command; else whether the run value holds it
  // (ignoring case).
  std::optional<bool> isEnabled() const;
  // Writes (true) or removes (false) the run value; whether that was done.
  bool setEnabled(bool enabled);

 private:
  RegistryAccess& registry_;
  std::u16string programPath_;
};

}  // namespace orvanta::runner
