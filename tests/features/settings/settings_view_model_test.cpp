// The settings as QML sees them, and the interface following them.
#include "features/settings/presentation/settings_view_model.h"
#include "features/settings/presentation/hijri_offset_section_model.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

#include <gtest/gtest.h>

#include "core/design_system/qml/theme_object.h"
#include "core/l10n/qml/localization_object.h"
#include "core/state/state.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/data/settings_keys.h"
#include "features/settings/data/settings_repository_provider.h"
#include "memory_settings_store.h"

namespace orvanta {
namespace {

using testing::MemorySettingsStore;

// Each test gets its own store, container and engine, because the framework builds a new fixture
// object per test. The engine is declared last and so destroyed first, while the container and the
// store are still alive.
class SettingsViewModelTest : public ::testing::Test {
 protected:
  // Qt needs an application object before the fixture's QQmlEngine member is built, and this hook
  // runs ahead of the first fixture. QGuiApplication keeps references to argc and argv, hence the
  // statics that outlive the call. An application that already exists is reused.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "settings_view_model_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  }

  void SetUp() override {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The seeds go straight into the map before the container exists, so the controller starts
    // from them and the store's write count stays at 0, which the unattached test relies on.
    store->values[std::string(settings_keys::language)] = std::string("en");
    store->values[std::string(settings_keys::palette)] = std::string("ocean");
    store->values[std::string(settings_keys::theme)] = std::string("dark");
    // The Hijri month is pinned to 1447/9 so that the stored month number is predictable: (1447 −
    // 1) × 12 + (9 − 1) = 17360.
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        settingsRepositoryProvider.overrideWithValue(std::make_shared<SettingsRepository>(store)),
        currentHijriMonthProvider.overrideWithValue(HijriYearMonth{1447, 9}),
        // No occasions feed: the server corrections are none.
        serverHijriMonthOffsetsProvider.overrideWithValue(HijriMonthOffsets()),
        effectiveHijriDayOffsetProvider.overrideWithValue(0),
    });
  }

  // Wraps the body in an Item and builds it in the fixture's engine, where the model is reachable
  // as SettingsModel. The caller owns the object. Broken QML records a failure and gives back
  // null, so callers assert before using it.
  std::unique_ptr<QObject> load(const QByteArray& body) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvanta\nItem {\n" + body + "\n}", QUrl("qrc:/settings_test.qml"));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
  }

  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  std::unique_ptr<state::ProviderContainer> scope;
  QQmlEngine engine;
};

TEST_F(SettingsViewModelTest, AttachingAppliesTheStoredSettingsToTheInterfaceAtOnce) {
  SettingsViewModel* model = SettingsViewModel::attach(engine, *scope);
  ThemeObject* theme = ThemeObject::instance(engine);
  EXPECT_TRUE(model->attached());
  EXPECT_EQ(LocalizationObject::instance(engine)->language(), AppLanguage::english);
  EXPECT_EQ(theme->paletteKey(), "ocean");
  EXPECT_TRUE(theme->dark());
  // The first values take effect without a transition, unlike a change made after attaching.
  EXPECT_FALSE(theme->animating());
}

TEST_F(SettingsViewModelTest, QmlReadsAndWritesThroughTheController) {
  SettingsViewModel::attach(engine, *scope);
  // The properties are bindings, so they show new values only if the model signals its changes.
  // change() chains its setters with &&, so true means that all three accepted; bad() joins its
  // two with ||, so false means that both refused.
  auto object = load(
      "property string calendar: SettingsModel.primaryCalendar\n"
      "property real scale: SettingsModel.textScale\n"
      "property var offset: SettingsModel.hijriDayOffset\n"
      "function change() {\n"
      "  return SettingsModel.setPrimaryCalendar('hijri') && SettingsModel.setTextScale(2.0)\n"
      "      && SettingsModel.setHijriDayOffset(-2);\n"
      "}\n"
      "function clearOffset() { return SettingsModel.setHijriDayOffset(null); }\n"
      "function bad() { return SettingsModel.setTheme('Dark') || SettingsModel.setLanguage('en-US'); }");
  ASSERT_TRUE(object);
  // No calendar was seeded, so this is the default.
  EXPECT_EQ(object->property("calendar").toString(), "persian");
  EXPECT_TRUE(object->property("offset").isNull() || !object->property("offset").isValid());

  QVariant result;
  QMetaObject::invokeMethod(object.get(), "change", Q_RETURN_ARG(QVariant, result));
  EXPECT_TRUE(result.toBool());
  EXPECT_EQ(object->property("calendar").toString(), "hijri");
  // 2.0 is out of range: the setter accepts it but holds it at 1.6, and the store and the theme
  // receive the same limited value.
  EXPECT_DOUBLE_EQ(object->property("scale").toDouble(), 1.6);
  EXPECT_EQ(object->property("offset").toInt(), -2);
  EXPECT_EQ(store->getString(settings_keys::primaryCalendar), "hijri");
  EXPECT_EQ(store->getDouble(settings_keys::textScale), 1.6);
  // The list is a pair of texts, the month number of 1447/9 and then its offset.
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (std::vector<std::string>{"17360", "-2"}));
  EXPECT_DOUBLE_EQ(ThemeObject::instance(engine)->textScale(), 1.6);

  QMetaObject::invokeMethod(object.get(), "clearOffset", Q_RETURN_ARG(QVariant, result));
  // Passing null removes the pair and leaves an empty list instead of storing an offset of 0.
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), std::vector<std::string>{});

  // Texts are matched exactly, like the stored ones.
  QMetaObject::invokeMethod(object.get(), "bad", Q_RETURN_ARG(QVariant, result));
  EXPECT_FALSE(result.toBool());
  EXPECT_EQ(store->getString(settings_keys::theme), "dark");
}

