#pragma once
// The slippy map: a Web Mercator camera over a tile layer (raster tiles by
// id) or a vector layer (which paints its own frame), moved by drag,
// fling, the wheel (zooming about the cursor) and keys (arrows pan, + and −
// zoom), and by its controller methods. The map is drawn the same way in
// every text direction.
//
//   MapView {
//       latitude: 35.7; longitude: 51.4; zoom: 10
//       tileLayer: model.tileLayer; vectorLayer: model.vectorLayer
//       onMapEvent: (kind) => console.log(kind, latitude, longitude)
//   }
//   view.move(32.4, 53.7, 5); view.fitBounds(25, 44, 40, 63.3, 16)
//
// Non-finite camera values are ignored. Map events: "move" on every camera
// change, "moveEnd" when a gesture or fling ends, "flingStart".
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>

#include "features/map/domain/web_mercator.h"
#include "features/map/presentation/map_tile_layer.h"
#include "features/map/presentation/vector_tile_layer.h"

namespace orvanta {

class MapView : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY cameraChanged)
  Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY cameraChanged)
  Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY cameraChanged)
  Q_PROPERTY(double minZoom READ minZoom WRITE setMinZoom NOTIFY zoomLimitsChanged)
  Q_PROPERTY(double maxZoom READ maxZoom WRITE setMaxZoom NOTIFY zoomLimitsChanged)
  Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
  Q_PROPERTY(orvanta::MapTileLayer* tileLayer READ tileLayer WRITE setTileLayer NOTIFY tileLayerChanged)
  // Painted over the tile layer; null for none.
  Q_PROPERTY(orvanta::VectorTileLayer* vectorLayer READ vectorLayer WRITE setVectorLayer NOTIFY vectorLayerChanged)
  Q_PROPERTY(bool flinging READ flinging NOTIFY flingingChanged)

 public:
  static constexpr double kKeyPanPixels = 64;
  static constexpr double kWheelStepZoom = 0.5;  // per 120 units of wheel
  static constexpr int kFlingFrameMs = 16;

  explicit MapView(QQuickItem* parent = nullptr);

  double latitude() const { return camera_.center.latitude; }
  double longitude() const { return camera_.center.longitude; }
  double zoom() const { return camera_.zoom; }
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
  VectorTileLayer* vectorLayer() const { return vectorLayer_; }
  void setVectorLayer(VectorTileLayer* layer);
  bool flinging() const { return flingTimer_.isActive(); }
  const MapCameraState& camera() const { return camera_; }

  // Controller. Return false when a value is not finite (nothing changes).
  Q_INVOKABLE bool move(double latitude, double longitude, double zoom);
  Q_INVOKABLE bool fitBounds(double south, double west, double north, double east, double padding = 0);
  Q_INVOKABLE void panBy(double dx, double dy);
  Q_INVOKABLE void zoomAbout(double delta, double x, double y);
  // The screen position of a point, and the point under a screen position.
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
  void vectorLayerChanged();
  void flingingChanged();
  void mapEvent(const QString& kind);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void setCamera(const MapCameraState& camera);
  void requestTiles();
  // Tells the vector layer the camera and size; `moved`: the camera moved.
  void feedVectorLayer(bool moved);
  void flingStep();

  MapCameraState camera_{{32.4, 53.7}, 5};
  double minZoom_ = 1;
  double maxZoom_ = 19;
  bool interactive_ = true;
  QPointer<MapTileLayer> layer_;
  QMetaObject::Connection layerConnection_;
  QPointer<VectorTileLayer> vectorLayer_;
  QMetaObject::Connection vectorConnection_;

  bool dragging_ = false;
  QPointF lastPos_;
  qint64 lastMoveMs_ = 0;
  QPointF velocity_;  // pixels per millisecond
  QTimer flingTimer_;
};

}  // namespace orvanta
