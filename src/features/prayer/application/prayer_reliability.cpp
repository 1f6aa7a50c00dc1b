/*
 * Turns a loosely typed status map and a set of stored confirmations into an ordered list of
 * checks, and maps a check to the settings steps that satisfy it. Device family and SDK level,
 * both read from the same map, decide which checks are listed at all. A value that is absent or of
 * an unexpected type drops its check instead of counting as not ready. The manual checks take
 * their result from the confirmations alone, which PrayerManualReviews loads from preferences and
 * writes back before it publishes a new set.
 */
#include "features/prayer/application/prayer_reliability.h"

#include <algorithm>

#include "core/storage/shared_preferences_provider.h"

namespace orvanta {
namespace {

struct Named {
  PrayerPermission permission;
  std::string_view name;
};
// Both lookups scan this table, so an enum value without a row would get an empty name and could
// not be found by name. The manual names are also written to preferences: changing one would make
// confirmations already stored under the old text stop matching.
constexpr Named kNames[] = {
    {PrayerPermission::notifications, "notifications"}, {PrayerPermission::exact, "exact"},
    {PrayerPermission::fullScreen, "fullScreen"},       {PrayerPermission::playbackChannel, "playbackChannel"},
    {PrayerPermission::battery, "battery"},             {PrayerPermission::volume, "volume"},
    {PrayerPermission::autostart, "autostart"},         {PrayerPermission::backgroundPopup, "backgroundPopup"},
};

// nullopt means "not recognised" and is kept apart from PrayerDeviceFamily::android, so that the
// caller can go on to the next key before settling for the default.
std::optional<PrayerDeviceFamily> familyOf(const QString& text) {
  const QString name = text.trimmed().toLower();
  if (name == u"xiaomi" || name == u"redmi" || name == u"poco") return PrayerDeviceFamily::xiaomi;
  if (name == u"samsung") return PrayerDeviceFamily::samsung;
  if (name == u"huawei" || name == u"honor") return PrayerDeviceFamily::huawei;
  for (const char* other : {"oppo", "realme", "oneplus", "vivo", "iqoo", "asus"}) {
    if (name == QLatin1String(other)) return PrayerDeviceFamily::otherAutostart;
  }
  return std::nullopt;
}

bool isBool(const QVariant& value) { return value.typeId() == QMetaType::Bool; }

// Bool and text are left out on purpose of the conversion that follows: QVariant would turn true
// into 1 and "31" into 31, and a wrongly typed entry would pass as a level or a volume.
bool isNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

std::optional<int> sdkOf(const QVariantMap& status) {
  const QVariant value = status.value(QStringLiteral("sdkInt"));
  if (!isNumber(value)) return std::nullopt;
  return value.toInt();
}

}  // namespace

std::string_view prayerPermissionName(PrayerPermission permission) {
  for (const Named& n : kNames) {
    if (n.permission == permission) return n.name;
  }
  return {};
}

std::optional<PrayerPermission> prayerPermissionFromName(std::string_view name) {
  for (const Named& n : kNames) {
    if (n.name == name) return n.permission;
  }
  return std::nullopt;
}

bool isManualCheck(PrayerPermission permission) {
  return permission == PrayerPermission::autostart || permission == PrayerPermission::backgroundPopup;
}

PrayerDeviceFamily prayerDeviceFamily(const QVariantMap& status) {
  // The first key that names a known family wins. With manufacturer "unknown" and brand " POCO ",
  // the first gives nullopt, the second is trimmed and lowered to "poco", and the result is
  // xiaomi.
  for (const char* key : {"manufacturer", "brand"}) {
    const QVariant value = status.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString) continue;
    if (const auto family = familyOf(value.toString())) return *family;
  }
  return PrayerDeviceFamily::android;
}

std::vector<PrayerPermissionCheck> prayerPermissionChecks(const QVariantMap& status,
                                                          const std::set<std::string>& reviews) {
  std::vector<PrayerPermissionCheck> checks;
  if (status.isEmpty()) return checks;
  const PrayerDeviceFamily family = prayerDeviceFamily(status);
  const std::optional<int> sdk = sdkOf(status);
  // An unknown SDK level counts as new enough, which leaves the decision to whether the status
  // holds a value. At level 30, playbackChannel is offered (30 >= 26), while exact (31) and
  // fullScreen (34) are not.
  const auto atLeast = [&](int level) { return !sdk || *sdk >= level; };
  const std::pair<PrayerPermission, bool> candidates[] = {
      {PrayerPermission::notifications, true},     {PrayerPermission::exact, atLeast(31)},
      {PrayerPermission::fullScreen, atLeast(34)}, {PrayerPermission::playbackChannel, atLeast(26)},
      {PrayerPermission::battery, true},
  };
  for (const auto& [permission, offered] : candidates) {
    // The name is passed with its length because a string_view does not promise a terminating
    // null. A missing key gives an invalid QVariant, which fails isBool, so the check is left out.
    const QVariant value = status.value(QString::fromLatin1(prayerPermissionName(permission).data(),
                                                            qsizetype(prayerPermissionName(permission).size())));
    if (offered && isBool(value)) checks.push_back({permission, value.toBool()});
  }
  // The volume is read from "alarmVolume", not from its name in kNames. A volume of 0 still lists
  // the check, as not ready; a missing one lists nothing.
  if (const QVariant volume = status.value(QStringLiteral("alarmVolume")); isNumber(volume)) {
    checks.push_back({PrayerPermission::volume, volume.toDouble() > 0});
  }
  // That leaves xiaomi, huawei and otherAutostart. The status has no say in whether this check is
  // ready; only a stored confirmation does.
  if (family != PrayerDeviceFamily::android && family != PrayerDeviceFamily::samsung) {
    checks.push_back({PrayerPermission::autostart, reviews.contains("autostart")});
  }
  if (family == PrayerDeviceFamily::xiaomi) {
    checks.push_back({PrayerPermission::backgroundPopup, reviews.contains("backgroundPopup")});
  }
  return checks;
}

