/*
 * Turns a QML map describing one event into the bytes of a calendar file and hands them to the
 * share service. share() looks up the provider scope, lets exportOf() check and convert the map,
 * renders the text with the clock provider's current time, and reports the result through the
 * shared() and failed() signals.
 */
#include "features/calendar/presentation/calendar_export_model.h"

#include <QPointer>
#include <QRectF>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/share/share_service.h"
#include "core/time/time_providers.h"

namespace orvanta {

CalendarExportModel::CalendarExportModel(QObject* parent) : QObject(parent) {}

std::optional<CalendarExport> CalendarExportModel::exportOf(const QVariantMap& value) {
  const QString uid = value.value(QStringLiteral("uid")).toString();
  const auto start = parseInstant(value.value(QStringLiteral("start")).toString().toStdString());
  // Only uid and start are required. A missing title or description becomes empty text and a
  // missing allDay becomes false, because an invalid QVariant converts that way.
  if (uid.isEmpty() || !start) return std::nullopt;
  return CalendarExport{uid.toStdString(), value.value(QStringLiteral("title")).toString().toStdString(),
                        value.value(QStringLiteral("description")).toString().toStdString(), *start,
                        value.value(QStringLiteral("allDay")).toBool()};
}

void CalendarExportModel::share(const QVariantMap& exportValue, qreal x, qreal y, qreal width, qreal height) {
  state::ProviderContainer* scope = AppScope::of(this);
  const auto file = exportOf(exportValue);
  // failed() is emitted here before share() returns, so its handler must already be connected.
  if (!scope || !file) {
    emit failed();
    return;
  }
  try {
    const std::string ics = file->ics(scope->read(clockProvider)->now());
    // The bytes are a copy with an explicit length, so they do not depend on the local string.
    const QByteArray bytes(ics.data(), static_cast<qsizetype>(ics.size()));
    // A button without a size gives the share sheet no origin.
    const QRectF anchor = width > 0 && height > 0 ? QRectF(x, y, width, height) : QRectF();
    // The button (and this model) may be gone by the time the dialog answers.
    QPointer<CalendarExportModel> self(this);
    scope->read(shareServiceProvider)
        ->shareFile(bytes, QString::fromLatin1(kFileName), QString::fromLatin1(kMimeType), anchor,
                    [self](ShareOutcome outcome) {
                      if (!self) return;
                      if (outcome == ShareOutcome::shared) emit self->shared();
                      if (outcome == ShareOutcome::failed) emit self->failed();
                    });
  } catch (const std::exception& e) {
    // Covers what is thrown while rendering the file or starting the share; a later failure
    // arrives as an outcome in the callback.
    qWarning().noquote() << "calendar.export_failed:" << e.what();
    emit failed();
  }
}

}  // namespace orvanta
