/*
 * Shows a volume as a percentage in the app's language and keeps it current. Completion reads the
 * language from the scope and then listens for later changes; the setters only store a value and
 * signal. The text itself is computed on each read, so one changed signal is enough to refresh
 * both label and percentage.
 */
#include "features/prayer/presentation/volume_text.h"

#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "features/prayer/domain/prayer_settings_texts.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

AppLanguage settingsLanguage(const AppSettings& settings) { return settings.language(); }

}  // namespace

VolumeText::VolumeText(QObject* parent) : QObject(parent) {}
VolumeText::~VolumeText() = default;

void VolumeText::componentComplete() {
  state::ProviderContainer* scope = AppScope::of(this);
  if (!scope) return;
  try {
    current_ = scope->read(settingsControllerProvider).language();
    language_ = scope->listen(state::select(settingsControllerProvider, &settingsLanguage),
                              [this](const AppLanguage*, const AppLanguage& next) {
                                current_ = next;
                                emit changed();
                              });
  } catch (const std::exception& e) {
    // When the very first read throws, current_ keeps kDefaultAppLanguage, and the signal below
    // still goes out.
    qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
  }
  emit changed();
}

void VolumeText::setLabel(const QString& value) {
  if (value == label_) return;
  label_ = value;
  emit changed();
}

void VolumeText::setValue(double value) {
  if (value == value_) return;
  value_ = value;
  emit changed();
}

QString VolumeText::percent() const { return QString::fromStdString(volumePercentText(value_, current_)); }

}  // namespace orvanta
