#include "runner/win32/win32_registry.h"

#include <windows.h>

#include "runner/win32/win32_text.h"

namespace orvanta::runner {

namespace {
HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }
}  // namespace

std::optional<std::vector<std::uint8_t>> Win32Registry::readStringBytes(RegistryRoot root, const std::u16string& key,
                                                                          const std::u16string& name) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(RootKey(root), FromU16(key).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::wstring valueName = FromU16(name);
  DWORD type = 0;
  DWORD size = 0;
  std::optional<std::vector<std::uint8_t>> out;
  if (::RegQueryValueExW(opened, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::vector<std::uint8_t> bytes(size);
    // The value may change between the two reads; the second size counts.
    if (::RegQueryValueExW(opened, valueName.c_str(), nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      bytes.resize(std::min<std::size_t>(size, bytes.size()));
      out = std::move(bytes);
    }
  }
  ::RegCloseKey(opened);
  return out;
}

bool Win32Registry::writeString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                                const std::u16string& text) {
  HKEY opened = nullptr;
  if (::RegCreateKeyExW(RootKey(root), FromU16(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring value = FromU16(text);
  const LSTATUS status =
      ::RegSetValueExW(opened, FromU16(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(opened);
  return status == ERROR_SUCCESS;
}

RegistryDelete Win32Registry::deleteValue(RegistryRoot root, const std::u16string& key, const std::u16string& name) {
  const LSTATUS status = ::RegDeleteKeyValueW(RootKey(root), FromU16(key).c_str(), FromU16(name).c_str());
  if (status == ERROR_SUCCESS) return RegistryDelete::Deleted;
  if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) return RegistryDelete::Absent;
  return RegistryDelete::Failed;
}

bool Win32Registry::equalIgnoringCase(const std::u16string& a, const std::u16string& b) const {
  const std::wstring wa = FromU16(a);
  const std::wstring wb = FromU16(b);
  return ::CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace orvanta::runner