std::vector<GuideStep> prayerGuideSteps(PrayerPermission permission, PrayerDeviceFamily family,
                                        std::optional<int> sdkInt) {
  using A = GuideStepAction;
  switch (permission) {
    case PrayerPermission::notifications:
      // An unknown SDK level takes the shorter path below, the same as level 26 and up.
      if (sdkInt && *sdkInt < 26) {
        return {{A::open, "Notifications", "App info"}, {A::enable, "Allow notifications", "Notifications"}};
      }
      return {{A::enable, "Allow notifications", "Notifications"}};
    case PrayerPermission::exact:
      return {{A::enable, "Allow setting alarms and reminders", "Alarms & reminders"}};
    case PrayerPermission::fullScreen:
      return {{A::enable, "Allow full screen alerts", "Full screen alerts"}};
    case PrayerPermission::playbackChannel:
      return {{A::open, "Adhan playback", "Notification categories"}, {A::select, "Alert", "Adhan playback"}};
    case PrayerPermission::volume:
      return {{A::raise, "Alarm volume", "Sound & vibration"}};
    case PrayerPermission::battery:
      if (family == PrayerDeviceFamily::samsung) {
        return {{A::enable, "Allow background activity", "Battery optimization"},
                {A::open, "Background usage limits", "Battery"},
                {A::add, "Orvanta", "Never sleeping apps"}};
      }
      // Only the option in the last step depends on the family here; huawei and otherAutostart get
      // the same text as android.
      return {{A::enable, "Allow background activity", "Battery optimization"},
              {A::open, "Battery", "App info"},
              {A::select, family == PrayerDeviceFamily::xiaomi ? "No restrictions" : "Unrestricted", "Battery"}};
    case PrayerPermission::autostart:
      if (family == PrayerDeviceFamily::xiaomi) {
        return {{A::open, "Permissions", "Apps"}, {A::enable, "Orvanta", "Background autostart"}};
      }
      if (family == PrayerDeviceFamily::huawei) {
        return {{A::open, "Manage manually", "App launch"},
                {A::enable, "Auto-launch / Run in background", "Manage manually"}};
      }
      return {{A::search, "Auto launch / Startup manager", "Settings"}, {A::enable, "Orvanta", "Auto launch"}};
    case PrayerPermission::backgroundPopup:
      return {{A::open, "Other permissions", "App info"},
              {A::open, "Open new windows while running in the background", "Other permissions"},
              {A::select, "Always allow", "Background windows"}};
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new permission has no case.
  return {};
}

const state::NotifierProvider<PrayerManualReviews> prayerManualReviewsProvider{"prayerManualReviewsProvider"};

std::set<std::string> PrayerManualReviews::build(state::Ref ref) {
  const auto store = ref.watch(sharedPreferencesProvider);
  // The set is sorted and drops duplicates, so the stored order survives only in order_. A missing
  // list counts as no confirmations.
  order_ = store->getStringList(kKey).value_or(std::vector<std::string>{});
  return std::set<std::string>(order_.begin(), order_.end());
}

QCoro::Task<bool> PrayerManualReviews::markReviewed(PrayerPermission permission) {
  const std::string name(prayerPermissionName(permission));
  // The change is made on a copy, so a refused or failed write leaves order_ as it was. A name
  // already present is not added twice, though the list is still written.
  std::vector<std::string> next = order_;
  if (std::find(next.begin(), next.end(), name) == next.end()) next.push_back(name);
  const auto alive = aliveToken();
  bool stored = false;
  try {
    stored = ref().read(sharedPreferencesProvider)->setStringList(kKey, next);
  } catch (const std::exception&) {
    co_return false;
  }
  if (!stored) co_return false;
  if (alive) {
    // order_ and the published set change together and only after the store accepted the list;
    // otherwise the next call would build on entries that were never saved.
    order_ = next;
    setState(std::set<std::string>(next.begin(), next.end()));
  }
  co_return true;
}

}  // namespace orvanta
