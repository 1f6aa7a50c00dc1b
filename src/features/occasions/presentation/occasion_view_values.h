#pragma once
// Internal: how occasions and their title styles reach QML. An occasion
// travels as an opaque handle (the shared object itself, so two occasions
// with equal fields stay apart); its title's look as a small map for
// OccasionTitleView.
#include <QVariant>
#include <QVariantMap>

#include "core/design_system/app_theme.h"
#include "core/l10n/app_localizations.h"
#include "features/occasions/application/month_occasions_rows.h"
#include "features/occasions/domain/occasion.h"

Q_DECLARE_METATYPE(orvanta::OccasionRef)

namespace orvanta {

inline QVariant occasionHandle(const OccasionRef& occasion) { return QVariant::fromValue(occasion); }
// Null when the value holds no occasion.
inline OccasionRef occasionOf(const QVariant& handle) {
  return handle.canConvert<OccasionRef>() ? handle.value<OccasionRef>() : OccasionRef();
}

// "styled", "hasFill", "fill", "textColor", "bold", "moodIcon",
// "moodTooltip", "iconColor" (the properties of OccasionTitleView).
QVariantMap occasionTitleLook(const Occasion& occasion, Brightness brightness, std::uint32_t onSurface,
                              const AppLocalizations& texts);

// One entry of a day row or a search result: "kind", "icon", "iconSize",
// "color", "title", "description", "badge", "trailing", "onSurface",
// "route" (a personal event's editor), "occasion" (handle), "look".
QVariantMap occasionEntryMap(const OccasionTableEntry& entry, IsoDay day, Brightness brightness,
                             std::uint32_t onSurface, const AppLocalizations& texts);

}  // namespace orvanta
