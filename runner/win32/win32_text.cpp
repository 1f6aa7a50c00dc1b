#include "runner/win32/win32_text.h"

#include <shellapi.h>

#include "runner/core/text_utf.h"

namespace orvanta::runner {

std::string WideToUtf8(const wchar_t* text) {
  if (!text) return {};
  std::size_t n = 0;
  while (n < kMaxUtf16Units && text[n]) ++n;
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), n));
}

std::wstring Utf8ToWide(const std::string& text) { return FromU16(utf8ToUtf16(text)); }

std::vector<std::string> ReadLaunchArguments() {
  std::vector<std::string> out;
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!argv) return out;
  for (int i = 1; i < count; ++i) out.push_back(WideToUtf8(argv[i]));
  ::LocalFree(argv);
  return out;
}

std::wstring ProgramPath() {
  std::wstring buffer(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n == 0 || n >= buffer.size()) return {};
  buffer.resize(n);
  return buffer;
}

}  // namespace orvanta::runner
