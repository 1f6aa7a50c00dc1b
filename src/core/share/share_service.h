#pragma once
// Handing a text or a file to other applications. A phone would open its
// share sheet; this desktop build puts text on the clipboard and writes a
// file where the user chooses. Screens take the service from
// shareServiceProvider, so tests put a recording fake in its place.
//
//   if (!scope.read(shareServiceProvider)->shareText(text, buttonRect)) showSnack("todayShareFailed");
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QRectF>
#include <QString>

#include "core/state/providers.h"

namespace orvanta {

class ShareService {
 public:
  virtual ~ShareService() = default;
  // `anchor` is the on-screen rectangle of the control that asked (where a
  // share sheet would open). False when nothing was shared.
  [[nodiscard]] virtual bool shareText(const QString& text, const QRectF& anchor) = 0;
  [[nodiscard]] virtual bool shareFile(const QByteArray& bytes, const QString& fileName, const QString& mimeType,
                                       const QRectF& anchor) = 0;
};

// Text to the system clipboard; a file to the path the chooser answers (none:
// the user cancelled, nothing is shared), written through a temporary file
// and an atomic rename.
class DesktopShareService : public ShareService {
 public:
  // Given the suggested file name, the path to write, or none.
  using SavePathChooser = std::function<std::optional<QString>(const QString& suggestedName)>;

  explicit DesktopShareService(SavePathChooser chooser = {}) : chooser_(std::move(chooser)) {}

  bool shareText(const QString& text, const QRectF& anchor) override;
  bool shareFile(const QByteArray& bytes, const QString& fileName, const QString& mimeType,
                 const QRectF& anchor) override;
  void setSavePathChooser(SavePathChooser chooser) { chooser_ = std::move(chooser); }

  // Writes `bytes` to `path` atomically; false when any step fails.
  static bool writeFile(const QString& path, const QByteArray& bytes);

 private:
  SavePathChooser chooser_;
};

extern const state::Provider<std::shared_ptr<ShareService>> shareServiceProvider;

}  // namespace orvanta
