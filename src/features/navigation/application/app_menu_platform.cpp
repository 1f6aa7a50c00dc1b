/*
 * Builds store and developer page addresses for a distribution channel and opens them. Both open
 * methods pass their address to one private method, which uses the replaceable opener if one is
 * set and the desktop's own otherwise.
 */
#include "features/navigation/application/app_menu_platform.h"

#include <QDesktopServices>

namespace orvanta {
namespace {

// A function-local static is constructed on first use, so it is ready even for calls made during
// static initialisation.
AppMenuPlatform::UrlOpener& opener() {
  static AppMenuPlatform::UrlOpener instance;
  return instance;
}

// Trailing slashes are cut from the host because the paths start with one.
QString joined(const QString& host, const QString& path) {
  QString base = host;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + path;
}

}  // namespace

QUrl AppMenuPlatform::storePageUri(DistributionChannel channel, const StoreLinks& links) {
  switch (channel) {
    case DistributionChannel::myket:
      return QUrl(joined(links.myketHost, QStringLiteral("/app/ir.velloria.velloria_app")));
    case DistributionChannel::bazaar:
      return QUrl(joined(links.bazaarHost, QStringLiteral("/app/ir.velloria.velloria_app")));
    default:
      return QUrl(links.productSite);
  }
}

QUrl AppMenuPlatform::developerPageUri(DistributionChannel buildChannel, const StoreLinks& links) {
  if (buildChannel == DistributionChannel::myket) {
    // Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb".
    return QUrl(joined(links.myketHost, QStringLiteral("/developer/") +
                                            QString::fromLatin1(QUrl::toPercentEncoding(links.myketDeveloperId))));
  }
  return QUrl(joined(links.bazaarHost, QStringLiteral("/developer/") +
                                           QString::fromLatin1(QUrl::toPercentEncoding(links.bazaarDeveloperId))));
}

bool AppMenuPlatform::openStore(DistributionChannel channel) { return open(storePageUri(channel)); }

bool AppMenuPlatform::openDeveloperPage(DistributionChannel buildChannel) {
  return open(developerPageUri(buildChannel));
}

void AppMenuPlatform::setUrlOpener(UrlOpener replacement) { opener() = std::move(replacement); }

bool AppMenuPlatform::open(const QUrl& address) {
  // An opener that throws counts as a page not opened.
  try {
    if (opener()) return opener()(address);
    return QDesktopServices::openUrl(address);
  } catch (...) {
    return false;
  }
}

}  // namespace orvanta
