#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QUrl>

#include "core/app/version/app_version.h"
#include "core/config/distribution_channel.h"
#include "features/backup/domain/stored_value.h"

namespace orvanta {

// Web addresses of the application's store pages. The hosts and the maker's
// ids are settings of the build; the paths are fixed.
struct StoreLinks {
  QString myketHost = QStringLiteral("https://myket.ir");
  QString bazaarHost = QStringLiteral("https://cafebazaar.ir");
  QString productSite = QStringLiteral("https://orvanta.app/");
  QString myketDeveloperId = QStringLiteral("orvanta");
  QString bazaarDeveloperId = QStringLiteral("orvanta");

  friend bool operator==(const StoreLinks&, const StoreLinks&) = default;
};

// What a store-distributed build asks its platform for. This desktop build
// answers fixed values, except for the two page openers, which open the
// system browser.
class AppMenuPlatform {
 public:
  using UrlOpener = std::function<bool(const QUrl&)>;

  static AppVersion version() { return AppVersion{0, QStringLiteral("1.0.0")}; }
  static bool canShowUpdatePrompt() { return false; }
  // Reads the build's channel; no store is ever asked here.
  static bool updateAvailable(DistributionChannel) { return false; }

  static QUrl storePageUri(DistributionChannel channel, const StoreLinks& links = {});
  // The maker's page on the store of the build's channel (Cafe Bazaar unless
  // the build is a Myket one).
  static QUrl developerPageUri(DistributionChannel buildChannel, const StoreLinks& links = {});

  // True when the page was opened; any failure answers false.
  static bool openStore(DistributionChannel channel);
  static bool openDeveloperPage(DistributionChannel buildChannel);

  // The home-widget values a backup carries, and their restore: the desktop
  // has no home widgets, so there is nothing to give or take.
  static StoredValues exportWidgets() { return {}; }
  static void importWidgets(const StoredValues&) {}

  // Replaces the system browser (tests); an empty opener restores it.
  static void setUrlOpener(UrlOpener opener);

 private:
  static bool open(const QUrl& address);
};

}  // namespace orvanta
