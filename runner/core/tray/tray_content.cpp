/*
 * Makes the tray icon's decisions as functions without shared state: reading the content, choosing
 * icon and menu, masking the badge and interpreting events. A TrayContent, read from a call or the
 * default, is the input for the icon and menu choices. applyBadgeTransparency is the one that
 * changes its input, the pixels.
 */
#include "runner/core/tray/tray_content.h"

#include <algorithm>

#include "runner/core/channel_args.h"

namespace orvanta::runner {

TrayContent defaultTrayContent() { return TrayContent{u"", u"Orvanta", u"Open Orvanta", u"Exit Orvanta", false}; }

std::optional<TrayContent> readTrayContent(const channels::EncodableValue& arguments) {
  const auto* map = arguments.asMap();
  // Arguments of another kind are refused, while a missing text inside the map just reads as
  // empty.
  if (!map) return std::nullopt;
  TrayContent c;
  c.number = mapString(*map, "number");
  c.tooltip = mapString(*map, "tooltip");
  c.openText = mapString(*map, "open");
  c.exitText = mapString(*map, "exit");
  const auto* rtl = map->find("rtl");
  c.rightToLeft = rtl && rtl->asBool() && *rtl->asBool();
  return c;
}

std::u16string cutTooltip(std::u16string_view tooltip) {
  if (tooltip.size() <= kMaxTooltipUnits) return std::u16string(tooltip);
  std::size_t n = kMaxTooltipUnits;
  const char16_t last = tooltip[n - 1];
  // A high surrogate whose partner would be cut off goes too.
  if (last >= 0xD800 && last <= 0xDBFF) --n;
  return std::u16string(tooltip.substr(0, n));
}

int trayIconSize(int systemSmallIconWidth) { return std::max(16, systemSmallIconWidth); }

TrayIconKind trayIconKind(const TrayContent& content) {
  // mapString gives empty text for a missing or invalid number, so those fall back to the program
  // icon.
  return content.number.empty() ? TrayIconKind::ProgramIcon : TrayIconKind::DayBadge;
}

// Whole-number division: size 16 gives 16, 5 and 12.
BadgeMetrics badgeMetrics(int size) { return BadgeMetrics{size, size / 3, (3 * size) / 4}; }

// Rows are padded to 16 bits: 16 pixels take 2 bytes, 20 pixels take 4.
int badgeMaskStride(int size) { return ((size + 15) / 16) * 2; }

// The pixels must hold at least size * size entries, row by row; a set bit in the returned mask
// marks a transparent pixel.
std::vector<std::uint8_t> applyBadgeTransparency(std::span<std::uint32_t> pixels, int size) {
  const int stride = badgeMaskStride(size);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(stride) * size, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint32_t& p = pixels[static_cast<std::size_t>(y) * size + x];
      // The top byte is ignored, so exact black counts as background; a dark colour must differ
      // from 0 to stay visible.
      if ((p & 0x00FFFFFFu) == 0) {
        p = 0;
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1 of its row.
        mask[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
      } else {
        p |= 0xFF000000u;
      }
    }
  }
  return mask;
}

std::vector<TrayMenuItem> trayMenuItems(const TrayContent& content) {
  return {TrayMenuItem{kTrayOpenCommand, content.openText, true}, TrayMenuItem{0, u"", false},
          TrayMenuItem{kTrayExitCommand, content.exitText, false}};
}

TrayMenuLayout trayMenuLayout(const TrayContent& content) {
  return TrayMenuLayout{content.rightToLeft, content.rightToLeft};
}

TrayEventAction trayEventAction(unsigned event) {
  switch (event) {
    case tray_event::kContextMenu:
    case tray_event::kRightButtonUp:
      return TrayEventAction::ShowMenu;
    case tray_event::kLeftButtonUp:
    case tray_event::kSelect:
    case tray_event::kKeySelect:
      return TrayEventAction::ShowWindow;
    default:
      return TrayEventAction::Nothing;
  }
}

MenuAnchor trayMenuAnchor(unsigned event, std::uintptr_t wparam, bool version4) {
  // Signed 16-bit halves, since screens left of or above the main one have negative coordinates:
  // 0xFFF6 is -10.
  const int x = static_cast<std::int16_t>(wparam & 0xFFFF);
  const int y = static_cast<std::int16_t>((wparam >> 16) & 0xFFFF);
  if (!version4 || event == tray_event::kRightButtonUp || (x == -1 && y == -1)) return MenuAnchor{};
  return MenuAnchor{false, x, y};
}

}  // namespace orvanta::runner
