/*
 * Feeds the time zone card and its picker. The section model listens to the settings, the device
 * zone and the clock, and rebuilds its texts and timestamp when one changes. The picker gets those
 * values as plain properties, builds its zone list once they are set, and keeps a vector of
 * indexes into that list, so a search replaces only the indexes. A pick goes through the section's
 * choose to the settings notifier and comes back as a provider change.
 */
#include "features/prayer/presentation/prayer_zone_models.h"

#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/presentation/prayer_settings_save.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

Instant instantOf(double ms) { return Instant(std::chrono::milliseconds(static_cast<std::int64_t>(ms))); }

double msOf(Instant at) { return double(std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count()); }

// The one part of the settings the card listens to, through select.
std::optional<std::string> chosenZoneOf(const PrayerSettings& s) { return s.timeZoneId; }

}  // namespace

PrayerTimeZoneSectionModel::PrayerTimeZoneSectionModel(QObject* parent) : QObject(parent) {}
PrayerTimeZoneSectionModel::~PrayerTimeZoneSectionModel() = default;

void PrayerTimeZoneSectionModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    try {
      bind(*scope);
    } catch (const std::exception& e) {
      // A scope without the settings store (a shell without a profile): the screen stays empty.
      subscriptions_.clear();
      scope_ = nullptr;
      qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
    }
  } else {
    qWarning("prayer.not_attached: the time zone card has no provider scope");
  }
}

void PrayerTimeZoneSectionModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope.listen(state::select(prayerSettingsProvider, &chosenZoneOf), again));
  subscriptions_.push_back(scope.listen(prayerDeviceTimeZoneProvider, again));
  subscriptions_.push_back(scope.listen(nowProvider, again));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
  scope_ = &scope;
  rebuild();
}

void PrayerTimeZoneSectionModel::rebuild() {
  if (!scope_) return;
  try {
    const AppLanguage language = screenLanguage(scope_);
    const std::optional<std::string> chosen = scope_->read(prayerSettingsProvider).timeZoneId;
    const std::string device = scope_->read(prayerDeviceTimeZoneProvider);
    // The provider holds a function, and the second call reads the clock. One reading serves both
    // the timestamp and the offset texts, so the card and the picker agree.
    const Instant now = scope_->read(nowProvider)();
    instantMs_ = msOf(now);
    device_ = q(device);
    chosen_ = chosen ? q(*chosen) : QString();
    // A chosen zone shows its own name and offset; otherwise the title is the automatic label and
    // the device zone moves to the subtitle.
    if (chosen) {
      title_ = q(prayerZoneName(*chosen, language));
      subtitle_ = q(prayerZoneOffsetText(*chosen, now));
    } else {
      title_ = q(AppLocalizations(language).text("prayerZoneAutomatic"));
      subtitle_ = q(prayerZoneSummary(device, now, language));
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.zone_card_failed:" << e.what();
  }
  emit changed();
}

// Null and "" both end as no value, which means automatic; other text is passed on as the zone id.
void PrayerTimeZoneSectionModel::choose(const QVariant& zone) {
  if (!scope_) return;
  const QString id = zone.isNull() ? QString() : zone.toString();
  std::optional<std::string> value;
  if (!id.isEmpty()) value = id.toStdString();
  // The value is moved out of a local captured by reference. That holds because the operation is
  // started once, before this method returns.
  runPrayerSettingsSave([&] { return scope_->read(prayerSettingsProvider.notifier()).setTimeZone(std::move(value)); },
                        alive_.token(),
                        [this] {
                          const AppLanguage language = screenLanguage(scope_);
                          emit message(q(AppLocalizations(language).text("prayerSettingsSaveFailed")));
                        });
}

PrayerZoneListModel::PrayerZoneListModel(QObject* parent) : QAbstractListModel(parent) {}
PrayerZoneListModel::~PrayerZoneListModel() = default;

// Runs once QML has set the initial properties, so build sees the instant, zones and query.
// Without a scope or readable settings the list is still built, in the default language.
void PrayerZoneListModel::componentComplete() {
  AppLanguage language = kDefaultAppLanguage;
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    try {
      language = scope->read(settingsControllerProvider).language();
    } catch (const std::exception& e) {
      qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
    }
  } else {
    qWarning("prayer.not_attached: the zone picker has no provider scope");
  }
  build(language);
}

