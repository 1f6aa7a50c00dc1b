#pragma once
// The city picker screen's state: the recent places, the busy flag and the
// one selection routine every tab calls. Choosing a place makes it current
// (stored, first among the recent places), starts a weather refresh, asks the
// playback platform whether a permission check is missing and then leaves:
//
//   CityPickerModel {
//       id: picker
//       onTop: …                                  // the picker is the router's top page
//       onPermissionWanted: dialog.open()         // → picker.finishSelection(accepted)
//       onLeave: (accepted) => …                  // pop (or replace by "/"), maybe the reliability screen
//   }
//   picker.select(search.results.place(index))
//
// The busy flag makes a second selection while one runs (its dialog open) a
// no-op; it is cleared on every way out.
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/app/scope/scoped_view_model.h"
#include "core/state/provider_container.h"
#include "features/weather/presentation/place_list_models.h"

namespace orvanta::weather {

// True when any of "notifications", "exact", "fullScreen", "battery",
// "playbackChannel" is false; absent keys and other values are no missing
// check.
bool playbackCheckMissing(const QVariantMap& status);

class CityPickerModel : public ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool onTop READ onTop WRITE setOnTop NOTIFY onTopChanged)
  Q_PROPERTY(orvanta::weather::PlaceListModel* recent READ recent CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // "fa", "ar" or "en": the language of catalogue lists and searches.
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)

 public:
  explicit CityPickerModel(QObject* parent = nullptr);
  ~CityPickerModel() override;

  bool onTop() const { return onTop_; }
  void setOnTop(bool onTop);
  PlaceListModel* recent() { return &recent_; }
  bool busy() const { return busy_; }
  QString language() const { return language_; }

  // Starts a selection; false (nothing happens) while one runs or for a
  // map that is not a place.
  Q_INVOKABLE bool select(const QVariantMap& place);
  // The permission dialog's answer: true only for its confirm button.
  Q_INVOKABLE void finishSelection(bool accepted);
  Q_INVOKABLE void removeRecent(int row);
  // For pictures of the screen: three catalogue places among the recent
  // ones (the current place stays).
  Q_INVOKABLE void addPreviewRecent();

 signals:
  void onTopChanged();
  void busyChanged();
  void languageChanged();
  void permissionWanted();
  void leave(bool accepted);

 protected:
  void attach() override;

 private:
  void rebuild();
  void setBusy(bool busy);

  bool onTop_ = false;
  bool busy_ = false;
  QString language_ = QStringLiteral("fa");
  PlaceListModel recent_;
  std::vector<state::Subscription> subscriptions_;
};

}  // namespace orvanta::weather
