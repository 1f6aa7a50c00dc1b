/*
 * Joins the catalogue, the downloads, the prayer settings and the player's state into one list of
 * reciters for a chosen prayer time. rebuild() makes the rows anew whenever one of these sources
 * changes; data() only reads them. Choosing, previewing and deleting run as detached coroutines
 * that work on copies and write to the providers or the player, so their results come back through
 * the listeners rather than by editing rows. Where a coroutine uses the model after a wait, it
 * first checks the alive token, because the picker may have closed.
 */
#include "features/prayer/presentation/muezzin_picker_model.h"
#include "core/l10n/qml/qt_text.h"
#include "features/prayer/presentation/muezzin_photo.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFile>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/prayer/prayer_time.h"
#include "core/time/time_providers.h"
#include "features/prayer/application/adhan_catalog_controller.h"
#include "features/prayer/application/adhan_downloads_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/application/prayer_settings_controller.h"
#include "features/prayer/domain/adhan_catalog.h"
#include "features/prayer/domain/adhan_picker_line.h"
#include "features/prayer/platform/adhan_platform.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_location_controller.h"

#ifndef ORVANTA_ADHAN_CREDIT_SITE
// A build can define the site itself; this default applies only when it has not.
#define ORVANTA_ADHAN_CREDIT_SITE ""
#endif

namespace orvanta {
namespace {

// Gives no value for a name that is no prayer time; select() and togglePreview() then do nothing.
std::optional<PrayerTime> pickedTimeOf(const QString& name) { return prayerTimeFromName(name.toStdString()); }

}  // namespace

MuezzinPickerModel::MuezzinPickerModel(QObject* parent) : QAbstractListModel(parent) {}

MuezzinPickerModel::~MuezzinPickerModel() = default;

void MuezzinPickerModel::componentComplete() {
  scope_ = AppScope::of(this);
  if (!scope_) {
    qWarning("picker.not_attached: the reciter picker has no provider scope");
    return;
  }
  try {
    // Read before the first rebuild(), which asks the player whether it is playing.
    platform_ = scope_->read(adhanPlatformProvider);
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope_->listen(adhanCatalogProvider, again));
    subscriptions_.push_back(scope_->listen(adhanDownloadsProvider, again));
    subscriptions_.push_back(scope_->listen(prayerSettingsProvider, again));
    subscriptions_.push_back(scope_->listen(settingsControllerProvider, again));
    // The player reports by a Qt signal rather than through a provider, so it needs its own
    // connection to keep the preview marks current.
    playingConnection_ = connect(platform_.get(), &AdhanPlatform::playingChanged, this, [this] { rebuild(); });
    rebuild();
    // A fresh catalogue, after this start-up (meanwhile the stored one shows).
    auto* scope = scope_;
    // Queued, so the refresh begins only after control is back in the event loop and the rows from
    // the stored catalogue are in place.
    QMetaObject::invokeMethod(
        this, [scope, alive = alive_.token()] { if (alive) runDetached(scope->read(adhanCatalogProvider.notifier()).refresh()); },
        Qt::QueuedConnection);
  } catch (const std::exception& e) {
    subscriptions_.clear();
    // With no scope, rebuild() and the actions return at once, so a player signal that still
    // arrives does no harm.
    scope_ = nullptr;
    qWarning().noquote() << "picker.unavailable:" << e.what();
  }
}

void MuezzinPickerModel::setTime(const QString& value) {
  if (value == time_) return;
  time_ = value;
  emit timeChanged();
  // The selected mark depends on the time, as each time has its own reciter.
  rebuild();
}

QString MuezzinPickerModel::text(const char* key) const {
  if (!scope_) return {};
  return q(AppLocalizations(scope_->read(settingsControllerProvider).language()).text(key));
}

QString MuezzinPickerModel::timeName() const {
  const auto time = pickedTimeOf(time_);
  if (!scope_ || !time) return {};
  return q(AppLocalizations(scope_->read(settingsControllerProvider).language()).prayerTimeName(prayerTimeName(*time)));
}

QString MuezzinPickerModel::creditLine() const {
  const std::string_view site = ORVANTA_ADHAN_CREDIT_SITE;
  // Without a site there is nothing to credit, so the line is left out.
  if (site.empty()) return {};
  return text("adhanPickerCredit").replace(QStringLiteral("{source site}"), q(site));
}