TEST_F(SettingsViewModelTest, TheInterfaceFollowsChangesFromAnyWriter) {
  SettingsViewModel* model = SettingsViewModel::attach(engine, *scope);
  ThemeObject* theme = ThemeObject::instance(engine);
  LocalizationObject* localization = LocalizationObject::instance(engine);

  // The drawer's day and night toggle writes through the controller.
  scope->read(settingsControllerProvider.notifier()).setTheme(ThemePreference::light);
  // The new brightness is readable at once, although the theme is still animating towards it.
  EXPECT_FALSE(theme->dark());
  EXPECT_TRUE(theme->animating());  // a change moves over 200 ms
  scope->read(settingsControllerProvider.notifier()).setLanguage(AppLanguage::persian);
  EXPECT_EQ(localization->language(), AppLanguage::persian);
  EXPECT_TRUE(localization->rightToLeft());
  model->setPalette("saffron");
  EXPECT_EQ(theme->paletteKey(), "saffron");

  // "system" follows the desktop's brightness, now and when it changes.
  model->setTheme("system");
  model->setSystemDark(true);
  EXPECT_TRUE(theme->dark());
  model->setSystemDark(false);
  EXPECT_FALSE(theme->dark());
  // A fixed theme outranks the desktop: with "dark" chosen, the final setSystemDark(false) changes
  // nothing.
  model->setTheme("dark");
  model->setSystemDark(true);
  model->setSystemDark(false);
  EXPECT_TRUE(theme->dark());
}

TEST_F(SettingsViewModelTest, WithoutInterfaceSyncTheInterfaceIsLeftAlone) {
  SettingsViewModel* model = SettingsViewModel::attach(engine, *scope, SettingsViewModel::InterfaceSync::none);
  EXPECT_EQ(model->language(), "en");
  // The model reads the stored "en", yet the localization keeps its Persian default and the
  // palette below stays emerald, since nothing is pushed into the interface.
  EXPECT_EQ(LocalizationObject::instance(engine)->language(), AppLanguage::persian);
  model->setPalette("forest");
  EXPECT_EQ(ThemeObject::instance(engine)->paletteKey(), "emerald");
}

TEST_F(SettingsViewModelTest, UnattachedShowsDefaultsAndStoresNothing) {
  // instance() gives the model with no container behind it: the language is the default "fa" and
  // not the seeded "en", and the setter refuses without touching the store.
  SettingsViewModel* model = SettingsViewModel::instance(engine);
  EXPECT_FALSE(model->attached());
  EXPECT_EQ(model->language(), "fa");
  EXPECT_FALSE(model->setLanguage("en"));
  EXPECT_EQ(store->writes, 0);

  // A scope that goes first leaves the model detached, not dangling.
  SettingsViewModel::attach(engine, *scope);
  scope.reset();
  EXPECT_FALSE(model->attached());
  EXPECT_FALSE(model->setLanguage("ar"));
}

TEST_F(SettingsViewModelTest, HijriSectionFollowsTheSettingsAndOutlivesItsScopeSafely) {
  HijriOffsetSectionModel section;
  section.bind(*scope);
  // Nothing was seeded for automatic reception, so it starts switched on and the manual choice is
  // locked.
  EXPECT_FALSE(section.enabled());
  EXPECT_EQ(section.automaticLabel(), "Automatic (0)");  // the stored language is English
  EXPECT_FALSE(section.choose(2));                      // disabled while received automatically

  // Switching reception off through the controller unlocks the section without a second bind().
  scope->read(settingsControllerProvider.notifier()).setAutoReceiveOfficialCalendar(false);
  EXPECT_TRUE(section.enabled());
  EXPECT_TRUE(section.choose(2));
  EXPECT_EQ(section.manualValue().toInt(), 2);
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (std::vector<std::string>{"17360", "2"}));
  EXPECT_TRUE(section.todayText().startsWith("Today in the Hijri calendar: "));

  scope.reset();
  // The section was enabled a moment ago, so this refusal comes from the lost container and not
  // from the automatic setting.
  EXPECT_FALSE(section.choose(1));
}

}  // namespace
}  // namespace orvanta
