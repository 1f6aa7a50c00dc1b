#include "main_windows.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

namespace orvanta {

int runApplication(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Orvanta"));
  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/app/Main.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  return application.exec();
}

}  // namespace orvanta
