/*
 * Sends one media control command string and returns its error code, with the answer text when the
 * caller wants it.
 */
#include "runner/win32/mci_port.h"

#include <windows.h>
#include <mmsystem.h>

#include "runner/win32/win32_text.h"

namespace orvanta::runner {

std::uint32_t Win32MciPort::send(const std::u16string& command, std::u16string* reply) {
  const std::wstring text = FromU16(command);
  wchar_t buffer[kMciReplyUnits] = {};
  const MCIERROR code = ::mciSendStringW(text.c_str(), reply ? buffer : nullptr, reply ? kMciReplyUnits : 0, nullptr);
  if (reply) {
    // Guarantees an end for the conversion below, even if the answer filled the buffer.
    buffer[kMciReplyUnits - 1] = L'\0';
    *reply = ToU16(buffer);
  }
  return code;
}

}  // namespace orvanta::runner
