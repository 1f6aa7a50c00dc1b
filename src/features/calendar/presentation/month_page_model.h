#pragma once
// The day cells of one month page, for the page on screen (and a neighbour
// being swiped in): the pager makes one per visible page and sets its serial.
// A serial outside the months the card can show gives an empty page.
//
//   delegate: MonthPageModel { serial: card.firstSerial + index; dark: Theme.dark }
//
// Colour roles that depend on the theme come as kinds (CellBackground …);
// mood colours come resolved.
#include <QAbstractListModel>
#include <QColor>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"
#include "features/calendar/application/month_page_facts.h"

namespace orvanta {

class MonthPageModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int serial READ serial WRITE setSerial NOTIFY serialChanged)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
  Q_PROPERTY(int rows READ rows NOTIFY rebuilt)

 public:
  enum Role {
    BlankRole = Qt::UserRole + 1,
    DayKeyRole,
    DayTextRole,
    OtherDaysRole,
    TodayRole,
    SelectedRole,
    HolidayRole,
    BoldRole,
    BackgroundRole,   // CellBackground as an int
    NumberColorRole,  // CellNumberColor as an int
    OccasionDotRole,  // OccasionDotColor as an int
    OccasionDotColorRole,
    EventDotRole,
    EventsRole,  // the day's personal events: maps with id and title
    HasWashRole,
    WashFirstRole,
    WashSecondRole,
    WashHorizontalRole,
    RibbonKeyRole,  // empty without a mood
    RibbonFirstRole,
    RibbonSecondRole,
    RibbonHorizontalRole,
    RibbonAtBottomRole,
    AccessibleLabelRole,
    ShiftInitialRole,  // empty without a shift
    ShiftMarkRole,     // the theme colour of the mark: "primary", "tertiary", …
  };
  Q_ENUM(Role)

  explicit MonthPageModel(QObject* parent = nullptr);
  ~MonthPageModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  int serial() const { return serial_; }
  void setSerial(int serial);
  bool dark() const { return dark_; }
  void setDark(bool dark);
  int rows() const { return static_cast<int>(page_.size() / 7); }
  // How many times the cells were worked out (for tests of the lazy pager).
  int builds() const { return builds_; }
  const std::vector<DayCellFacts>& cells() const { return page_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void serialChanged();
  void darkChanged();
  void rebuilt();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  int serial_ = -1;
  bool dark_ = false;
  bool complete_ = false;
  int builds_ = 0;
  std::vector<DayCellFacts> page_;
};

}  // namespace orvanta
