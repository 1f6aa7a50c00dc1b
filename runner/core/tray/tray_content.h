#pragma once

// What the notification-area icon shows and how its menu is laid out:
// decided here, drawn by the Win32 tray icon.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/channels/codec/encodable_value.h"

namespace orvanta::runner {

struct TrayContent {
  std::u16string number;  // empty: the program icon
  std::u16string tooltip;
  std::u16string openText;
  std::u16string exitText;
  bool rightToLeft = false;
  friend bool operator==(const TrayContent&, const TrayContent&) = default;
};

// The content a startup launch shows before the application speaks.
TrayContent defaultTrayContent();

// The content of a "setContent" call; nothing when the arguments are not a
// map. Texts read as mapString; "rtl" counts only as the bool true.
std::optional<TrayContent> readTrayContent(const channels::EncodableValue& arguments);

// The notification area keeps at most 127 characters of a tooltip (plus its
// terminating zero).
inline constexpr std::size_t kMaxTooltipUnits = 127;
// The tooltip cut to kMaxTooltipUnits; a cut never splits a surrogate pair.
std::u16string cutTooltip(std::u16string_view tooltip);

// The icon's edge: the system's small-icon width, but at least 16 pixels.
int trayIconSize(int systemSmallIconWidth);

enum class TrayIconKind { ProgramIcon, DayBadge };
TrayIconKind trayIconKind(const TrayContent& content);

// Geometry of the day badge for an icon of `size` pixels.
struct BadgeMetrics {
  int size = 0;
  int cornerDiameter = 0;  // of the rounded corners' ellipses
  int fontHeight = 0;      // character height, pixels
  friend bool operator==(const BadgeMetrics&, const BadgeMetrics&) = default;
};
BadgeMetrics badgeMetrics(int size);

// Badge fill colour.
inline constexpr std::uint8_t kBadgeRed = 15, kBadgeGreen = 90, kBadgeBlue = 82;

// Bytes per row of the 1-bit transparency mask: rows padded to 16-bit words.
int badgeMaskStride(int size);

// Turns the drawn badge (top-down 32-bit pixels 0xAARRGGBB, alpha ignored)
// into an icon: pixels left black (outside the rounded square) become
// transparent and set their mask bit (leftmost pixel = most significant bit);
// every other pixel becomes fully opaque. Returns the mask; pixels are
// changed in place. `pixels` holds size * size values.
std::vector<std::uint8_t> applyBadgeTransparency(std::span<std::uint32_t> pixels, int size);

// --- Menu -----------------------------------------------------------------

inline constexpr unsigned kTrayOpenCommand = 1;
inline constexpr unsigned kTrayExitCommand = 2;

struct TrayMenuItem {
  unsigned command = 0;  // 0: a separator
  std::u16string text;
  bool isDefault = false;
  friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};
// Open (the default item), a separator, exit.
std::vector<TrayMenuItem> trayMenuItems(const TrayContent& content);

// How the menu is laid out: Persian and Arabic menus read right to left and
// hang to the left of the point they open at.
struct TrayMenuLayout {
  bool rightToLeft = false;
  bool alignRightEdgeToAnchor = false;
  friend bool operator==(const TrayMenuLayout&, const TrayMenuLayout&) = default;
};
TrayMenuLayout trayMenuLayout(const TrayContent& content);

// What an event of the icon's callback message asks for. Event numbers are
// the Windows ones (the low word of lParam).
enum class TrayEventAction { Nothing, ShowMenu, ShowWindow };
TrayEventAction trayEventAction(unsigned event);

// Where the menu opens: the anchor in wParam (behaviour version 4), or the
// cursor position when that version is not in force, for right-button-up,
// or when the anchor is (-1, -1).
struct MenuAnchor {
  bool atCursor = true;
  int x = 0;
  int y = 0;
  friend bool operator==(const MenuAnchor&, const MenuAnchor&) = default;
};
MenuAnchor trayMenuAnchor(unsigned event, std::uintptr_t wparam, bool version4);

namespace tray_event {
inline constexpr unsigned kContextMenu = 0x007B;   // WM_CONTEXTMENU
inline constexpr unsigned kLeftButtonUp = 0x0202;  // WM_LBUTTONUP
inline constexpr unsigned kRightButtonUp = 0x0205; // WM_RBUTTONUP
inline constexpr unsigned kSelect = 0x0400;        // NIN_SELECT
inline constexpr unsigned kKeySelect = 0x0401;     // NIN_KEYSELECT
}  // namespace tray_event

}  // namespace orvanta::runner
