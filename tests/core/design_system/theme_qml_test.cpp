/*
 * Checks that the Theme object QML sees follows the C++ theme. Each test loads a small Item whose
 * properties are bound to Theme, changes the ThemeObject of the same engine, and reads the bound
 * properties back. Expected values come from AppTheme::build, so the tests cover the bridge to QML
 * rather than the colours themselves.
 */
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

#include <gtest/gtest.h>

#include "core/design_system/qml/theme_object.h"

namespace orvanta {
namespace {

class ThemeQml : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QGuiApplication keeps references to argc and argv, so they are static to outlive this
    // function.
    static int argc = 1;
    static char name[] = "theme_qml_test";
    static char* argv[] = {name, nullptr};
    // A process may hold only one application object, so an existing one is reused; a new one is
    // never deleted here.
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  }
  void SetUp() override { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

  // Wraps the body in an Item with the needed imports and hands ownership to the caller. A QML
  // error is reported with its text but does not end the test, so callers assert on the result
  // before using it.
  std::unique_ptr<QObject> load(const QByteArray& body) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvanta\nItem {\n" + body + "\n}", QUrl("qrc:/theme_test.qml"));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
  }

  // Being a fixture member, the engine outlives the objects that the test bodies hold.
  QQmlEngine engine;
};

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
QColor argb(std::uint32_t value) { return QColor::fromRgba(value); }

TEST_F(ThemeQml, ExposesRolesStylesAndFont) {
  auto object = load(
      "property color primary: Theme.colors.primary\n"
      "property color card: Theme.cardColor\n"
      "property string family: Theme.fontFamily\n"
      "property int duration: Theme.animationDuration\n"
      "property int bodySize: Theme.text.bodyLarge.font.pixelSize\n"
      "property real bodyLine: Theme.text.bodyLarge.lineHeight\n"
      "property int titleWeight: Theme.text.titleLarge.font.weight\n"
      "property int paletteCount: Theme.palettes.length");
  ASSERT_TRUE(object);
  const AppTheme expected = AppTheme::build(AppPalette::of(AppPaletteId::emerald), Brightness::light);
  EXPECT_EQ(object->property("primary").value<QColor>(), argb(expected.colors.primary()));
  EXPECT_EQ(object->property("card").value<QColor>(), argb(expected.card.color));
  EXPECT_EQ(object->property("family").toString(), "IRANSansX");
  EXPECT_EQ(object->property("duration").toInt(), 200);
  EXPECT_EQ(object->property("bodySize").toInt(), 16);
  // QML gets the line height in pixels, not as a factor: 16 × 1.7 = 27.2.
  EXPECT_DOUBLE_EQ(object->property("bodyLine").toDouble(), 16 * 1.7);
  EXPECT_EQ(object->property("titleWeight").toInt(), 700);
  EXPECT_EQ(object->property("paletteCount").toInt(), 8);

  ThemeObject* theme = ThemeObject::instance(engine);
  theme->setTextScale(1.5);
  // The bindings update without reloading the object: 16 × 1.5 = 24, and the line height grows
  // with the font to 40.8.
  EXPECT_EQ(object->property("bodySize").toInt(), 24);
  EXPECT_DOUBLE_EQ(object->property("bodyLine").toDouble(), 24 * 1.7);
}

TEST_F(ThemeQml, PaletteAndBrightnessChangesAnimateToTheNewTheme) {
  auto object = load("property color surface: Theme.colors.surface\nproperty real cardElevation: Theme.cardElevation");
  ASSERT_TRUE(object);
  ThemeObject* theme = ThemeObject::instance(engine);
  const AppTheme target = AppTheme::build(AppPalette::of(AppPaletteId::lapis), Brightness::dark);

  theme->setProperty("palette", "lapis");
  theme->setProperty("dark", true);
  EXPECT_TRUE(theme->animating());
  // The target already holds both changes while the visible theme is still on its way there.
  EXPECT_EQ(theme->target(), target);
  // Jumps to the end state, so the test does not depend on timers.
  theme->finishAnimation();
  EXPECT_FALSE(theme->animating());
  EXPECT_EQ(object->property("surface").value<QColor>(), argb(target.colors.surface()));
  EXPECT_EQ(object->property("cardElevation").toDouble(), 0.0);
  EXPECT_EQ(theme->paletteKey(), "lapis");

  theme->setProperty("palette", "Lapis");  // unknown names change nothing
  EXPECT_FALSE(theme->animating());
  EXPECT_EQ(theme->paletteKey(), "lapis");

  // Switches palette and brightness together with no animation, so the binding shows the final
  // colour at once.
  theme->applyImmediately(AppPaletteId::saffron, Brightness::light);
  EXPECT_FALSE(theme->animating());
  EXPECT_EQ(object->property("surface").value<QColor>(),
            argb(AppTheme::build(AppPalette::of(AppPaletteId::saffron), Brightness::light).colors.surface()));
}

}  // namespace
}  // namespace orvanta
