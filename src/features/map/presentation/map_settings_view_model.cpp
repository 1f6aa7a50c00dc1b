/*
 * Backs a settings screen with the stored cache size and retention and runs its actions one at a
 * time. componentComplete() looks up the scope and attach() subscribes to the settings provider,
 * so the shown values come from that provider and not from the action that was started. An action
 * passes through run(), which raises the busy flag, into the perform() coroutine, which awaits the
 * work and then reports only if the object still lives. Without an attached scope the actions do
 * nothing and the default values stay.
 */
#include "features/map/presentation/map_settings_view_model.h"

#include <algorithm>
#include <set>

#include <QQmlEngine>

#include "core/app/scope/app_scope.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/localization_object.h"
#include "core/state/state.h"
#include "features/map/application/map_providers.h"
#include "features/map/application/iran_map_style.h"

namespace orvanta {

namespace {

constexpr int kSizes[] = {50, 100, 200, 300, 500, 750};
constexpr int kDays[] = {7, 14, 30, 60, 90};

template <std::size_t N>
QVariantList choices(const int (&offered)[N], std::int64_t current) {
  // The set sorts and drops repeats, so a stored value outside the offered ones is still listed
  // once: 250 gives 50, 100, 200, 250, 300, 500, 750.
  std::set<std::int64_t> values(std::begin(offered), std::end(offered));
  values.insert(current);
  QVariantList list;
  for (std::int64_t value : values) list.append(QVariant::fromValue(qint64(value)));
  return list;
}

// A text in the interface language of the object's engine (the default
// language without one).
QString text(QObject* object, const char* key) {
  AppLanguage language = kDefaultAppLanguage;
  if (QQmlEngine* engine = qmlEngine(object)) language = LocalizationObject::instance(*engine)->language();
  const std::string_view value = AppLocalizations(language).text(key);
  return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

}  // namespace

MapSettingsViewModel::MapSettingsViewModel(QObject* parent) : QObject(parent) {}
// A perform() that is still suspended then finds its token dead and returns without touching this
// object.
MapSettingsViewModel::~MapSettingsViewModel() { alive_.kill(); }

void MapSettingsViewModel::componentComplete() {
  if (auto* scope = AppScope::of(this)) attach(*scope);
}

void MapSettingsViewModel::attach(state::ProviderContainer& scope) {
  scope_ = &scope;
  subscription_ = std::make_unique<state::Subscription>(
      scope.listen(mapCacheSettingsProvider, [this](const MapCacheSettingsState*, const MapCacheSettingsState&) {
        readState();
      }));
  readState();
}

void MapSettingsViewModel::readState() {
  if (!scope_) return;
  // A read that throws leaves both previous values in place; valuesChanged is emitted either way.
  try {
    const auto state = scope_->read(mapCacheSettingsProvider);
    days_ = state.days;
    mb_ = state.mb;
  } catch (...) {
  }
  emit valuesChanged();
}

QVariantList MapSettingsViewModel::sizeChoices() const { return choices(kSizes, mb_); }
QVariantList MapSettingsViewModel::retentionChoices() const { return choices(kDays, days_); }

void MapSettingsViewModel::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

void MapSettingsViewModel::chooseSize(int mb) { run(Action::size, mb); }
void MapSettingsViewModel::chooseRetention(int days) { run(Action::retention, days); }
void MapSettingsViewModel::clear() { run(Action::clear, 0); }

void MapSettingsViewModel::run(Action action, std::int64_t value) {
  if (busy_ || !scope_) return;
  setBusy(true);
  runDetached(perform(action, value));
}

QCoro::Task<> MapSettingsViewModel::perform(Action action, std::int64_t value) {
  // The token and the scope reference are taken before the first co_await, because this object may
  // be destroyed while the action is suspended. After resuming, no member may be used until the
  // token has been checked.
  const state::AliveToken alive = alive_.token();
  // Texts are taken now: the screen may be gone when the action ends.
  const QString cleared = text(this, "mapSettingsCleared");
  const QString failed = text(this, "mapSettingsSaveFailed");
  state::ProviderContainer& scope = *scope_;
  bool ok = true;
  try {
    if (action == Action::clear) {
      auto cache = scope.read(mapCacheProvider);
      QCoro::Task<> clearing = cache->clearLocal();
      co_await std::move(clearing);
      invalidateIranMapStyles(scope);
    } else {
      auto& settings = scope.read(mapCacheSettingsProvider.notifier());
      // Saving takes both values, so the one not being chosen comes from the current state:
      // choosing 100 MB with 30 days stored calls save(30, 100).
      const auto current = scope.read(mapCacheSettingsProvider);
      QCoro::Task<> saving = action == Action::size ? settings.save(current.days, value) : settings.save(value, current.mb);
      co_await std::move(saving);
    }
  } catch (...) {
    ok = false;
  }
  if (!alive) co_return;
  // A successful save sends no message; the screen sees it through the subscription.
  if (!ok) {
    emit finished(failed);
  } else if (action == Action::clear) {
    emit finished(cleared);
  }
  setBusy(false);
}

}  // namespace orvanta
