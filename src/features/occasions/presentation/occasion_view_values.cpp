/*
 * Turns an occasion, or one entry of an occasion table, into plain QVariantMaps for QML: enums
 * become strings and packed ARGB numbers become QColor. occasionEntryMap first fills a full set of
 * keys with neutral values, then overwrites those that the entry's kind needs, taking the look
 * from occasionTitleLook. Nothing is kept between calls, so a map holds the brightness and
 * language it was made with and has to be made again when either changes.
 */
#include "features/occasions/presentation/occasion_view_values.h"

#include <QColor>

#include "core/app/router/app_routes.h"
#include "core/l10n/qml/qt_text.h"
#include "features/occasions/domain/occasion_title_style.h"

namespace orvanta {
namespace {

QString iconName(OccasionEntryIcon icon) {
  switch (icon) {
    case OccasionEntryIcon::dot: return QStringLiteral("circle");
    case OccasionEntryIcon::flag: return QStringLiteral("flag");
    case OccasionEntryIcon::flagOutlined: return QStringLiteral("outlined_flag");
    case OccasionEntryIcon::event: return QStringLiteral("event");
    // Leaves the switch for the return below it, so a value outside the enum still gives a name.
    // With no default label, a compiler can warn when a new icon has no case.
    case OccasionEntryIcon::calendar: break;
  }
  return QStringLiteral("calendar_today");
}

QString kindName(OccasionEntryKind kind) {
  switch (kind) {
    case OccasionEntryKind::occasion: return QStringLiteral("occasion");
    case OccasionEntryKind::continuingHoliday: return QStringLiteral("continuing");
    case OccasionEntryKind::personalEvent: return QStringLiteral("personal");
    case OccasionEntryKind::deviceEvent: break;
  }
  return QStringLiteral("device");
}

}  // namespace

QVariantMap occasionTitleLook(const Occasion& occasion, Brightness brightness, std::uint32_t onSurface,
                              const AppLocalizations& texts) {
  const OccasionTitleStyle style = OccasionTitleStyle::of(occasion, brightness, onSurface);
  // fromRgba keeps the alpha byte, which the QColor(QRgb) constructor drops: 0x80FF0000 stays a
  // half-transparent red. The icon colour starts as the text colour and the mood strings start
  // empty, which is what a title without a mood keeps.
  QVariantMap look{{"styled", true},
                   {"hasFill", style.fill.has_value()},
                   {"fill", style.fill ? QColor::fromRgba(*style.fill) : QColor(Qt::transparent)},
                   {"textColor", QColor::fromRgba(style.textColor)},
                   {"bold", style.bold},
                   {"moodIcon", QString()},
                   {"moodTooltip", QString()},
                   {"iconColor", QColor::fromRgba(style.textColor)}};
  if (style.icon) {
    look["moodIcon"] = QString::fromStdString(std::string(moodIconName(*style.icon)));
    // Each mood other than joy takes the mourning text, so a further mood would need its own
    // branch here.
    look["moodTooltip"] =
        QString::fromStdString(std::string(texts.text(*style.icon == OccasionMood::joy ? "moodJoy" : "moodMourning")));
    look["iconColor"] = QColor::fromRgba(style.iconColor);
  }
  return look;
}


QVariantMap occasionEntryMap(const OccasionTableEntry& entry, IsoDay day, Brightness brightness,
                             std::uint32_t onSurface, const AppLocalizations& texts) {
  QVariantMap map{{"kind", kindName(entry.kind)},
                  {"icon", iconName(entry.icon)},
                  {"iconSize", entry.iconSize},
                  {"color", QColor::fromRgba(entry.argb)},
                  {"title", q(entry.title)},
                  {"description", q(entry.description)},
                  {"badge", q(entry.badge)},
                  {"trailing", q(entry.trailing)},
                  {"onSurface", entry.onSurface},
                  {"route", QString()},
                  {"occasion", QVariant()},
                  {"look", QVariantMap{{"styled", false}}}};
  // The reference is tested as well as the kind because the look dereferences it; an occasion
  // entry without one keeps the unstyled look and an invalid handle.
  if (entry.kind == OccasionEntryKind::occasion && entry.occasion) {
    map["occasion"] = occasionHandle(entry.occasion);
    map["look"] = occasionTitleLook(*entry.occasion, brightness, onSurface, texts);
  }
  if (entry.kind == OccasionEntryKind::personalEvent) {
    map["route"] = AppRoutes::reminderEdit(q(entry.eventId), q(IsoDates::format(day)));
  }
  return map;
}

}  // namespace orvanta
