#pragma once
// Reads the adhan screen's art from a folder: hadiths_namaz.json and the
// pattern files adhan_hadith_pattern.xml, _b.xml and _e.xml (in that order).
// A missing, oversized or unparsable hadith file gives no art; a pattern file
// that is missing or broken is left out. Nothing is logged.

#include <memory>

#include <QString>

#include "features/prayer/domain/windows_adhan_art.h"

namespace orvanta {

// Files larger than this are not art of ours and are treated as unreadable.
inline constexpr qint64 kMaxAdhanArtFileBytes = 4 * 1024 * 1024;

std::shared_ptr<const WindowsAdhanArt> loadWindowsAdhanArt(const QString& folder);

// The art of this run from <program folder>/adhan: read on the first call,
// and every later call returns the same result, none included.
std::shared_ptr<const WindowsAdhanArt> windowsAdhanArtOfThisRun();

}  // namespace orvanta
