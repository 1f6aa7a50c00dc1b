/*
 * Checks the drawer's version text, the store links and the update offer of the navigation
 * feature. The first tests call plain functions and static methods with fixed inputs and compare
 * the exact text or address. The StoreUpdateTest cases go through a provider container whose
 * preferences are replaced by a store in a temporary directory, so an offer can be followed from
 * the controller to the provider state and on to the saved keys. The file has its own main because
 * a Qt application object is created before the tests run.
 */
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/storage/shared_preferences_provider.h"
#include "features/navigation/application/app_menu_platform.h"
#include "features/navigation/application/store_update.h"
#include "features/navigation/application/store_update_texts.h"
#include "features/navigation/application/version_text.h"

namespace orvanta {
namespace {

// The build number goes in brackets after the version name and is dropped when it is zero or
// negative: 93 gives "1.4.0 (93)", while 0 and -4 leave just the name. A missing version gives an
// ellipsis. Digits follow the calendar, so the Persian and Arabic forms of 4 differ between the
// first two cases.
TEST(DrawerVersionText, FollowsTheRulesAndThePrimaryCalendarsDigits) {
  const struct {
    std::optional<AppVersion> version;
    CalendarSystem calendar;
    const char* expected;
  } cases[] = {
      {AppVersion{93, "1.4.0"}, CalendarSystem::persian, "۱.۴.۰ (۹۳)"},
      {AppVersion{93, "1.4.0"}, CalendarSystem::hijri, "١.٤.٠ (٩٣)"},
      {AppVersion{93, "1.4.0"}, CalendarSystem::gregorian, "1.4.0 (93)"},
      {AppVersion{0, "1.0.0"}, CalendarSystem::gregorian, "1.0.0"},
      {AppVersion{-4, "2.0"}, CalendarSystem::gregorian, "2.0"},
      {AppVersion{1, "2.0"}, CalendarSystem::gregorian, "2.0 (1)"},
      {std::nullopt, CalendarSystem::persian, "…"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drawerVersionText(c.version, c.calendar), QString::fromUtf8(c.expected)) << c.expected;
  }
}

TEST(AppMenuPlatform, AnswersFixedValuesInThisBuild) {
  EXPECT_EQ(AppMenuPlatform::version(), (AppVersion{0, "1.0.0"}));
  EXPECT_FALSE(AppMenuPlatform::canShowUpdatePrompt());
  for (auto channel : {DistributionChannel::bazaar, DistributionChannel::myket, DistributionChannel::development}) {
    EXPECT_FALSE(AppMenuPlatform::updateAvailable(channel));
  }
}

TEST(AppMenuPlatform, StorePagesByChannel) {
  StoreLinks links;
  // One host ends in a slash and the other does not. The expected addresses hold a single slash
  // either way, so the join has to cope with both forms.
  links.myketHost = "https://myket.example/";
  links.bazaarHost = "https://bazaar.example";
  links.productSite = "https://product.example/";
  // The space is there on purpose: in the developer address it must come out as %20.
  links.bazaarDeveloperId = "maker one";
  links.myketDeveloperId = "m2";
  EXPECT_EQ(AppMenuPlatform::storePageUri(DistributionChannel::myket, links).toString(QUrl::FullyEncoded),
            "https://myket.example/app/ir.velloria.velloria_app");
  EXPECT_EQ(AppMenuPlatform::storePageUri(DistributionChannel::bazaar, links).toString(QUrl::FullyEncoded),
            "https://bazaar.example/app/ir.velloria.velloria_app");
  // These channels have no store page of their own and fall back to the product site exactly as
  // given, without the app path.
  for (auto channel : {DistributionChannel::direct, DistributionChannel::web, DistributionChannel::development}) {
    EXPECT_EQ(AppMenuPlatform::storePageUri(channel, links).toString(QUrl::FullyEncoded), "https://product.example/");
  }
  EXPECT_EQ(AppMenuPlatform::developerPageUri(DistributionChannel::myket, links).toString(QUrl::FullyEncoded),
            "https://myket.example/developer/m2");
  // Every other build, this one included, goes to Cafe Bazaar.
  EXPECT_EQ(AppMenuPlatform::developerPageUri(DistributionChannel::development, links).toString(QUrl::FullyEncoded),
            "https://bazaar.example/developer/maker%20one");
}

TEST(AppMenuPlatform, OpeningAnswersWhatTheBrowserDid) {
  QList<QUrl> opened;
  // The opener is static state shared by the whole process, and this one holds a reference to the
  // local list, so it must be replaced before the test returns.
  AppMenuPlatform::setUrlOpener([&](const QUrl& url) {
    opened.append(url);
    return true;
  });
  EXPECT_TRUE(AppMenuPlatform::openStore(DistributionChannel::bazaar));
  // An opener that throws must be reported as false; the exception may not reach the caller.
  AppMenuPlatform::setUrlOpener([](const QUrl&) -> bool { throw std::runtime_error("no browser"); });
  EXPECT_FALSE(AppMenuPlatform::openDeveloperPage(DistributionChannel::development));
  // The reset stands before the ASSERT because a failed ASSERT leaves the function at once and
  // would skip it.
  AppMenuPlatform::setUrlOpener({});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first(), AppMenuPlatform::storePageUri(DistributionChannel::bazaar));
}

TEST(StoreUpdateTexts, NameTheStoreOfTheChannelAndIsolateTheVersion) {
  const auto english = storeUpdateTexts(DistributionChannel::bazaar, "1.5.0", AppLanguage::english);
  // U+2066 and U+2069 isolate the version as left-to-right text, so its dots and digits keep their
  // order inside a right-to-left sentence. The Persian and Arabic messages below keep Latin digits
  // too, unlike the drawer text.
  EXPECT_EQ(english.message, QString::fromUtf8("Version \u20661.5.0\u2069 is available on Cafe Bazaar."));
  EXPECT_EQ(english.title, "Update Orvanta");
  EXPECT_EQ(english.openButton, "Open Cafe Bazaar");
  EXPECT_EQ(english.laterButton, "Later");

  const auto persian = storeUpdateTexts(DistributionChannel::myket, "2.0.1", AppLanguage::persian);
  EXPECT_EQ(persian.storeName, QString::fromUtf8("مایکت"));
  EXPECT_EQ(persian.message,
            QString::fromUtf8("نسخهٔ \u20662.0.1\u2069 در مایکت آمادهٔ دریافت است."));
  EXPECT_EQ(persian.openButton, QString::fromUtf8("رفتن به مایکت"));

  const auto arabic = storeUpdateTexts(DistributionChannel::bazaar, "1.5.0", AppLanguage::arabic);
  EXPECT_EQ(arabic.message, QString::fromUtf8("الإصدار \u20661.5.0\u2069 متاح للتنزيل من كافه بازار."));
  EXPECT_EQ(arabic.laterButton, QString::fromUtf8("لاحقًا"));
  // Every channel but Cafe Bazaar's is sent to Myket.
  EXPECT_EQ(storeName(DistributionChannel::development, AppLanguage::english), "Myket");
  // The name contains a zero-width non-joiner (U+200C); a plain space or nothing in its place
  // would not compare equal.
  EXPECT_EQ(storeName(DistributionChannel::bazaar, AppLanguage::persian), QString::fromUtf8("کافه\u200cبازار"));
}

// Gives each test an empty store and a fresh container, so offers and seen keys do not leak from
// one test to the next.
class StoreUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = KeyValueStore::load(dir.filePath("store.json"));
    // The override makes the controller write to the same store object the tests hold, which lets
    // them look up saved keys directly.
    scope = std::make_unique<state::ProviderContainer>(
        std::vector<state::Override>{sharedPreferencesProvider.overrideWithValue(store)});
  }
  StoreUpdateController& controller() { return scope->read(storeUpdateProvider.notifier()); }

  // Members are destroyed in reverse order: the container goes first, then the fixture's hold on
  // the store, and last the directory with its file.
  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store;
  std::unique_ptr<state::ProviderContainer> scope;
};

