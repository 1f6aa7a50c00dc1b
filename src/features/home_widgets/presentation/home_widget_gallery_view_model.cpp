/*
 * Fills the gallery's preview cards and its list of installed widgets from the scope's providers.
 * Attaching listens to the settings and the air-map city, draws the cards at once and queues the
 * first load. A load awaits the installed widgets, then a snapshot, stores both together and
 * rebuilds; the listeners and language changes run the same rebuild. It therefore has to work with
 * whatever snapshot and entries are stored at that moment, including none. Pages opened from here
 * start a new load when they close.
 */
#include "features/home_widgets/presentation/home_widget_gallery_view_model.h"

#include <QCoroTask>
#include <QtCore/qdebug.h>
#include <nlohmann/json.hpp>

#include "core/app/router/router_provider.h"
#include "core/app/scope/app_scope.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/qml/qt_text.h"
#include "core/state/state.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/home_widgets/application/home_widget_service.h"
#include "features/home_widgets/application/widget_snapshot_task.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/home_widgets/presentation/widget_page_language.h"
#include "features/home_widgets/presentation/widget_page_rules.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/air_quality_providers.h"

namespace orvanta {

namespace {

// Nullopt when no city is selected; resolveAirMapCity is handed that case unchanged.
std::optional<WidgetAirCity> mapCityIn(state::ProviderContainer& scope) {
  const auto city = scope.read(weather::selectedAirMapCityProvider);
  if (!city) return std::nullopt;
  return WidgetAirCity{city->name, city->state};
}

}  // namespace

// One model per entry of kGalleryKindOrder, so rebuild can use the same index for both. The models
// are children of this object and are refilled, not replaced, which keeps the CONSTANT previews
// property true.
HomeWidgetGalleryViewModel::HomeWidgetGalleryViewModel(QObject* parent) : QObject(parent) {
  for (HomeWidgetKind kind : kGalleryKindOrder) {
    (void)kind;
    previews_.push_back(new HomeWidgetPreviewModel(this));
  }
}

// A load may still be suspended here; its token must read as dead before it resumes, or it would
// write to destroyed members.
HomeWidgetGalleryViewModel::~HomeWidgetGalleryViewModel() { alive_.kill(); }

void HomeWidgetGalleryViewModel::componentComplete() {
  if (auto* scope = AppScope::of(this)) {
    attach(*scope);
  } else {
    qWarning("widgets.not_attached: the widget gallery has no provider scope");
  }
}

void HomeWidgetGalleryViewModel::attach(state::ProviderContainer& scope) {
  scope_ = &scope;
  // Attaching again replaces the earlier listeners instead of adding to them.
  subscriptions_.clear();
  // The old and new values are ignored because rebuild reads both providers afresh.
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(std::make_unique<state::Subscription>(scope.listen(settingsControllerProvider, again)));
  subscriptions_.push_back(
      std::make_unique<state::Subscription>(scope.listen(weather::selectedAirMapCityProvider, again)));
  followWidgetPageLanguage(this, [this] { rebuild(); });
  rebuild();
  // After the first frame with the sample previews.
  QMetaObject::invokeMethod(this, &HomeWidgetGalleryViewModel::load, Qt::QueuedConnection);
}

void HomeWidgetGalleryViewModel::rebuild() {
  if (!scope_) return;
  const AppLanguage language = widgetPageLanguage(this, scope_);
  const WidgetLabels labels(language);
  try {
    const AppSettings settings = scope_->read(settingsControllerProvider);
    const std::optional<WidgetAirCity> mapCity = mapCityIn(*scope_);
    // Read once before the loop, so that all cards show the same moment even if the minute changes
    // meanwhile.
    const Instant now = scope_->read(clockProvider)->now();
    const CalendarConverter converter = scope_->read(calendarConverterProvider);
    for (std::size_t i = 0; i < kGalleryKindOrder.size(); ++i) {
      const HomeWidgetConfig config = HomeWidgetConfig::defaultsFor(kGalleryKindOrder[i]).resolveAirMapCity(mapCity);
      previews_[static_cast<qsizetype>(i)]->show(config, snapshot_, language, now, settings.primaryCalendar(),
                                                 converter);
    }
  } catch (const std::exception& e) {
    // A scope without a store (previews of other screens): the page keeps
    // its texts and shows no cards.
    qWarning().noquote() << "widgets.gallery_unavailable:" << e.what();
  }
  QVariantMap labelMap;
  for (const auto& [key, text] : labels.all()) labelMap.insert(q(key), q(text));
  labels_ = labelMap;
  installed_.clear();
  for (const nlohmann::ordered_json& entry : installedEntries_) {
    // A missing key gives an empty string. A string is taken as it is, since dump would put quotes
    // around it; another type is dumped, so a numeric id 7 becomes "7".
    const auto text = [&](const char* key) {
      const auto it = entry.find(key);
      if (it == entry.end()) return std::string();
      return it->is_string() ? it->get<std::string>() : it->dump();
    };
    installed_.push_back(QVariantMap{{QStringLiteral("kind"), q(text("kind"))},
                                     {QStringLiteral("id"), q(text("id"))},
                                     {QStringLiteral("title"), q(labels(text("kind")))}});
  }
  emit changed();
}

QList<QObject*> HomeWidgetGalleryViewModel::previews() const {
  QList<QObject*> out;
  for (HomeWidgetPreviewModel* preview : previews_) out.push_back(preview);
  return out;
}

int HomeWidgetGalleryViewModel::columnsFor(double width) const { return widgetGalleryColumns(width); }
double HomeWidgetGalleryViewModel::entryWidthFor(double width) const { return widgetGalleryEntryWidth(width); }

void HomeWidgetGalleryViewModel::configure(const QString& kind) {
  open(QStringLiteral("/widgets/configure?kind=") + kind);
}

void HomeWidgetGalleryViewModel::configureInstalled(const QString& id) {
  open(QStringLiteral("/widgets/configure?id=") + id);
}

void HomeWidgetGalleryViewModel::open(const QString& location) {
  if (!scope_) return;
  const auto router = scope_->read(routerProvider);
  const int ticket = router->pushAwaitingClose(location);
  // The lambda needs the handle that connect returns only after the lambda has been copied. Both
  // share this pointer, so the handle assigned afterwards is visible when the signal arrives.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(router.get(), &Router::pageClosed, this, [this, ticket, connection](int closed) {
    // The signal reports other pages too: with ticket 5, the closing of page 4 is ignored, while 5
    // disconnects and loads once.
    if (closed != ticket) return;
    disconnect(*connection);
    load();
  });
}

void HomeWidgetGalleryViewModel::load() {
  if (scope_) runDetached(loadTask());
}

QCoro::Task<void> HomeWidgetGalleryViewModel::loadTask() {
  // Taken before the first suspension and kept in the coroutine's frame, so it can be checked even
  // when this object is gone.
  const state::AliveToken alive = alive_.token();
  auto installedTask = HomeWidgetService::installed();
  std::vector<nlohmann::ordered_json> installed = co_await std::move(installedTask);
  if (!alive) co_return;
  auto snapshotTask = buildWidgetSnapshot(*scope_, alive);
  std::optional<nlohmann::ordered_json> snapshot = co_await std::move(snapshotTask);
  // Without a snapshot the load ends here: the earlier entries, snapshot and count all stay.
  if (!alive || !snapshot) co_return;
  // Stored only after the last await, so a rebuild started by a listener during the load never
  // mixes new entries with the old snapshot.
  installedEntries_ = sortInstalledWidgets(std::move(installed));
  snapshot_ = std::make_shared<const nlohmann::ordered_json>(std::move(*snapshot));
  // Counted before rebuild, whose changed signal also announces the new count.
  ++loads_;
  rebuild();
}

}  // namespace orvanta
