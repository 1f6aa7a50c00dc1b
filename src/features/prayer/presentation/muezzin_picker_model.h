#pragma once
// The reciter picker of one prayer time ("/prayer-settings/adhan?time=…"):
// the catalogue as rows with what each card shows, and the card's actions —
// selection (downloading first when needed), test play, deletion with the
// reassignment of the times that used the recording, and the catalogue's
// "Try again". Failures the user should see arrive as `message`.
//
//   MuezzinPickerModel { id: picker; time: "isha"; onMessage: (text) => snack.show(text) }
//   ListView { model: picker; delegate: … onClicked: picker.select(model.id) }
#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"
#include "features/prayer/domain/muezzin.h"

namespace orvanta {

class AdhanPlatform;

class MuezzinPickerModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The PrayerTime name being edited.
  Q_PROPERTY(QString time READ time WRITE setTime NOTIFY timeChanged)
  Q_PROPERTY(QString timeName READ timeName NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(QString creditLine READ creditLine NOTIFY changed)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    NameRole,
    LineRole,        // duration and size, or empty
    InitialRole,
    PhotoRole,       // a qrc or http(s) address, or empty
    SelectedRole,
    OnDeviceRole,
    DownloadingRole,
    ProgressRole,    // 0..1 while downloading
    StatusRole,      // the status text, or empty
    StatusIsErrorRole,
    PlayableRole,
    PreviewingRole,
    CanDeleteRole,
    CanDownloadRole,
  };
  Q_ENUM(Role)

  explicit MuezzinPickerModel(QObject* parent = nullptr);
  ~MuezzinPickerModel() override;

  void classBegin() override {}
  void componentComplete() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QString time() const { return time_; }
  void setTime(const QString& value);
  QString timeName() const;
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  QString creditLine() const;

  Q_INVOKABLE void select(const QString& id);
  Q_INVOKABLE void togglePreview(const QString& id);
  // After the user confirmed the question.
  Q_INVOKABLE void deleteRecording(const QString& id);
  Q_INVOKABLE void retryCatalog();
  Q_INVOKABLE QString deleteQuestion(const QString& id) const;
  // The screen goes: a test play started here and still sounding stops.
  Q_INVOKABLE void closing();

 signals:
  void timeChanged();
  void changed();
  void message(const QString& text);

 private:
  struct Row {
    Muezzin muezzin;
    QString line;
    bool selected = false;
    bool onDevice = false;
    // Not on the device, and a download of it may be tried.
    bool downloadable = false;
    std::optional<double> progress;
    QString status;
    bool statusIsError = false;
    bool playable = false;
    bool previewing = false;
  };

  void rebuild();
  const Muezzin* find(const QString& id) const;
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  std::shared_ptr<AdhanPlatform> platform_;
  std::vector<state::Subscription> subscriptions_;
  QMetaObject::Connection playingConnection_;
  state::AliveFlag alive_;
  QString time_;
  std::vector<Row> rows_;
  bool loading_ = false;
  bool failed_ = false;
  std::optional<std::string> lastPreviewed_;
};

}  // namespace orvanta
