#pragma once

#include "runner/core/startup/startup_entry.h"

namespace orvanta::runner {

// The Windows registry, as the startup entry reads and writes it.
class Win32Registry : public RegistryAccess {
 public:
  std::optional<std::vector<std::uint8_t>> readStringBytes(RegistryRoot root, const std::u16string& key,
                                                             const std::u16string& name) override;
  bool writeString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                   const std::u16string& text) override;
  RegistryDelete deleteValue(RegistryRoot root, const std::u16string& key, const std::u16string& name) override;
  bool equalIgnoringCase(const std::u16string& a, const std::u16string& b) const override;
};

}  // namespace orvanta::runner
