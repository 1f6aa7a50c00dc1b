#include "runner/standin/preview_options.h"

#include <QRegularExpression>

#include "core/storage/key_value_store.h"

namespace orvanta::runner {

PreviewOptions PreviewOptions::parse(const QStringList& arguments) {
  PreviewOptions options;
  const auto valueAfter = [&](qsizetype& i) -> QString {
    if (i + 1 >= arguments.size()) {
      options.error = arguments[i] + QStringLiteral(" needs a value");
      return {};
    }
    return arguments[++i];
  };
  for (qsizetype i = 1; i < arguments.size() && options.error.isEmpty(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--language")) {
      options.language = valueAfter(i);
      if (options.error.isEmpty() && !QStringList{"fa", "ar", "en"}.contains(options.language)) {
        options.error = QStringLiteral("--language takes fa, ar or en");
      }
    } else if (argument == QLatin1String("--theme")) {
      options.theme = valueAfter(i);
      if (options.error.isEmpty() && !QStringList{"light", "dark", "system"}.contains(options.theme)) {
        options.error = QStringLiteral("--theme takes light, dark or system");
      }
    } else if (argument == QLatin1String("--size")) {
      const QString size = valueAfter(i);
      static const QRegularExpression shape(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
      const auto match = shape.match(size);
      if (options.error.isEmpty() && !match.hasMatch()) options.error = QStringLiteral("--size takes WIDTHxHEIGHT");
      if (match.hasMatch()) options.windowSize = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    } else if (argument == QLatin1String("--open")) {
      options.location = valueAfter(i);
    } else if (argument == QLatin1String("--open-drawer")) {
      options.openDrawer = true;
    } else if (argument == QLatin1String("--screenshot")) {
      options.screenshotPath = valueAfter(i);
    } else if (argument == QLatin1String("--map-fixture")) {
      options.mapFixturePath = valueAfter(i);
    }
  }
  return options;
}

QString writePreviewStore(const PreviewOptions& options, const QTemporaryDir& dir) {
  if (!dir.isValid()) return {};
  const QString path = dir.filePath(QStringLiteral("preview-store.json"));
  auto store = KeyValueStore::load(path);
  bool written = true;
  if (!options.language.isEmpty()) written &= store->setString("settings.language", options.language.toStdString());
  if (!options.theme.isEmpty()) written &= store->setString("settings.theme", options.theme.toStdString());
  return written ? path : QString();
}

}  // namespace orvanta::runner
