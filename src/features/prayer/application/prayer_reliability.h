#pragma once
// The playback checks of the reliability screen, read from the platform's
// playback status map (empty in this build, so there are no checks here),
// the manual confirmations the user stored, and the settings guide's steps.
//
//   const auto checks = prayerPermissionChecks(status, reviews);   // in order
//   const auto steps = prayerGuideSteps(PrayerPermission::battery, PrayerDeviceFamily::samsung, 34);
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QCoroTask>
#include <QVariantMap>

#include "core/state/state.h"

namespace orvanta {

enum class PrayerPermission { notifications, exact, fullScreen, playbackChannel, battery, volume, autostart, backgroundPopup };
enum class PrayerDeviceFamily { android, samsung, xiaomi, huawei, otherAutostart };

// "notifications", "fullScreen", …: the status key of the automatic checks,
// the stored confirmation of the manual ones.
std::string_view prayerPermissionName(PrayerPermission permission);
std::optional<PrayerPermission> prayerPermissionFromName(std::string_view name);
// The two checks only the user can confirm.
bool isManualCheck(PrayerPermission permission);

struct PrayerPermissionCheck {
  PrayerPermission permission;
  bool ready = false;
  friend bool operator==(const PrayerPermissionCheck&, const PrayerPermissionCheck&) = default;
};

// From "manufacturer", then "brand" (texts, trimmed, any case).
PrayerDeviceFamily prayerDeviceFamily(const QVariantMap& status);

// The checks, in order; none for an empty map.
std::vector<PrayerPermissionCheck> prayerPermissionChecks(const QVariantMap& status,
                                                          const std::set<std::string>& reviews);

enum class GuideStepAction { open, enable, select, add, raise, search };

struct GuideStep {
  GuideStepAction action;
  std::string option;  // the phone's setting names, the same in every language
  std::string screen;
  friend bool operator==(const GuideStep&, const GuideStep&) = default;
};

std::vector<GuideStep> prayerGuideSteps(PrayerPermission permission, PrayerDeviceFamily family,
                                        std::optional<int> sdkInt);

// The confirmations of the manual checks, under "audio.manualPermissionReviews".
class PrayerManualReviews : public state::Notifier<std::set<std::string>> {
 public:
  static constexpr const char* kKey = "audio.manualPermissionReviews";
  std::set<std::string> build(state::Ref ref) override;
  // True once stored; false when the store refused (the state stays).
  QCoro::Task<bool> markReviewed(PrayerPermission permission);

 private:
  std::vector<std::string> order_;  // first confirmation first, as stored
};

extern const state::NotifierProvider<PrayerManualReviews> prayerManualReviewsProvider;

}  // namespace orvanta