void PrayerZoneListModel::build(AppLanguage language) {
  // The indexes in shown_ only make sense for the current list_, so both are replaced inside one
  // model reset and views never read a mixed state.
  beginResetModel();
  language_ = language;
  try {
    list_ = PrayerZoneList::build(instantOf(instantMs_), language);
    automaticSummary_ = q(prayerZoneSummary(device_.toStdString(), instantOf(instantMs_), language));
  } catch (const std::exception& e) {
    // No zone database: only the automatic row remains.
    qWarning().noquote() << "prayer.zone_list_failed:" << e.what();
    list_.reset();
  }
  shown_.clear();
  // Applies a query that was set before the list existed.
  if (list_) shown_ = list_->filter(PrayerZoneList::normalizeQuery(query_.trimmed().toLower().toStdString()));
  endResetModel();
  emit inputsChanged();
  emit queryChanged();
}

// Only stores the value: offsets already in the list stay as they were until build runs again.
void PrayerZoneListModel::setInstantMs(double value) {
  if (value == instantMs_) return;
  instantMs_ = value;
  emit inputsChanged();
}

void PrayerZoneListModel::setChosenZone(const QString& value) {
  if (value == chosen_) return;
  chosen_ = value;
  // The old and the new selection may be on different rows, so the whole range is announced, for
  // the selected role alone. With no rows the last index would be row −1, hence the check.
  if (!shown_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
  emit inputsChanged();
}

void PrayerZoneListModel::setDeviceZone(const QString& value) {
  if (value == device_) return;
  device_ = value;
  // Before the first build the language isn't known yet, and build works out the summary itself.
  if (list_) automaticSummary_ = q(prayerZoneSummary(device_.toStdString(), instantOf(instantMs_), language_));
  emit inputsChanged();
}

void PrayerZoneListModel::setQuery(const QString& text) {
  if (text == query_) return;
  query_ = text;
  refilter();
}

void PrayerZoneListModel::refilter() {
  // Before the list is built the query is just kept; build filters by it and emits queryChanged.
  if (!list_) return;
  // Must match the preparation in build: "  Rome " is trimmed and lower-cased to "rome" before
  // normalizeQuery gets it.
  const std::string normalized = PrayerZoneList::normalizeQuery(query_.trimmed().toLower().toStdString());
  beginResetModel();
  shown_ = list_->filter(normalized);
  endResetModel();
  emit queryChanged();
}

int PrayerZoneListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent is a row, and rows have no children.
  return parent.isValid() ? 0 : int(shown_.size());
}

QVariant PrayerZoneListModel::data(const QModelIndex& index, int role) const {
  if (!list_ || !index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  // Goes from the visible row to the full list: with shown_ = {4, 9}, row 1 is zone 9.
  const PrayerZone& zone = list_->at(shown_[std::size_t(index.row())]);
  switch (role) {
    case ZoneIdRole: return q(zone.id);
    case NameRole: return q(prayerZoneName(zone.id, language_));
    case OffsetRole: return q(zone.offset);
    // While the choice is automatic no zone is marked, not even the device's own.
    case SelectedRole: return !chosen_.isEmpty() && chosen_ == q(zone.id);
    default: return {};
  }
}

QHash<int, QByteArray> PrayerZoneListModel::roleNames() const {
  return {{ZoneIdRole, "zoneId"}, {NameRole, "name"}, {OffsetRole, "offset"}, {SelectedRole, "selected"}};
}

QStringList PrayerZoneListModel::shownIds() const {
  QStringList out;
  if (!list_) return out;
  for (std::size_t i : shown_) out.append(q(list_->at(i).id));
  return out;
}

}  // namespace orvanta
