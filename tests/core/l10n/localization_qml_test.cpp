#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <memory>

#include <gtest/gtest.h>

#include "core/l10n/qml/localization_object.h"

namespace orvanta {
namespace {

class LocalizationQml : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "l10n_qml_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  }

  std::unique_ptr<QObject> load(QQmlEngine& engine, const QByteArray& body) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvanta\nItem {\n" + body + "\n}", QUrl("qrc:/test.qml"));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
  }
};

TEST_F(LocalizationQml, TextsFollowTheLanguageInBindings) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  auto object = load(engine,
                     "property string tuesday: Localization.texts.weekday(2)\n"
                     "property bool rtl: Localization.rightToLeft\n"
                     "property int direction: Localization.layoutDirection\n"
                     "property string fajr: Localization.texts.prayerTimeName('PrayerTime.fajr')");
  ASSERT_TRUE(object);
  LocalizationObject* localization = LocalizationObject::instance(engine);
  ASSERT_NE(localization, nullptr);

  EXPECT_EQ(localization->language(), AppLanguage::persian);
  EXPECT_EQ(object->property("tuesday").toString(), QString::fromUtf8("سه\u200cشنبه"));
  EXPECT_TRUE(object->property("rtl").toBool());
  EXPECT_EQ(object->property("direction").toInt(), Qt::RightToLeft);

  QSignalSpy changed(localization, &LocalizationObject::languageChanged);
  localization->setLanguage(AppLanguage::english);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(object->property("tuesday").toString(), "Tuesday");
  EXPECT_EQ(object->property("fajr").toString(), "Fajr");
  EXPECT_FALSE(object->property("rtl").toBool());
  EXPECT_EQ(object->property("direction").toInt(), Qt::LeftToRight);
  EXPECT_EQ(localization->locale().language(), QLocale::English);

  localization->setLanguage(AppLanguage::english);  // same language: no signal
  localization->setLanguageCode("xx");              // unknown: ignored
  EXPECT_EQ(changed.count(), 1);
  localization->setLanguageCode("ar-EG");
  EXPECT_EQ(object->property("tuesday").toString(), QString::fromUtf8("الثلاثاء"));
  EXPECT_TRUE(object->property("rtl").toBool());
}

}  // namespace
}  // namespace orvanta