void MuezzinPickerModel::rebuild() {
  // During setup, and after a failed one, there may be no subscriptions yet; a rebuild then would
  // work on half a setup.
  if (!scope_ || subscriptions_.empty()) return;
  const auto time = pickedTimeOf(time_);
  const AdhanCatalogState& catalog = scope_->read(adhanCatalogProvider);
  const AdhanDownloadsState& downloads = scope_->read(adhanDownloadsProvider);
  const auto store = scope_->read(adhanDownloadStoreProvider);
  const std::string selectedId = time ? scope_->read(prayerSettingsProvider).alertOf(*time).muezzinId : std::string();
  const CalendarDateFormatter formatter(scope_->read(settingsControllerProvider).language());
  loading_ = catalog.loading;
  failed_ = catalog.failed;

  std::vector<Row> rows;
  for (const Muezzin& m : catalog.muezzins) {
    Row row;
    row.muezzin = m;
    if (auto line = adhanPickerLine(formatter, m)) row.line = q(*line);
    row.selected = m.id == selectedId;
    // Two ways to be on the device: shipped with the program or downloaded. Only the second kind
    // can be deleted later, see CanDeleteRole.
    row.onDevice = m.embeddedOnAndroid || downloads.downloaded.contains(m.id);
    row.downloadable = !row.onDevice && m.audioUrl && store->accepts(m);
    // An entry means a download is under way, even at 0, so the progress stays optional instead of
    // using 0 for none.
    if (const auto it = downloads.progress.find(m.id); it != downloads.progress.end()) row.progress = it->second;
    // A recording the store would refuse to fetch (not https, no valid
    // digest) can neither be tried nor chosen: it is shown as unavailable.
    row.playable = row.onDevice || row.downloadable;
    // The player only says that something is playing; lastPreviewed_ says which row it belongs to.
    row.previewing = platform_->playing() && lastPreviewed_ == m.id;
    // The first match wins: a running download hides an earlier failure, and a failure hides the
    // reasons for being unavailable.
    if (row.progress) {
      // Rounded to the nearest whole percent: 0.426 becomes 42.6 and shows as 43.
      const auto percent = static_cast<std::int64_t>(std::llround(*row.progress * 100));
      const QString sign = formatter.localizations().language() == AppLanguage::english ? QStringLiteral("%")
                                                                                        : QStringLiteral("٪");
      row.status = text("adhanPickerDownloading").replace(QStringLiteral("{percent}"), q(formatter.number(percent)) + sign);
    } else if (const auto it = downloads.failed.find(m.id); it != downloads.failed.end()) {
      row.status = text(it->second == AdhanDownloadFailure::connection ? "adhanPickerConnectionFailed"
                                                                        : "adhanPickerDownloadFailed");
      row.statusIsError = true;
    } else if (!row.onDevice && !m.audioUrl) {
      row.status = text("adhanPickerNotOnServer");
    } else if (!row.onDevice && !row.downloadable) {
      row.status = text("adhanPickerNotDownloadable");
    }
    rows.push_back(std::move(row));
  }

  // If the same ids stand in the same order, only the contents are announced, so the view keeps
  // its delegates and scroll position during the many progress updates. A changed length or order,
  // such as a, b, c turning into a, c, b, resets the model.
  bool sameIds = rows.size() == rows_.size();
  for (std::size_t i = 0; sameIds && i < rows.size(); ++i) sameIds = rows[i].muezzin.id == rows_[i].muezzin.id;
  if (sameIds) {
    rows_ = std::move(rows);
    // An empty list has no last row to name, so nothing is announced for it.
    if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
  } else {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  emit changed();
}

int MuezzinPickerModel::rowCount(const QModelIndex& parent) const {
  // A flat list: rows have no children, so a valid parent gives 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MuezzinPickerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  const Muezzin& m = row.muezzin;
  switch (role) {
    case IdRole: return q(m.id);
    case NameRole: return q(m.name);
    case LineRole: return row.line;
    case InitialRole: return q(m.initial());
    case PhotoRole: return muezzinPhotoAddress(m);
    case SelectedRole: return row.selected;
    case OnDeviceRole: return row.onDevice;
    case DownloadingRole: return row.progress.has_value();
    case ProgressRole: return row.progress.value_or(0);
    case StatusRole: return row.status;
    case StatusIsErrorRole: return row.statusIsError;
    case PlayableRole: return row.playable;
    case PreviewingRole: return row.previewing;
    case CanDeleteRole: return row.onDevice && !m.embeddedOnAndroid;
    // False while a download runs, so the button is not offered twice.
    case CanDownloadRole: return row.downloadable && !row.progress;
    default: return {};
  }
}

// Delegates bind to these names, so renaming one here breaks the QML that uses it.
QHash<int, QByteArray> MuezzinPickerModel::roleNames() const {
  return {{IdRole, "id"},
          {NameRole, "name"},
          {LineRole, "line"},
          {InitialRole, "initial"},
          {PhotoRole, "photo"},
          {SelectedRole, "selected"},
          {OnDeviceRole, "onDevice"},
          {DownloadingRole, "downloading"},
          {ProgressRole, "progress"},
          {StatusRole, "status"},
          {StatusIsErrorRole, "statusIsError"},
          {PlayableRole, "playable"},
          {PreviewingRole, "previewing"},
          {CanDeleteRole, "canDelete"},
          {CanDownloadRole, "canDownload"}};
}

// The pointer leads into rows_ and is good only until the next rebuild(); callers copy what they
// need before starting anything that waits.
const Muezzin* MuezzinPickerModel::find(const QString& id) const {
  for (const Row& row : rows_) {
    if (q(row.muezzin.id) == id) return &row.muezzin;
  }
  return nullptr;
}

void MuezzinPickerModel::select(const QString& id) {
  const Muezzin* found = find(id);
  const auto time = pickedTimeOf(time_);
  if (!scope_ || !found || !time) return;
  const Muezzin muezzin = *found;
  const bool onDevice = muezzin.embeddedOnAndroid || scope_->read(adhanDownloadsProvider).downloaded.contains(muezzin.id);
  // The lambda captures nothing and takes everything as parameters: these are kept in the
  // coroutine's frame, while captures would vanish with the lambda object at the first wait.
  auto run = [](MuezzinPickerModel* self, state::AliveToken alive, state::ProviderContainer* scope, Muezzin muezzin,
                bool onDevice, PrayerTime time) -> QCoro::Task<void> {
    if (!onDevice) {
      if (!muezzin.audioUrl || !scope->read(adhanDownloadStoreProvider)->accepts(muezzin)) co_return;
      auto downloading = scope->read(adhanDownloadsProvider.notifier()).download(muezzin);
      const bool ok = co_await std::move(downloading);
      // The model may have been destroyed during the download; then the choice is dropped and self
      // must not be touched.
      if (!alive) co_return;
      if (!ok) {
        // The download only returns success or failure, so the reason is looked up in the
        // downloads' state.
        const auto& failed = scope->read(adhanDownloadsProvider).failed;
        const auto it = failed.find(muezzin.id);
        const bool connection = it != failed.end() && it->second == AdhanDownloadFailure::connection;
        emit self->message(self->text(connection ? "adhanPickerConnectionFailed" : "adhanPickerDownloadFailed"));
        co_return;
      }
    }
    // Read after the download, so settings changed while it ran are not overwritten; only the
    // reciter of this one time is replaced.
    const PrayerSettings settings = scope->read(prayerSettingsProvider);
    auto storing = scope->read(prayerSettingsProvider.notifier())
                       .update(settings.withAlert(time, settings.alertOf(time).withMuezzinId(muezzin.id)));
    co_await std::move(storing);
  };
  runDetached(run(this, alive_.token(), scope_, muezzin, onDevice, *time));
}

void MuezzinPickerModel::togglePreview(const QString& id) {
  const Muezzin* found = find(id);
  const auto time = pickedTimeOf(time_);
  if (!scope_ || !found || !time) return;
  const Muezzin muezzin = *found;
  // A second press on the reciter being played stops it; a press on another one goes on to start
  // that one.
  if (lastPreviewed_ == muezzin.id && platform_->playing()) {
    runDetached(platform_->stop());
    return;
  }
  auto run = [](MuezzinPickerModel* self, state::AliveToken alive, state::ProviderContainer* scope,
                std::shared_ptr<AdhanPlatform> platform, Muezzin muezzin, PrayerTime time) -> QCoro::Task<void> {
    std::vector<std::string> sounds;
    // The source is picked in order: built-in sound, downloaded file, then the network address, so
    // a recording on the device is played without fetching it.
    if (muezzin.embeddedOnAndroid) {
      sounds.push_back(sound_ref::kRaw + muezzin.rawResource());
    } else {
      auto finding = scope->read(adhanDownloadStoreProvider)->pathOf(muezzin.id);
      const auto path = co_await std::move(finding);
      if (!alive) co_return;
      if (path) {
        sounds.push_back(sound_ref::kFile + *path);
      } else if (muezzin.audioUrl) {
        sounds.push_back(sound_ref::kUrl + *muezzin.audioUrl);
      }
    }
    if (sounds.empty()) co_return;
    // Set before playback starts, so the rebuild that follows the player's signal already marks
    // the right row.
    self->lastPreviewed_ = muezzin.id;
    self->rebuild();

    const PrayerSettings settings = scope->read(prayerSettingsProvider);
    const AppLanguage language = scope->read(settingsControllerProvider).language();
    const AppLocalizations texts(language);
    const CalendarDateFormatter formatter(language);
    const auto& place = scope->read(weather::weatherLocationProvider);
    // The text carries the present local time, since a preview is not tied to the real prayer
    // time.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(scope->read(clockProvider)->now().time_since_epoch())
            .count()).toLocalTime();
    AdhanPlayRequest request;
    request.sounds = std::move(sounds);
    request.title = std::string(texts.prayerTimeName(prayerTimeKey(time, settings.method)));
    request.body = place.name + " · " + formatter.time(local.time().hour(), local.time().minute());
    request.volume = settings.alertOf(time).adhanVolume;
    // The preview follows the user's choices: it shows a notification only if notifications are on
    // and this prayer time is enabled.
    request.showNotification = settings.notifications && settings.enabledTimes.contains(time);
    request.prayerTime = std::string(prayerTimeName(time));
    try {
      auto playing = platform->playTestAdhan(std::move(request));
      co_await std::move(playing);
    } catch (const AdhanPlatformError& e) {
      if (!alive) co_return;
      // A reciter that is neither built in nor downloaded has no sound here.
      emit self->message(e.kind() == AdhanPlatformError::Kind::noSound ? q(AdhanPlatformError::noSoundText(language))
                                                                        : self->text("adhanPickerPlayFailed"));
    } catch (const std::exception&) {
      if (alive) emit self->message(self->text("adhanPickerPlayFailed"));
    }
  };
  runDetached(run(this, alive_.token(), scope_, platform_, muezzin, *time));
}

