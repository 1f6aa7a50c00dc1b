#pragma once
// The configuration page of one home widget: the configuration being edited
// (only in this page's state: the desktop hosts no widgets, so nothing is
// saved), its live preview over the snapshot loaded when the page opens, and
// for the air-quality kinds the city list and the air-map city.
//
//   HomeWidgetConfigurationModel { id: model; kind: routeArguments.kind; widgetId: routeArguments.id }
//   ThemedSwitch { checked: model.config.clock; onToggled: model.change("clock", checked) }
//
// A failed load shows `loadFailed` above a preview without data; every
// control still works.
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json_fwd.hpp>

#include "core/state/alive_token.h"
#include "features/home_widgets/domain/home_widget_config.h"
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

class HomeWidgetConfigurationViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_NAMED_ELEMENT(HomeWidgetConfigurationModel)
  // The route's arguments, set before the component completes.
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(int widgetId READ widgetId WRITE setWidgetId NOTIFY changed)

  Q_PROPERTY(orvanta::HomeWidgetPreviewModel* preview READ preview CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  // The page was the application's first page (opened by a widget): a plain
  // title bar without breadcrumbs.
  Q_PROPERTY(bool plainTitleBar READ plainTitleBar NOTIFY changed)
  Q_PROPERTY(QVariantMap labels READ labels NOTIFY changed)
  // The page's own texts: "title" (the kind's name), "settings", "chooseCity",
  // "dayNumberSize", "prayerTimeSize", "loadFailed".
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
  // The configuration by its JSON keys (not resolved against the map city).
  Q_PROPERTY(QVariantMap config READ config NOTIFY changed)
  Q_PROPERTY(QString kindKey READ kindKey NOTIFY changed)
  Q_PROPERTY(bool airQuality READ airQuality NOTIFY changed)
  Q_PROPERTY(bool offersRefresh READ offersRefresh NOTIFY changed)
  // {key, title, hint, checked} per content switch; empty for none.
  Q_PROPERTY(QVariantList contentSwitches READ contentSwitches NOTIFY changed)
  // {key, label, color} per palette; {value, label} per refresh interval.
  Q_PROPERTY(QVariantList paletteChoices READ paletteChoices NOTIFY changed)
  Q_PROPERTY(QVariantList refreshChoices READ refreshChoices NOTIFY changed)
  Q_PROPERTY(int refreshIndex READ refreshIndex NOTIFY changed)
  Q_PROPERTY(QString fontPercent READ fontPercent NOTIFY changed)
  Q_PROPERTY(QString opacityPercent READ opacityPercent NOTIFY changed)
  // The air-quality city section.
  Q_PROPERTY(QString cityButtonText READ cityButtonText NOTIFY changed)
  Q_PROPERTY(bool cityButtonEnabled READ cityButtonEnabled NOTIFY changed)
  Q_PROPERTY(bool hasMapCity READ hasMapCity NOTIFY changed)
  Q_PROPERTY(bool citiesLoading READ citiesLoading NOTIFY changed)
  // The retry text after a failed or empty city list; "" otherwise.
  Q_PROPERTY(QString citiesRetryText READ citiesRetryText NOTIFY changed)
  Q_PROPERTY(int revision READ revision NOTIFY changed)

 public:
  explicit HomeWidgetConfigurationViewModel(QObject* parent = nullptr);
  ~HomeWidgetConfigurationViewModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void attach(state::ProviderContainer& scope);

  QString kind() const { return kind_; }
  void setKind(const QString& kind);
  int widgetId() const { return widgetId_; }
  void setWidgetId(int id);
  HomeWidgetPreviewModel* preview() const { return preview_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  bool plainTitleBar() const { return plainTitleBar_; }
  QVariantMap labels() const { return labels_; }
  QVariantMap texts() const { return texts_; }
  QVariantMap config() const;
  QString kindKey() const;
  bool airQuality() const;
  bool offersRefresh() const;
  QVariantList contentSwitches() const;
  QVariantList paletteChoices() const;
  QVariantList refreshChoices() const;
  int refreshIndex() const;
  QString fontPercent() const;
  QString opacityPercent() const;
  QString cityButtonText() const;
  bool cityButtonEnabled() const;
  bool hasMapCity() const { return mapCity_.has_value(); }
  bool citiesLoading() const;
  QString citiesRetryText() const;
  int revision() const { return revision_; }

  const HomeWidgetConfig& editedConfig() const;
  // The configuration the preview shows.
  HomeWidgetConfig effectiveConfig() const;

  // Sets one JSON key of the configuration (normalised as stored data).
  Q_INVOKABLE void change(const QString& key, const QVariant& value);
  // On: follow the map city; off: keep the map city as the widget's own.
  Q_INVOKABLE void setFollowMap(bool follow);
  // A city from the picker: the widget's own city from now on.
  Q_INVOKABLE void chooseCity(const QString& name, const QString& state);
  // Drops the city list so that it is fetched again.
  Q_INVOKABLE void retryCities();
  // The picker's rows ({key, name, state, title, subtitle, selected}).
  Q_INVOKABLE QVariantList pickerRows(const QString& query) const;

 signals:
  void changed();

 private:
  void listenToSources();
  QCoro::Task<void> loadTask();
  void refresh();

  state::ProviderContainer* scope_ = nullptr;
  state::AliveFlag alive_;
  std::vector<std::unique_ptr<state::Subscription>> subscriptions_;
  QString kind_ = QStringLiteral("weather");
  int widgetId_ = 0;
  mutable std::optional<HomeWidgetConfig> config_;
  std::optional<WidgetAirCity> mapCity_;
  std::shared_ptr<const nlohmann::ordered_json> snapshot_;
  HomeWidgetPreviewModel* preview_;
  bool loading_ = true;
  bool failed_ = false;
  bool plainTitleBar_ = false;
  QVariantMap labels_;
  QVariantMap texts_;
  int revision_ = 0;
};

}  // namespace orvanta