TEST_F(StoreUpdateTest, NothingIsOfferedInThisBuild) {
  controller().checkOpening();
  EXPECT_FALSE(scope->read(storeUpdateProvider).has_value());
  EXPECT_FALSE(scope->read(storeUpdateAvailableProvider));
}

TEST_F(StoreUpdateTest, TakingAMinorUpdateRemembersItsVersion) {
  const StoreUpdate update{{1, 5, 0}, DistributionChannel::bazaar, StoreUpdateKind::minor};
  // The key is built from channel, major and minor number. The patch number is left out, so 1.5.0
  // ends in "1.5".
  EXPECT_EQ(update.minorSeenKey(), "storeUpdate.seen.bazaar.1.5");
  EXPECT_EQ(update.version.label(), "1.5.0");

  controller().offer(update);
  // A successful take does three things at once: it withdraws the offer, marks the dialog as open
  // and saves the seen key.
  EXPECT_TRUE(controller().take(update, true));
  EXPECT_TRUE(controller().dialogOpen());
  EXPECT_FALSE(scope->read(storeUpdateProvider).has_value());
  EXPECT_EQ(store->getBool("storeUpdate.seen.bazaar.1.5"), true);

  controller().dialogClosed(true);
  EXPECT_FALSE(controller().dialogOpen());
  EXPECT_TRUE(controller().lastDialogAnswer());
}

TEST_F(StoreUpdateTest, ARefusedPromptClearsTheOfferButWritesNothing) {
  const StoreUpdate update{{2, 1, 3}, DistributionChannel::myket, StoreUpdateKind::minor};
  controller().offer(update);
  // With false the offer is still withdrawn, but the version is not marked as seen.
  EXPECT_FALSE(controller().take(update, false));
  EXPECT_FALSE(scope->read(storeUpdateProvider).has_value());
  EXPECT_FALSE(store->containsKey("storeUpdate.seen.myket.2.1"));
}

TEST_F(StoreUpdateTest, AnUpdateThatIsNoLongerOfferedCannotBeTaken) {
  const StoreUpdate offered{{1, 6, 0}, DistributionChannel::bazaar, StoreUpdateKind::minor};
  const StoreUpdate stale{{1, 5, 0}, DistributionChannel::bazaar, StoreUpdateKind::minor};
  controller().offer(offered);
  // take compares its argument with the current offer. On a mismatch it changes nothing: 1.6.0
  // stays on offer, and no dialog or key appears for 1.5.0.
  EXPECT_FALSE(controller().take(stale, true));
  EXPECT_EQ(scope->read(storeUpdateProvider), std::optional<StoreUpdate>(offered));
  EXPECT_FALSE(controller().dialogOpen());
  EXPECT_FALSE(store->containsKey(stale.minorSeenKey().toStdString()));
}

}  // namespace
}  // namespace orvanta

int main(int argc, char** argv) {
  // Qt keeps using argc and argv by reference, so both must outlive this object, as main's
  // parameters do.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
