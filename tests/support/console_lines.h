#pragma once
// Catches the Qt messages (qDebug, qInfo, qWarning …) written while it
// lives, for tests of what the program logs. One at a time.
//
//   ConsoleLines console;
//   … the code under test …
//   EXPECT_EQ(console.startingWith("adhan.no_audio_output: ").size(), 1);
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace orvanta::testing {

class ConsoleLines {
 public:
  ConsoleLines() {
    lines().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      lines().push_back(text);
    });
  }
  ~ConsoleLines() { qInstallMessageHandler(previous_); }
  ConsoleLines(const ConsoleLines&) = delete;
  ConsoleLines& operator=(const ConsoleLines&) = delete;

  // The lines that start with `prefix`, in order.
  QStringList startingWith(const QString& prefix) const {
    QStringList out;
    for (const QString& line : lines()) {
      if (line.startsWith(prefix)) out.push_back(line);
    }
    return out;
  }

 private:
  static QStringList& lines() {
    static QStringList all;
    return all;
  }
  QtMessageHandler previous_;
};

}  // namespace orvanta::testing
