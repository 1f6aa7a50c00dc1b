#pragma once
// The slippy map: a Web Mercator camera over a tile layer, moved by drag,
// fling, the wheel (zooming about the cursor), a double click (zooming in
// there) and keys (arrows pan, + and − zoom), and by its controller methods.
// The map can be turned (`mapRotation`, clockwise); lines drawn on it
// (`polylines`) turn with it, screen items placed with toScreen() (MapMarker)
// stay upright. Everything the view draws is painted into its one image. The
// map is drawn the same way in every text direction.
//
//   MapView {
//       latitude: 35.7; longitude: 51.4; zoom: 10
//       tileLayer: model.tileLayer
//       backgroundColor: "#E0E0E0"
//       polylines: [{ points: [[35.7, 51.4], [21.4, 39.8]], color: "#FF1A1A", width: 6,
//                     borderColor: "#FFF176", borderWidth: 4 }]
//       onMapEvent: (kind) => console.log(kind, latitude, longitude)
//       onTapped: (latitude, longitude) => pin = Qt.point(latitude, longitude)
//   }
//   view.move(32.4, 53.7, 5); view.fitBounds(25, 44, 40, 63.3, 16); view.rotateTo(30)
//
// Non-finite camera values are ignored. Map events: "move" on every camera
// change, "moveEnd" when a gesture or fling ends, "flingStart". A press that
// is released before the pointer moved a drag distance is a tap: it moves
// nothing and reports `tapped` with the point under it.
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <vector>

#include "features/map/domain/web_mercator.h"
#include "features/map/presentation/map_tile_layer.h"

namespace orvanta {

// A line on the map through geographic points; longitudes may run past ±180
// (a line across the antimeridian keeps consecutive points within 180° of
// each other). Drawn with round caps and joins: first the border, `width` +
// `borderWidth` wide, then the line.
struct MapPolyline {
  std::vector<GeoPoint> points;
  QColor color = Qt::red;
  double width = 2;
  QColor borderColor = Qt::transparent;
  double borderWidth = 0;

  // From QML: {points: [[lat, lon], …] or [{latitude, longitude}, …], color,
  // width, borderColor, borderWidth}; points that are not two finite
  // numbers are left out.
  static MapPolyline fromVariant(const QVariantMap& map);
};

class MapView : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY cameraChanged)
  Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY cameraChanged)
  Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY cameraChanged)
  // Degrees clockwise in [0, 360); other values are brought into it.
  Q_PROPERTY(double mapRotation READ mapRotation WRITE rotateTo NOTIFY cameraChanged)
  Q_PROPERTY(double minZoom READ minZoom WRITE setMinZoom NOTIFY zoomLimitsChanged)
  Q_PROPERTY(double maxZoom READ maxZoom WRITE setMaxZoom NOTIFY zoomLimitsChanged)
  Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
  Q_PROPERTY(orvanta::MapTileLayer* tileLayer READ tileLayer WRITE setTileLayer NOTIFY tileLayerChanged)
  // Painted under the tiles (and the layer's own background).
  Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
  Q_PROPERTY(QVariantList polylines READ polylines WRITE setPolylines NOTIFY polylinesChanged)
  Q_PROPERTY(bool flinging READ flinging NOTIFY flingingChanged)
  // Bumped whenever a point's screen position may have changed (camera or
  // size): bindings that call toScreen() read it.
  Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

 public:
  static constexpr double kKeyPanPixels = 64;
  static constexpr double kWheelStepZoom = 0.5;  // per 120 units of wheel
  static constexpr double kDoubleClickZoom = 1;
  static constexpr int kFlingFrameMs = 16;

  explicit MapView(QQuickItem* parent = nullptr);

  double latitude() const { return camera_.center.latitude; }
  double longitude() const { return camera_.center.longitude; }
  double zoom() const { return camera_.zoom; }
  double mapRotation() const { return camera_.rotation; }
  void setLatitude(double latitude);
  void setLongitude(double longitude);
  void setZoom(double zoom);
  double minZoom() const { return minZoom_; }
  double maxZoom() const { return maxZoom_; }
  void setMinZoom(double zoom);
  void setMaxZoom(double zoom);
  bool interactive() const { return interactive_; }
  void setInteractive(bool interactive);
  MapTileLayer* tileLayer() const { return layer_; }
  void setTileLayer(MapTileLayer* layer);
  QColor backgroundColor() const { return background_; }
  void setBackgroundColor(const QColor& color);
  QVariantList polylines() const { return polylinesVariant_; }
  void setPolylines(const QVariantList& polylines);
  const std::vector<MapPolyline>& polylineData() const { return polylines_; }
  bool flinging() const { return flingTimer_.isActive(); }
  int revision() const { return revision_; }
  const MapCameraState& camera() const { return camera_; }

  // Controller. Return false when a value is not finite (nothing changes).
  Q_INVOKABLE bool move(double latitude, double longitude, double zoom);
  // Keeps the rotation; the bounds are fitted as if north were up.
  Q_INVOKABLE bool fitBounds(double south, double west, double north, double east, double padding = 0);
  Q_INVOKABLE bool rotateTo(double degrees);
  Q_INVOKABLE void panBy(double dx, double dy);
  Q_INVOKABLE void zoomAbout(double delta, double x, double y);
  // The screen position of a point (of the world copy nearest to the
  // camera), and the point under a screen position.
  Q_INVOKABLE QPointF toScreen(double latitude, double longitude) const;
  Q_INVOKABLE QPointF toCoordinate(double x, double y) const;  // (latitude, longitude)
  Q_INVOKABLE void stopFling();

  void paint(QPainter* painter) override;
  // The tiles the current frame draws (tests, benchmarks).
  std::vector<MapTileId> visibleTileIds() const;

 signals:
  void cameraChanged();
  void zoomLimitsChanged();
  void interactiveChanged();
  void tileLayerChanged();
  void backgroundColorChanged();
  void polylinesChanged();
  void flingingChanged();
  void revisionChanged();
  void mapEvent(const QString& kind);
  void tapped(double latitude, double longitude);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void setCamera(const MapCameraState& camera);
  void bumpRevision();
  void requestTiles();
  void flingStep();
  void paintTiles(QPainter* painter);
  void paintPolylines(QPainter* painter);
  // Screen offset from the view's centre to world offset from the camera's
  // centre, and back.
  WorldPoint screenToWorldOffset(double x, double y) const;

  MapCameraState camera_{{32.4, 53.7}, 5};
  double minZoom_ = 1;
  double maxZoom_ = 19;
  bool interactive_ = true;
  QPointer<MapTileLayer> layer_;
  QMetaObject::Connection layerConnection_;
  QColor background_ = Qt::transparent;
  QVariantList polylinesVariant_;
  std::vector<MapPolyline> polylines_;
  int revision_ = 0;

  bool pressed_ = false;
  bool dragging_ = false;
  QPointF pressPos_;
  QPointF lastPos_;
  qint64 lastMoveMs_ = 0;
  QPointF velocity_;  // pixels per millisecond
  QTimer flingTimer_;
};

}  // namespace orvanta
