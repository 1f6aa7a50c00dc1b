/*
 * Chooses the base map layer a view draws and keeps the choice current as the profile, camera,
 * source health, style and token change. rewire() subscribes to what the effective profile depends
 * on, and the notifications lead to refresh(), which gathers the inputs, asks decideManagedMap,
 * then updates the recovery timer, attribution and layer before announce() emits the signals.
 * Until attach() supplies a scope, the setters just store their values. A change that leaves the
 * layer's identity string the same keeps the current layer.
 */
#include "features/map/presentation/managed_map_model.h"

#include <QDebug>
#include <QDesktopServices>

#include "core/app/scope/app_scope.h"
#include "core/state/state.h"
#include "core/time/time_providers.h"
#include "features/map/application/map_providers.h"
#include "features/map/application/iran_map_style.h"
#include "features/map/presentation/raster_map_tiles.h"
#include "core/app/lifecycle/app_lifecycle_notifier.h"

namespace orvanta {

namespace {

// What the Iran map's vector layer is given: the style's theme, sources,
// sprites and glyphs, data tiles one zoom above the display tiles, 12 MiB per
// store, 150 ms fades, the automatic result-cache budget, screen labels and
// flat extrusions. The parts are held through the style object, so they live
// as long as the layer holds them.
tilevane::VectorLayerOptions vectorOptionsOf(const std::shared_ptr<const IranMapStyle>& style) {
  const tilevane::Style& parts = style->style();
  tilevane::VectorLayerOptions options;
  options.theme = parts.theme;
  // This shared pointer points at a part of the style but shares ownership of the whole style, so
  // nothing is copied and the part cannot outlive its owner.
  options.tileProviders = std::shared_ptr<const tilevane::TileProviders>(style, &parts.providers);
  if (parts.sprites) options.sprites = std::shared_ptr<const tilevane::SpriteAtlas>(style, &*parts.sprites);
  options.glyphs = parts.glyphs;
  options.tileOffset = -1;
  options.maxAge = std::chrono::hours(24 * 14);
  options.memoryBudget = 12582912;
  options.tileFadeDuration = std::chrono::milliseconds(150);
  options.labelFadeDuration = std::chrono::milliseconds(150);
  options.rasterCacheBytes = tilevane::VectorLayerOptions::kAutomaticBudget;
  options.labelMode = tilevane::LabelMode::screen;
  options.extrusionMode = tilevane::ExtrusionMode::flat;
  options.signatureFlag = true;
  options.styleDigest = parts.documentDigest;
  return options;
}

}  // namespace

ManagedMapModel::ManagedMapModel(QObject* parent) : QObject(parent) {}

ManagedMapModel::~ManagedMapModel() {
  // The flag falls first so that a recovery callback still to come returns before it touches the
  // model. Connections and subscriptions go before the layer, so nothing that happens while it is
  // torn down reaches refresh(). The layer is deleted here because QObject would delete its
  // children after members such as transport_ are gone.
  alive_.kill();
  recoveryTimer_.cancel();
  for (auto& connection : statusConnections_) disconnect(connection);
  subscriptions_.clear();
  delete layer_.data();
}

// QML calls this once the initial property values are set, so the first wiring sees them together.
// Without a scope the model stays idle.
void ManagedMapModel::componentComplete() {
  if (auto* scope = AppScope::of(this)) attach(*scope);
}

void ManagedMapModel::attach(state::ProviderContainer& scope) {
  // Kept as a bare pointer: the scope has to outlive the model's use of it.
  scope_ = &scope;
  inIran_ = inIranBox(initial_.latitude, initial_.longitude);
  rewire();
}

// fromLatin1 reads up to a terminating zero, so the name must be zero-terminated.
QString ManagedMapModel::profile() const { return QString::fromLatin1(nameOf(profile_).data()); }

void ManagedMapModel::setProfile(const QString& profile) {
  const auto parsed = mapProfileFromName(profile.toStdString());
  // An unknown name is ignored and the current profile stays, with no signal.
  if (!parsed || *parsed == profile_) return;
  profile_ = *parsed;
  emit inputsChanged();
  rewire();
}

void ManagedMapModel::setManaged(bool managed) {
  if (managed_ == managed) return;
  managed_ = managed;
  emit inputsChanged();
  rewire();
}

void ManagedMapModel::setLanguage(const QString& language) {
  if (language_ == language || language.isEmpty()) return;
  language_ = language;
  emit inputsChanged();
  // rewire() compares the profile and the transport but not the language, so without this it would
  // take its short path and keep listening to the old language's style.
  wired_ = false;  // the style follows the language
  rewire();
}

void ManagedMapModel::setInitialLatitude(double latitude) {
  if (initial_.latitude == latitude) return;
  initial_.latitude = latitude;
  // The new start position also replaces what the last camera event said about being inside the
  // box.
  inIran_ = inIranBox(initial_.latitude, initial_.longitude);
  emit inputsChanged();
  rewire();
}

void ManagedMapModel::setInitialLongitude(double longitude) {
  if (initial_.longitude == longitude) return;
  initial_.longitude = longitude;
  inIran_ = inIranBox(initial_.latitude, initial_.longitude);
  emit inputsChanged();
  rewire();
}

void ManagedMapModel::cameraMoved(double latitude, double longitude) {
  const bool inside = inIranBox(latitude, longitude);
  // Camera events can come in quick succession; just those that cross the box's edge get as far as
  // rewiring.
  if (inside == inIran_) return;
  inIran_ = inside;
  rewire();
}

// Watches what the effective profile needs; rebuilds when it changes.
void ManagedMapModel::rewire() {
  if (!scope_) return;
  if (!managed_) {
    for (auto& connection : statusConnections_) disconnect(connection);
    statusConnections_.clear();
    subscriptions_.clear();
    // Turning management back on must subscribe anew, even for the same profile and transport.
    wired_ = false;
    configureRecovery(std::nullopt);
    replaceLayer(nullptr, {});
    decision_ = {};
    attribution_.clear();
    announce();
    return;
  }
  const MapProfile effective = effectiveProfile(profile_, inIran_);
  std::shared_ptr<MapTransport> transport;
  // The read comes before any teardown, so a failure here leaves the earlier wiring as it was.
  try {
    transport = scope_->read(mapTransportProvider);
  } catch (const std::exception& e) {
    // A scope without the map's inputs (the key-value store): no base map.
    qWarning().noquote() << "map.unavailable_scope:" << e.what();
    return;
  }
  // The chosen profile can change while the effective one does not; the subscriptions still fit
  // then, and a new decision is enough.
  if (wired_ && effective == wiredProfile_ && transport == transport_) {
    refresh();
    return;
  }
  for (auto& connection : statusConnections_) disconnect(connection);
  statusConnections_.clear();
  subscriptions_.clear();
  // These are set before anything is subscribed, because the listeners below fire immediately and
  // run refresh(), which reads transport_ and wiredProfile_. The old connections were dropped
  // while the old transport was still held.
  transport_ = transport;
  wiredProfile_ = effective;
  wired_ = true;
  // Results gathered for the previous profile or language must not enter the new decision.
  styleStatus_.reset();
  style_.reset();
  metadata_.reset();
  // The status passed in is ignored, since refresh() reads both healths again. The street map is
  // watched as well as the primary because it is the fallback.
  const auto onStatus = [this](MapStatus) { refresh(); };
  statusConnections_.push_back(
      connect(&transport_->status(primaryOf(effective)), &MapStatusNotifier::changed, this, onStatus));
  statusConnections_.push_back(connect(&transport_->status(MapSource::osm), &MapStatusNotifier::changed, this, onStatus));
  if (effective == MapProfile::iranLocal) {
    const auto& styleProvider = iranMapStyleProvider(language_.toStdString());
    subscriptions_.push_back(std::make_unique<state::Subscription>(scope_->listen(
        styleProvider,
        [this](const state::AsyncValue<IranMapStyleRecord>*, const state::AsyncValue<IranMapStyleRecord>& next) {
          // A state without a value leaves the last style and its status in place.
          if (const auto* record = next.valueOrNull()) {
            styleStatus_ = record->status;
            style_ = record->style;
          }
          refresh();
        },
        {.fireImmediately = true})));
    subscriptions_.push_back(std::make_unique<state::Subscription>(scope_->listen(
        mapCredentialProvider,
        [this](const state::AsyncValue<bool>*, const state::AsyncValue<bool>& next) {
          if (const bool* present = next.valueOrNull()) tokenPresent_ = *present;
          refresh();
        },
        {.fireImmediately = true})));
  }
  if (effective == MapProfile::qiblaSatellite) {
    subscriptions_.push_back(std::make_unique<state::Subscription>(scope_->listen(
        esriMetadataProvider,
        [this](const state::AsyncValue<std::optional<EsriMetadata>>*,
               const state::AsyncValue<std::optional<EsriMetadata>>& next) {
          if (const auto* metadata = next.valueOrNull()) metadata_ = *metadata;
          refresh();
        },
        {.fireImmediately = true})));
  }
  // Profiles with no listener above get their first decision here.
  refresh();
}

void ManagedMapModel::refresh() {
  if (!scope_ || !managed_ || !transport_) return;
  ManagedMapInputs inputs;
  inputs.profile = wiredProfile_;
  inputs.primaryHealth = transport_->status(primaryOf(wiredProfile_)).value();
  inputs.streetHealth = transport_->status(MapSource::osm).value();
  inputs.styleStatus = styleStatus_;
  // True when the provider has answered and the answer holds no metadata. While the outer optional
  // is empty the answer is still pending and does not count against the source.
  inputs.metadataIncompatible = metadata_.has_value() && !metadata_->has_value();
  inputs.tokenPresent = tokenPresent_;
  decision_ = decideManagedMap(inputs);
  configureRecovery(decision_.recovery);

  // Default values stand in until metadata arrives.
  const EsriMetadata imagery = metadata_ && *metadata_ ? **metadata_ : EsriMetadata{};
  attribution_ = QString::fromStdString(mapAttributionText(
      decision_.resolved.source, imagery.attribution, style_ ? style_->attributionTexts() : std::vector<std::string>{}));

  const MapEndpoints& endpoints = transport_->endpoints();
  switch (decision_.resolved.source) {
    case MapSource::iranVector:
      if (style_) {
        // Keyed by the style's serial: an address can come back for another style.
        const QString identity = QStringLiteral("vector:%1").arg(style_->serial());
        if (identity != layerIdentity_) {
          replaceLayer(new VectorTileLayer(vectorOptionsOf(style_), scope_->read(clockProvider),
                                           scope_->read(timerServiceProvider), scope_->read(appLifecycleProvider)),
                       identity);
        }
      } else {
        // Without a style there is nothing to draw, so an earlier layer, raster or vector, is
        // dropped.
        replaceLayer(nullptr, {});
      }
      break;
    case MapSource::osm:
    case MapSource::esri: {
      const bool street = decision_.resolved.source == MapSource::osm;
      const int maxZoom = street ? 19 : imagery.maxZoom;
      // The retry count makes a retry yield a new layer for the same source: "raster:osm:0:19"
      // becomes "raster:osm:1:19". The zoom limit is included so that imagery is rebuilt when its
      // metadata brings another limit.
      const QString identity = QStringLiteral("raster:%1:%2:%3")
                                   .arg(QString::fromLatin1(nameOf(decision_.resolved.source).data()))
                                   .arg(retryGeneration_)
                                   .arg(maxZoom);
      if (identity != layerIdentity_) {
        replaceLayer(new RasterMapTiles(transport_, decision_.resolved.source,
                                        street ? endpoints.streetTemplate : endpoints.imageryTemplate, maxZoom),
                     identity);
      }
      break;
    }
  }
  announce();
}

void ManagedMapModel::announce() {
  if (announcedLayerSerial_ != layerSerial_) {
    // Recorded before the signal, because a view given the new layer may start loading, change a
    // source's status and come back here through refresh(); the nested call then finds the serials
    // equal and does not emit layerChanged again.
    announcedLayerSerial_ = layerSerial_;
    emit layerChanged();
  }
  emit shownChanged();
}

void ManagedMapModel::replaceLayer(QObject* layer, const QString& identity) {
  // Clearing a layer that is already empty stops here, so the serial stays put and no layerChanged
  // follows.
  if (layer_ == layer) return;
  QObject* old = layer_.data();
  layer_ = layer;
  ++layerSerial_;
  layerIdentity_ = identity;
  // The model owns the layer from here on.
  if (layer) layer->setParent(this);
  // The view lets go of the old layer when it reads the new one.
  if (old) old->deleteLater();
}

void ManagedMapModel::configureRecovery(std::optional<MapSource> source) {
  // refresh() calls this every time it decides, so an unchanged source must leave the running
  // countdown alone; otherwise frequent status changes could put the retry off without end.
  if (source == recovery_) return;
  recoveryTimer_.cancel();
  recovery_ = source;
  if (!source || !scope_) return;
  auto timers = scope_->read(timerServiceProvider);
  const state::AliveToken alive = alive_.token();
  recoveryTimer_ = timers->singleShot(kRecoveryDelay, [this, alive, retried = *source] {
    if (!alive) return;
    // Cleared before the retry: the refresh() inside it may ask for the same source again, and the
    // check for an unchanged source would then start no new timer.
    recovery_.reset();
    retrySource(retried);
  });
}

void ManagedMapModel::retrySource(MapSource source) {
  if (!scope_ || !transport_) return;
  transport_->retry(source);
  // Style and imagery metadata come from providers of their own, so they are invalidated along
  // with the transport's retry.
  if (source == MapSource::iranVector) invalidateIranMapStyles(*scope_);
  if (source == MapSource::esri) scope_->invalidate(esriMetadataProvider);
  // Raised before refresh() so that a raster layer gets a new identity. A vector layer does not
  // depend on this count; it is replaced when a style with another serial arrives.
  ++retryGeneration_;
  refresh();
}

void ManagedMapModel::retry() {
  if (!retryVisible() || !transport_) return;
  const MapSource primary = primaryOf(wiredProfile_);
  const MapSource shown = decision_.resolved.source;
  // A fallback on show that is itself unavailable is retried too. It goes before the primary
  // because retrySource() ends in refresh(), which then sees the effect of both.
  if (shown != primary && transport_->status(shown).value() == MapStatus::unavailable) transport_->retry(shown);
  retrySource(primary);
}

QString ManagedMapModel::shownSource() const {
  // decision_ holds a source even when it is just the default, so an unmanaged or unwired model
  // answers with an empty name instead.
  if (!managed_ || !transport_) return {};
  return QString::fromLatin1(nameOf(decision_.resolved.source).data());
}

QString ManagedMapModel::shownStatus() const {
  if (!managed_ || !transport_) return {};
  return QString::fromLatin1(nameOf(decision_.resolved.status).data());
}

QUrl ManagedMapModel::attributionUrl() const {
  if (!transport_) return {};
  // The Iran vector map shares the street map's attribution page.
  return decision_.resolved.source == MapSource::esri ? transport_->endpoints().imageryMetadataUri()
                                                      : transport_->endpoints().streetAttributionPage;
}

void ManagedMapModel::openAttribution() {
  const QUrl url = attributionUrl();
  // An empty or malformed address, or one with a scheme other than https, is never handed to the
  // desktop.
  if (url.isValid() && url.scheme() == QLatin1String("https")) QDesktopServices::openUrl(url);
}

}  // namespace orvanta
