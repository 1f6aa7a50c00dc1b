/*
 * Builds the startup command and compares, writes or deletes it in the user's run value. The gate
 * is command(): it is empty unless the running path matches the installed path from the
 * machine-wide key, and then isEnabled and setEnabled stop before touching the run value.
 */
#include "runner/core/startup/startup_entry.h"

namespace orvanta::runner {

std::u16string registryText(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return {};
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Low byte first: 4F 00 gives 0x004F, the letter O. The loop bound leaves out an odd last
    // byte.
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

std::u16string readRegistryString(RegistryAccess& registry, RegistryRoot root, const std::u16string& key,
                                  const std::u16string& name) {
  const auto bytes = registry.readStringBytes(root, key, name);
  return bytes ? registryText(*bytes) : std::u16string();
}

std::u16string StartupEntry::command() const {
  const std::u16string installed =
      readRegistryString(registry_, RegistryRoot::LocalMachine, kInstallKey, kInstalledExecutableValue);
  if (programPath_.empty() || installed.empty() || !registry_.equalIgnoringCase(programPath_, installed)) return {};
  return u"\"" + programPath_ + u"\" --windows-startup";
}

std::optional<bool> StartupEntry::isEnabled() const {
  const std::u16string cmd = command();
  if (cmd.empty()) return std::nullopt;
  const std::u16string stored = readRegistryString(registry_, RegistryRoot::CurrentUser, kRunKey, kRunValue);
  return registry_.equalIgnoringCase(stored, cmd);
}

bool StartupEntry::setEnabled(bool enabled) {
  const std::u16string cmd = command();
  if (cmd.empty()) return false;
  if (enabled) {
    // An overlong command is refused before the write, so an earlier value stays as it was.
    if (cmd.size() > kMaxStartupCommandUnits) return false;
    return registry_.writeString(RegistryRoot::CurrentUser, kRunKey, kRunValue, cmd);
  }
  // An absent value counts as removed, so turning the entry off twice succeeds.
  return registry_.deleteValue(RegistryRoot::CurrentUser, kRunKey, kRunValue) != RegistryDelete::Failed;
}

}  // namespace orvanta::runner
