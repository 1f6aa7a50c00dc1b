#pragma once
// The state behind ManagedMap: which base map to draw for the profile, the
// camera and the health of the sources, the caption, the attribution, the
// retry action, and a retry of a failed or cache-only source every 50 s.
//
//   ManagedMapModel {
//       id: model
//       profile: "iranLocal"; language: Localization.language
//       initialLatitude: 35.7; initialLongitude: 51.4
//   }
//   MapView {
//       tileLayer: model.tileLayer; vectorLayer: model.vectorLayer
//       onMapEvent: model.cameraMoved(latitude, longitude)
//   }
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include "core/state/alive_token.h"
#include "core/time/timer_service.h"
#include "features/map/domain/esri_metadata.h"
#include "features/map/domain/managed_map_rules.h"
#include "features/map/presentation/map_tile_layer.h"
#include "features/map/presentation/vector_tile_layer.h"

namespace orvanta {

namespace state {
class ProviderContainer;
class Subscription;
}  // namespace state
class MapTransport;
class IranMapStyle;

class ManagedMapModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString profile READ profile WRITE setProfile NOTIFY inputsChanged)
  Q_PROPERTY(bool managed READ managed WRITE setManaged NOTIFY inputsChanged)
  Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY inputsChanged)
  Q_PROPERTY(double initialLatitude READ initialLatitude WRITE setInitialLatitude NOTIFY inputsChanged)
  Q_PROPERTY(double initialLongitude READ initialLongitude WRITE setInitialLongitude NOTIFY inputsChanged)
  // Outputs.
  Q_PROPERTY(QString captionKey READ captionKey NOTIFY shownChanged)  // empty: no caption
  Q_PROPERTY(QString attribution READ attribution NOTIFY shownChanged)
  Q_PROPERTY(QString shownSource READ shownSource NOTIFY shownChanged)  // "iranVector", "osm", "esri", ""
  Q_PROPERTY(QString shownStatus READ shownStatus NOTIFY shownChanged)
  Q_PROPERTY(bool retryVisible READ retryVisible NOTIFY shownChanged)
  Q_PROPERTY(bool recovering READ recovering NOTIFY shownChanged)
  Q_PROPERTY(QUrl attributionUrl READ attributionUrl NOTIFY shownChanged)
  // The base map: raster tiles (street, satellite) or the Iran vector map;
  // at most one of the two is set. They have their own signal: the other
  // properties change with every source status, and a view given a layer
  // starts loading through the very sources whose status it changes.
  Q_PROPERTY(orvanta::MapTileLayer* tileLayer READ tileLayer NOTIFY layerChanged)
  Q_PROPERTY(orvanta::VectorTileLayer* vectorLayer READ vectorLayer NOTIFY layerChanged)

 public:
  static constexpr std::chrono::seconds kRecoveryDelay{50};

  explicit ManagedMapModel(QObject* parent = nullptr);
  ~ManagedMapModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void attach(state::ProviderContainer& scope);

  QString profile() const;
  void setProfile(const QString& profile);
  bool managed() const { return managed_; }
  void setManaged(bool managed);
  QString language() const { return language_; }
  void setLanguage(const QString& language);
  double initialLatitude() const { return initial_.latitude; }
  double initialLongitude() const { return initial_.longitude; }
  void setInitialLatitude(double latitude);
  void setInitialLongitude(double longitude);

  QString captionKey() const { return QString::fromStdString(decision_.captionKey); }
  QString attribution() const { return attribution_; }
  QString shownSource() const;
  QString shownStatus() const;
  bool retryVisible() const { return managed_ && decision_.retry; }
  bool recovering() const { return recovery_.has_value(); }
  QUrl attributionUrl() const;
  MapTileLayer* tileLayer() const { return qobject_cast<MapTileLayer*>(layer_.data()); }
  VectorTileLayer* vectorLayer() const { return qobject_cast<VectorTileLayer*>(layer_.data()); }
  const ManagedMapDecision& decision() const { return decision_; }
  bool inIranCoverage() const { return inIran_; }

  // A camera event: switches between the Iran map and the street map when
  // the centre crosses the Iran box.
  Q_INVOKABLE void cameraMoved(double latitude, double longitude);
  Q_INVOKABLE void retry();
  Q_INVOKABLE void openAttribution();

 signals:
  void inputsChanged();
  void shownChanged();
  void layerChanged();

 private:
  void rewire();
  void refresh();
  // shownChanged, after layerChanged when the layer was replaced since.
  void announce();
  void configureRecovery(std::optional<MapSource> source);
  void retrySource(MapSource source);
  void replaceLayer(QObject* layer, const QString& identity);

  state::ProviderContainer* scope_ = nullptr;
  MapProfile profile_ = MapProfile::iranLocal;
  bool managed_ = true;
  QString language_ = QStringLiteral("fa");
  GeoPoint initial_{32.4, 53.7};
  bool inIran_ = true;
  MapProfile wiredProfile_ = MapProfile::iranLocal;
  bool wired_ = false;

  std::shared_ptr<MapTransport> transport_;
  std::vector<QMetaObject::Connection> statusConnections_;
  std::vector<std::unique_ptr<state::Subscription>> subscriptions_;
  std::optional<MapStatus> styleStatus_;
  std::shared_ptr<const IranMapStyle> style_;
  std::optional<std::optional<EsriMetadata>> metadata_;  // outer none: not produced yet
  bool tokenPresent_ = false;

  ManagedMapDecision decision_;
  QString attribution_;
  QPointer<QObject> layer_;
  QString layerIdentity_;
  std::uint64_t layerSerial_ = 0;
  std::uint64_t announcedLayerSerial_ = 0;
  int retryGeneration_ = 0;
  std::optional<MapSource> recovery_;
  TimerHandle recoveryTimer_;
  state::AliveFlag alive_;
};

}  // namespace orvanta
