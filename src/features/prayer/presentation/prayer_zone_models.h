#pragma once
// The prayer time zone card and its picker.
//
// PrayerTimeZoneSectionModel: the chosen zone (empty: automatic, the device's
// zone applies), the card's title and subtitle, and the instant the picker's
// offsets are taken at (now, read at each rebuild).
//
// PrayerZoneListModel: the picker's list, built once when it is created from
// the section's values and kept while the sheet is open; `query` filters it
// (trimmed and lower-cased). Row 0 of the sheet, the automatic choice, is the
// QML's own and never filtered.
//
//   PrayerTimeZoneSectionModel { id: zone }
//   PrayerZoneListModel { id: zones; instantMs: zone.instantMs; chosenZone: zone.chosenZone; deviceZone: zone.deviceZone }
//   TextField { onTextEdited: zones.query = text }
//   ListView { model: zones; delegate: … model.zoneId, model.name, model.offset, model.selected }
//   onPicked: zone.choose(id)   // "" or null: automatic
#include <QAbstractListModel>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"
#include "features/prayer/domain/prayer_zone_list.h"

namespace orvanta {

class PrayerTimeZoneSectionModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool automatic READ automatic NOTIFY changed)
  // Empty while automatic.
  Q_PROPERTY(QString chosenZone READ chosenZone NOTIFY changed)
  Q_PROPERTY(QString deviceZone READ deviceZone NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  // Milliseconds since the epoch, UTC.
  Q_PROPERTY(double instantMs READ instantMs NOTIFY changed)

 public:
  explicit PrayerTimeZoneSectionModel(QObject* parent = nullptr);
  ~PrayerTimeZoneSectionModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool automatic() const { return chosen_.isEmpty(); }
  QString chosenZone() const { return chosen_; }
  QString deviceZone() const { return device_; }
  QString title() const { return title_; }
  QString subtitle() const { return subtitle_; }
  double instantMs() const { return instantMs_; }

  // An empty or null zone goes back to the automatic choice.
  Q_INVOKABLE void choose(const QVariant& zone);

 signals:
  void changed();
  void message(const QString& text);

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  QString chosen_;
  QString device_;
  QString title_;
  QString subtitle_;
  double instantMs_ = 0;
};

class PrayerZoneListModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(double instantMs READ instantMs WRITE setInstantMs NOTIFY inputsChanged)
  Q_PROPERTY(QString chosenZone READ chosenZone WRITE setChosenZone NOTIFY inputsChanged)
  Q_PROPERTY(QString deviceZone READ deviceZone WRITE setDeviceZone NOTIFY inputsChanged)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  // The automatic row's summary of the device zone.
  Q_PROPERTY(QString automaticSummary READ automaticSummary NOTIFY inputsChanged)
  // No zone matches the query.
  Q_PROPERTY(bool empty READ empty NOTIFY queryChanged)
  Q_PROPERTY(int totalCount READ totalCount NOTIFY inputsChanged)

 public:
  enum Role { ZoneIdRole = Qt::UserRole + 1, NameRole, OffsetRole, SelectedRole };
  Q_ENUM(Role)

  explicit PrayerZoneListModel(QObject* parent = nullptr);
  ~PrayerZoneListModel() override;
  void classBegin() override {}
  void componentComplete() override;
  // Builds the list for a language (tests, or C++ owners).
  void build(AppLanguage language);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  double instantMs() const { return instantMs_; }
  void setInstantMs(double value);
  QString chosenZone() const { return chosen_; }
  void setChosenZone(const QString& value);
  QString deviceZone() const { return device_; }
  void setDeviceZone(const QString& value);
  QString query() const { return query_; }
  void setQuery(const QString& text);
  QString automaticSummary() const { return automaticSummary_; }
  bool empty() const { return shown_.empty(); }
  int totalCount() const { return list_ ? int(list_->size()) : 0; }

  // The ids listed now, in order (tests).
  Q_INVOKABLE QStringList shownIds() const;

 signals:
  void inputsChanged();
  void queryChanged();

 private:
  void refilter();

  double instantMs_ = 0;
  QString chosen_;
  QString device_;
  QString query_;
  QString automaticSummary_;
  AppLanguage language_ = kDefaultAppLanguage;
  std::optional<PrayerZoneList> list_;
  std::vector<std::size_t> shown_;
};

}  // namespace orvanta
