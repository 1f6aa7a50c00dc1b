#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orvanta::runner {

// UTF-8 of a UTF-16 text: null gives "", at most 32767 units are read, and an
// unpaired surrogate (or any failed conversion) gives "".
std::string WideToUtf8(const wchar_t* text);

// UTF-16 of a UTF-8 text; invalid UTF-8 gives "".
std::wstring Utf8ToWide(const std::string& text);

// The process command line split by the shell's rules, without the program
// name, each argument in UTF-8. Empty when the split fails.
std::vector<std::string> ReadLaunchArguments();

// Full path of the running program file; empty when Windows reports none or
// the path may have been cut.
std::wstring ProgramPath();

inline std::u16string ToU16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }
inline std::wstring FromU16(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace orvanta::runner