QString MuezzinPickerModel::deleteQuestion(const QString& id) const {
  const Muezzin* found = find(id);
  // If the reciter is no longer listed, the question is still returned, with the name left blank.
  return text("adhanPickerDeleteQuestion").replace(QStringLiteral("{name}"), found ? q(found->name) : QString());
}

void MuezzinPickerModel::deleteRecording(const QString& id) {
  const Muezzin* found = find(id);
  if (!scope_ || !found) return;
  // The order matters: stop the sound, move the alerts to the default reciter, and only then
  // remove the recording, so that no alert is left naming a removed one.
  auto run = [](MuezzinPickerModel* self, state::AliveToken alive, state::ProviderContainer* scope,
                std::shared_ptr<AdhanPlatform> platform, std::string id) -> QCoro::Task<void> {
    if (self->lastPreviewed_ == id) {
      auto stopping = platform->stop();
      co_await std::move(stopping);
      // If the picker closed while the sound was stopping, nothing is changed or removed. From
      // here on self is not used, so closing it later does not cut the steps short.
      if (!alive) co_return;
    }
    for (PrayerTime time : kAllPrayerTimes) {
      // Read again for each time because the update before changed the settings: if two times use
      // this reciter, the second update must start from settings where the first is already
      // switched.
      const PrayerSettings settings = scope->read(prayerSettingsProvider);
      const PrayerAlert& alert = settings.alertOf(time);
      if (alert.muezzinId != id) continue;
      auto storing = scope->read(prayerSettingsProvider.notifier())
                         .update(settings.withAlert(time, alert.withMuezzinId(std::string(AdhanCatalog::kDefaultReciterId))));
      co_await std::move(storing);
    }
    auto removing = scope->read(adhanDownloadsProvider.notifier()).remove(id);
    co_await std::move(removing);
  };
  runDetached(run(this, alive_.token(), scope_, platform_, found->id));
}

void MuezzinPickerModel::retryCatalog() {
  // Ignored while a load is under way, so repeated presses do not start several.
  if (scope_ && !loading_) runDetached(scope_->read(adhanCatalogProvider.notifier()).refresh());
}

void MuezzinPickerModel::closing() {
  // Stops the player only if a preview was started from this picker, so sound begun elsewhere goes
  // on when none was.
  if (lastPreviewed_ && platform_ && platform_->playing()) runDetached(platform_->stop());
}

}  // namespace orvanta
