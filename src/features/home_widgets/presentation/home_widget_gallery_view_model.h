#pragma once
// The widget gallery's state: the twelve previews in gallery order, each
// with its kind's default configuration, and the widgets the desktop reports
// as installed (none on this platform). The previews show the user's own
// calendar and prayer data once the snapshot has loaded, and load again when
// a page opened from the gallery closes.
//
//   HomeWidgetGalleryModel { id: gallery }
//   Repeater { model: gallery.previews; HomeWidgetPreview { preview: modelData } }
//   onClicked: gallery.configure(modelData.kind)
//
// A failed load reaches the application's handler of uncaught errors; the
// page keeps what it showed.
#include <memory>
#include <vector>

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json_fwd.hpp>

#include "core/state/alive_token.h"
#include "features/home_widgets/presentation/home_widget_preview_model.h"

namespace QCoro {
template <typename T>
class Task;
}

namespace orvanta {

namespace state {
class ProviderContainer;
class Subscription;
}  // namespace state

class HomeWidgetGalleryViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_NAMED_ELEMENT(HomeWidgetGalleryModel)
  // HomeWidgetPreviewModel objects, in gallery order.
  Q_PROPERTY(QList<QObject*> previews READ previews CONSTANT)
  // {kind, id, title} per installed widget, in gallery order.
  Q_PROPERTY(QVariantList installed READ installed NOTIFY changed)
  Q_PROPERTY(QVariantMap labels READ labels NOTIFY changed)
  // How many loads have finished (tests wait for it).
  Q_PROPERTY(int loads READ loads NOTIFY changed)

 public:
  explicit HomeWidgetGalleryViewModel(QObject* parent = nullptr);
  ~HomeWidgetGalleryViewModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void attach(state::ProviderContainer& scope);

  QList<QObject*> previews() const;
  HomeWidgetPreviewModel* preview(int index) const { return previews_.value(index); }
  QVariantList installed() const { return installed_; }
  QVariantMap labels() const { return labels_; }
  int loads() const { return loads_; }

  // The number of columns and the width of an entry for the available width.
  Q_INVOKABLE int columnsFor(double width) const;
  Q_INVOKABLE double entryWidthFor(double width) const;
  // Opens the configuration page of a kind, or of an installed widget, and
  // loads again once that page has closed.
  Q_INVOKABLE void configure(const QString& kind);
  Q_INVOKABLE void configureInstalled(const QString& id);
  Q_INVOKABLE void load();

 signals:
  void changed();

 private:
  QCoro::Task<void> loadTask();
  void open(const QString& location);
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  state::AliveFlag alive_;
  std::vector<std::unique_ptr<state::Subscription>> subscriptions_;
  std::shared_ptr<const nlohmann::ordered_json> snapshot_;
  std::vector<nlohmann::ordered_json> installedEntries_;
  QList<HomeWidgetPreviewModel*> previews_;
  QVariantList installed_;
  QVariantMap labels_;
  int loads_ = 0;
};

}  // namespace orvanta
