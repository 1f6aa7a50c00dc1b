/*
 * Builds what the hijri offset section displays from six providers and passes the user's choice
 * back to the settings controller. Completion in QML finds the scope through the settings view
 * model and calls bind(), which listens to the providers; a change in one of them runs refresh(),
 * which recomputes everything and emits one signal. choose() writes to the controller and leaves
 * the displayed state alone, which follows through the listeners.
 */
#include "features/settings/presentation/hijri_offset_section_model.h"

#include <QDebug>
#include <QQmlEngine>
#include <cmath>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/qml/qt_text.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/presentation/settings_view_model.h"

namespace orvanta {

HijriOffsetSectionModel::HijriOffsetSectionModel(QObject* parent) : QObject(parent) {}

HijriOffsetSectionModel::~HijriOffsetSectionModel() = default;

void HijriOffsetSectionModel::componentComplete() {
  QQmlEngine* engine = qmlEngine(this);
  // An object created from C++ has no engine; its owner calls bind() instead.
  if (!engine) return;
  if (state::ProviderContainer* scope = SettingsViewModel::instance(*engine)->scope()) {
    bind(*scope);
  } else {
    qWarning("settings.not_attached: the hijri offset section has no settings to show");
  }
}

void HijriOffsetSectionModel::bind(state::ProviderContainer& scope) {
  scope_ = &scope;
  // Drops the subscriptions of an earlier bind() and restarts the count that refresh() checks.
  subscriptions_.clear();
  auto update = [this](const auto&...) { refresh(); };
  subscriptions_.push_back(scope.listen(settingsControllerProvider, update));
  subscriptions_.push_back(scope.listen(currentHijriMonthProvider, update));
  subscriptions_.push_back(scope.listen(serverHijriMonthOffsetsProvider, update));
  subscriptions_.push_back(scope.listen(effectiveHijriDayOffsetProvider, update));
  subscriptions_.push_back(scope.listen(todayProvider, update));
  subscriptions_.push_back(scope.listen(calendarConverterProvider, update));
  refresh();
}

void HijriOffsetSectionModel::refresh() {
  // Six is the number of listen calls in bind(), and the two must be changed together: with a
  // larger number here the section would stay empty. A callback during subscribing is skipped, as
  // bind() refreshes once at the end.
  if (!scope_ || subscriptions_.size() < 6) return;  // still subscribing
  state::ProviderContainer& scope = *scope_;
  const AppSettings settings = scope.read(settingsControllerProvider);
  const HijriYearMonth month = scope.read(currentHijriMonthProvider);
  const HijriMonthOffsets serverOffsets = scope.read(serverHijriMonthOffsetsProvider);
  const int dayOffset = scope.read(effectiveHijriDayOffsetProvider);
  choice_ = hijriOffsetChoice(settings, month.year, month.month, serverOffsets, dayOffset);

  const AppLocalizations texts(settings.language());
  const CalendarDateFormatter formatter(texts);
  const std::string prefix(texts.text("hijriOffsetAutomaticPrefix"));
  const std::string automatic = formatter.signedNumber(choice_.automaticValue);
  automaticLabel_ = q(prefix + automatic + ")");
  // A sign before Persian or Arabic digits would otherwise move behind them.
  automaticDisplayLabel_ = q(prefix + "\u2066" + automatic + "\u2069)");
  // Rebuilt on each refresh because the labels depend on the language. The loop runs from −3 to 3,
  // giving seven entries.
  chips_.clear();
  for (int value = -AppSettings::kMaxHijriOffset; value <= AppSettings::kMaxHijriOffset; ++value) {
    chips_.append(QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), q(formatter.signedNumber(value))}});
  }
  try {
    const IsoDay today = scope.read(todayProvider);
    const CalendarDate date = scope.read(calendarConverterProvider).fromIsoDate(today, CalendarSystem::hijri).date;
    todayText_ = q(std::string(texts.text("hijriOffsetToday")) + " " + formatter.dayMonthYear(date));
  } catch (const std::exception& e) {
    // A month offset the table cannot take leaves the line out rather than
    // the whole section.
    qWarning().noquote() << "settings.hijri_today_failed:" << e.what();
    todayText_.clear();
  }
  emit changed();
}

QVariant HijriOffsetSectionModel::manualValue() const {
  return choice_.manualValue ? QVariant(*choice_.manualValue) : QVariant();
}

bool HijriOffsetSectionModel::choose(const QVariant& offset) {
  // A scope that went first leaves the subscriptions inactive.
  if (!scope_ || subscriptions_.empty() || !subscriptions_.front().active() || !choice_.enabled) return false;
  // Stays empty for a null or undefined argument, which asks for the automatic value.
  std::optional<int> value;
  if (offset.isValid() && !offset.isNull()) {
    bool ok = false;
    const double number = offset.toDouble(&ok);
    if (!ok || !std::isfinite(number)) return false;
    // Halves round away from zero: 1.5 becomes 2 and −1.5 becomes −2.
    value = int(std::lround(number));
  }
  return scope_->read(settingsControllerProvider.notifier()).setHijriDayOffset(value);
}

}  // namespace orvanta
