// The runner of QML tests over the Orvanta module: the module's import path
// and nothing else.
#include <QQmlEngine>
#include <QtQuickTest>

#include "support/qt_message_faults.h"

class OrvantaQuickTestSetup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  OrvantaQuickTestSetup setup;
  return orvanta::testing::quickTestMain(argc, argv, ORVANTA_QUICK_TEST_NAME, QUICK_TEST_SOURCE_DIR, &setup);
}

#include "quick_test_main.moc"
