/*
 * Turns the command line into PreviewOptions and, when the run needs its own settings, into a
 * key-value store in a temporary directory. parse reads the arguments from left to right and stops
 * at the first error, which it leaves in `error` for the program to print before it exits.
 * writePreviewStore runs after a successful parse and writes only the language, theme and inbox
 * sample; the other options stay in the struct and are read from there.
 */
#include "runner/standin/preview_options.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/prayer/instant.h"
#include "core/storage/key_value_store.h"

namespace orvanta::runner {

PreviewOptions PreviewOptions::parse(const QStringList& arguments) {
  PreviewOptions options;
  // Moves the caller's index onto the value, so the loop's own step then passes it. Whatever
  // follows is taken, even another option: "--open --theme" makes "--theme" the location. With
  // nothing left it sets the error and answers an empty text, which is why the checks below test
  // `error` first: otherwise they would replace "needs a value" with their own message.
  const auto valueAfter = [&](qsizetype& i) -> QString {
    if (i + 1 >= arguments.size()) {
      options.error = arguments[i] + QStringLiteral(" needs a value");
      return {};
    }
    return arguments[++i];
  };
  // Starts at 1 because the first argument is the program's name. An argument that matches no
  // branch is passed over, which lets main look for --quit-after-first-frame by itself. A repeated
  // option keeps its last value.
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
      // Two to five digits a side: 599x800 passes, 9x800 does not, and the limit keeps toInt from
      // overflowing.
      static const QRegularExpression shape(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
      const auto match = shape.match(size);
      if (options.error.isEmpty() && !match.hasMatch()) options.error = QStringLiteral("--size takes WIDTHxHEIGHT");
      if (match.hasMatch()) options.windowSize = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    } else if (argument == QLatin1String("--open")) {
      options.location = valueAfter(i);
    } else if (argument == QLatin1String("--open-drawer")) {
      options.openDrawer = true;
    } else if (argument == QLatin1String("--show-contact")) {
      options.showContact = true;
    } else if (argument == QLatin1String("--inbox-sample")) {
      options.inboxSample = valueAfter(i);
      if (options.error.isEmpty() && !QStringList{"new", "seen"}.contains(options.inboxSample)) {
        options.error = QStringLiteral("--inbox-sample takes new or seen");
      }
    } else if (argument == QLatin1String("--screenshot")) {
      options.screenshotPath = valueAfter(i);
    } else if (argument == QLatin1String("--backend")) {
      options.backend = valueAfter(i);
      // Previews talk to fixtures on this machine only.
      const QUrl url(options.backend);
      // Compares the parsed host as a whole, so a longer name that merely begins with localhost is
      // refused, as is https.
      const bool local = url.isValid() && url.scheme() == QLatin1String("http") &&
                         (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost"));
      if (options.error.isEmpty() && !local) options.error = QStringLiteral("--backend takes http://127.0.0.1:PORT");
    } else if (argument == QLatin1String("--now")) {
      options.now = valueAfter(i);
      // The parsed instant serves only as a check; the text itself is kept and handed on as the
      // start of the clock.
      if (options.error.isEmpty() && !parseInstant(options.now.toStdString())) {
        options.error = QStringLiteral("--now takes an instant such as 2025-03-21T05:30:00Z");
      }
    } else if (argument == QLatin1String("--test-adhan")) {
      options.testAdhan = true;
    } else if (argument == QLatin1String("--open-popup")) {
      options.popup = valueAfter(i);
    } else if (argument == QLatin1String("--occasions")) {
      options.occasions = valueAfter(i);
      // Only the part before the first colon is checked: "search:a:b" has the kind "search", and
      // "month" without a colon is its own kind. The rest goes to the screen unchecked.
      const QString kind = options.occasions.section(QLatin1Char(':'), 0, 0);
      if (options.error.isEmpty() && !QStringList{"month", "search", "details", "reminder", "refresh"}.contains(kind)) {
        options.error = QStringLiteral("--occasions takes month, search:TEXT, details:DAY, reminder:DAY or refresh");
      }
    } else if (argument == QLatin1String("--map-fixture")) {
      options.mapFixturePath = valueAfter(i);
    } else if (argument == QLatin1String("--pan-map")) {
      bool number = false;
      // toInt answers 0 for text that is no number, and 0 is a valid request to wait and print, so
      // `number` has to tell the two apart.
      options.panMapFrames = valueAfter(i).toInt(&number);
      if (options.error.isEmpty() && (!number || options.panMapFrames < 0 || options.panMapFrames > 100000)) {
        options.error = QStringLiteral("--pan-map takes a number of frames (0 to 100000)");
      }
    }
  }
  return options;
}

// `dir` has to outlive the application's run, since its destructor removes the directory together
// with the store.
QString writePreviewStore(const PreviewOptions& options, const QTemporaryDir& dir) {
  if (!dir.isValid()) return {};
  const QString path = dir.filePath(QStringLiteral("preview-store.json"));
  auto store = KeyValueStore::load(path);
  // `&=` still runs the write on its right after an earlier one failed, and a single failure keeps
  // the result false. If only --backend was given, nothing is set and the path is returned all the
  // same.
  bool written = true;
  if (!options.language.isEmpty()) written &= store->setString("settings.language", options.language.toStdString());
  if (!options.theme.isEmpty()) written &= store->setString("settings.theme", options.theme.toStdString());
  if (!options.inboxSample.isEmpty()) {
    // As a presence answer would bring them: a survey, a message and one
    // already seen.
    written &= store->setString(
        "inbox.protected.cache",
        R"([{"id":"preview-1","kind":"survey","title":"نظرسنجی اورانتا","body":"لطفاً به دو پرسش کوتاه پاسخ دهید.",)"
        R"("questions":[{"id":"q1","text":"از اورانتا راضی هستید؟","kind":"single","options":["بله","تا حدی","نه"]},)"
        R"({"id":"q2","text":"چه چیزی را بهتر کنیم؟"}]},)"
        R"({"id":"preview-2","title":"Orvanta 1.4","body":"Prayer times now follow the official clock change.\nThe tray shows today's date."},)"
        R"({"id":"preview-3","title":"مرحبا","body":"شكراً لاستخدامك التطبيق.","seen":true}])");
    // These ids must match the two notices above that carry no "seen" mark; the third carries its
    // own, so with "seen" all three count as read.
    if (options.inboxSample == QLatin1String("seen")) {
      written &= store->setStringList("inbox.protected.localSeen", {"preview-1", "preview-2"});
    }
  }
  return written ? path : QString();
}

}  // namespace orvanta::runner
