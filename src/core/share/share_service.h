#pragma once
// Handing a text or a file to other applications. A phone would open its
// share sheet; this desktop build puts text on the clipboard and saves a file
// where the user chooses in a save dialog. Screens take the service from
// shareServiceProvider, so tests put a recording fake in its place.
//
//   if (!scope.read(shareServiceProvider)->shareText(text, buttonRect)) showSnack("todayShareFailed");
//   service->shareFile(bytes, "Orvanta.ics", "text/calendar", buttonRect, [](ShareOutcome outcome) { … });
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QRectF>
#include <QString>

#include "core/state/providers.h"

namespace orvanta {

class SaveFileRequests;

// How a file share ended: a cancelled save dialog is no failure.
enum class ShareOutcome { shared, cancelled, failed };
using ShareDone = std::function<void(ShareOutcome)>;

class ShareService {
 public:
  virtual ~ShareService() = default;
  // `anchor` is the on-screen rectangle of the control that asked (where a
  // share sheet would open). False when nothing was shared.
  [[nodiscard]] virtual bool shareText(const QString& text, const QRectF& anchor) = 0;
  // `done` is called exactly once: during the call when the outcome is known
  // at once, else later (when the user has answered a dialog).
  virtual void shareFile(const QByteArray& bytes, const QString& fileName, const QString& mimeType,
                         const QRectF& anchor, ShareDone done) = 0;
};

// Text to the system clipboard; a file to the path the chooser answers (none:
// the user cancelled, nothing is shared; a path that cannot be written, empty
// included, fails the share), written through a temporary file and an atomic
// rename.
class DesktopShareService : public ShareService {
 public:
  using PathAnswer = std::function<void(std::optional<QString> path)>;
  // Given the suggested file name and its MIME type, asks for the path to
  // write and answers it once (none: cancelled). False when no dialog can be
  // shown; then it never answers.
  using SavePathChooser =
      std::function<bool(const QString& suggestedName, const QString& mimeType, PathAnswer answer)>;

  explicit DesktopShareService(SavePathChooser chooser = {}) : chooser_(std::move(chooser)) {}

  bool shareText(const QString& text, const QRectF& anchor) override;
  void shareFile(const QByteArray& bytes, const QString& fileName, const QString& mimeType, const QRectF& anchor,
                 ShareDone done) override;
  void setSavePathChooser(SavePathChooser chooser) { chooser_ = std::move(chooser); }

  // Writes `bytes` to `path` atomically; false when any step fails (the
  // reason is logged as "share.write_failed").
  static bool writeFile(const QString& path, const QByteArray& bytes);

 private:
  SavePathChooser chooser_;
};

// The desktop service asking the window's save dialog through `requests`.
std::shared_ptr<DesktopShareService> desktopShareService(std::shared_ptr<SaveFileRequests> requests);

extern const state::Provider<std::shared_ptr<ShareService>> shareServiceProvider;

}  // namespace orvanta
