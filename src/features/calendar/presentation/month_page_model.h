#pragma once
// The day cells of one month page, for the page on screen (and a neighbour
// being swiped in): the pager makes one per visible page and sets its serial.
// A serial outside the months the card can show gives an empty page.
//
//   delegate: MonthPageModel { serial: card.firstSerial + index; dark: Theme.dark; palette: Theme.palette }
//
// Background and dot colours that depend on the theme come as kinds
// (CellBackground …); mood colours and the numbers' colours (made readable
// on the cell for the palette and brightness) come resolved.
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
  // The palette's stored name ("emerald" …); an unknown name is the default.
  Q_PROPERTY(QString palette READ palette WRITE setPalette NOTIFY paletteChanged)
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
    NumberInkRole,     // the day number's colour
    OtherInkRole,      // the other calendars' numbers' colour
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
  QString palette() const;
  void setPalette(const QString& palette);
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
  void paletteChanged();
  void rebuilt();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  int serial_ = -1;
  bool dark_ = false;
  AppPaletteId palette_ = kDefaultPaletteId;
  bool complete_ = false;
  int builds_ = 0;
  std::vector<DayCellFacts> page_;
};

}  // namespace orvanta
