#pragma once

#include <optional>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include "core/channels/codec/binary_messenger.h"

namespace orvanta {

// The run-at-startup tile: asks the host once, when the tile is created,
// whether the feature is offered and on; shows a switch only with an answer.
//
//   WindowsStartupTileModel { id: startup; onFailed: snack.show(text("startupError")) }
//   Switch { visible: startup.available; checked: startup.value; enabled: !startup.busy
//            onToggled: startup.setEnabled(checked) }
class WindowsStartupTileModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // False while the answer is pending, and when the host answered null or
  // failed: the tile then takes no space.
  Q_PROPERTY(bool available READ available NOTIFY changed)
  Q_PROPERTY(bool value READ value NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  explicit WindowsStartupTileModel(QObject* parent = nullptr);
  ~WindowsStartupTileModel() override;

  void classBegin() override {}
  void componentComplete() override;
  // Starts the question over `messenger` (tests, or C++ owners).
  void bind(channels::BinaryMessenger& messenger);

  bool available() const { return shown().has_value(); }
  bool value() const { return shown().value_or(false); }
  bool busy() const { return busy_; }

  // Ignored while a request runs.
  Q_INVOKABLE void setEnabled(bool enabled);

 signals:
  void changed();
  // The host could not change the entry; the switch keeps its value.
  void failed();

 private:
  // The last switched value wins over the host's first answer.
  std::optional<bool> shown() const { return switched_ ? switched_ : answer_; }

  channels::BinaryMessenger* messenger_ = nullptr;
  std::optional<bool> answer_;
  std::optional<bool> switched_;
  bool busy_ = false;
};

}  // namespace orvanta
