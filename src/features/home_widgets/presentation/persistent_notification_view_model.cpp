/*
 * Offers the persistent-notification settings to QML as a map by JSON key and writes single keys
 * back through the provider's notifier. A write does not touch that map: the listener registered
 * on attach reads the provider again when it changes. A value that could not be stored is reported
 * through the failed signal with a translated text.
 */
#include "features/home_widgets/presentation/persistent_notification_view_model.h"

#include <QtCore/qdebug.h>
#include <nlohmann/json.hpp>

#include "core/app/scope/app_scope.h"
#include "core/state/state.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/home_widgets/presentation/widget_page_language.h"

namespace orvanta {

namespace {

// Opaque ARGB values. The last one is repeated in checkColorOn, so change both together.
constexpr QRgb kChoices[] = {0xFFF5F7FA, 0xFF33A6A4, 0xFFFFD166, 0xFFF28B82, 0xFF8AB4F8, 0xFFC58AF9, 0xFF202124};

}  // namespace

PersistentNotificationViewModel::PersistentNotificationViewModel(QObject* parent) : QObject(parent) {}
PersistentNotificationViewModel::~PersistentNotificationViewModel() = default;

void PersistentNotificationViewModel::componentComplete() {
  if (auto* scope = AppScope::of(this)) {
    attach(*scope);
  } else {
    qWarning("widgets.not_attached: the persistent-notification page has no provider scope");
  }
}

void PersistentNotificationViewModel::attach(state::ProviderContainer& scope) {
  scope_ = &scope;
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { read(); };
  subscriptions_.push_back(
      std::make_unique<state::Subscription>(scope.listen(persistentNotificationProvider, again)));
  // The settings do not depend on the language, but the labels that read also builds do.
  followWidgetPageLanguage(this, [this] { read(); });
  read();
}

void PersistentNotificationViewModel::read() {
  if (!scope_) return;
  try {
    const PersistentNotificationSettings s = scope_->read(persistentNotificationProvider);
    // Filled locally first, so an exception halfway leaves the previous settings_ whole; the
    // labels are still rebuilt and changed is still emitted.
    QVariantMap out;
    // Named: the range of items() must not outlive the record it walks.
    const nlohmann::ordered_json json = s.toJson();
    for (const auto& [key, value] : json.items()) {
      const QString name = QString::fromStdString(key);
      // The JSON type decides first, then the key's ending. A new setting must be a boolean, a
      // number, or an ARGB number whose key ends in "Color"; a string value would throw and
      // discard the whole update.
      if (value.is_boolean()) {
        out.insert(name, value.get<bool>());
      } else if (name.endsWith(QLatin1String("Color"))) {
        out.insert(name, QColor::fromRgba(value.get<std::uint32_t>()));
      } else {
        out.insert(name, value.get<double>());
      }
    }
    settings_ = out;
  } catch (const std::exception& e) {
    qWarning().noquote() << "widgets.persistent_unavailable:" << e.what();
  }
  QVariantMap labels;
  for (const auto& [key, text] : WidgetLabels(widgetPageLanguage(this, scope_)).all()) {
    labels.insert(QString::fromStdString(key), QString::fromStdString(text));
  }
  labels_ = labels;
  emit changed();
}

QVariantList PersistentNotificationViewModel::colorChoices() const {
  QVariantList out;
  for (QRgb color : kChoices) out.push_back(QColor::fromRgba(color));
  return out;
}

// The text comes from the labels of the last read, so it follows the page's language.
void PersistentNotificationViewModel::report(bool stored) {
  if (!stored) emit failed(labels_.value(QStringLiteral("error")).toString());
}

void PersistentNotificationViewModel::saveBool(const QString& key, bool value) {
  if (!scope_) return;
  report(scope_->read(persistentNotificationProvider.notifier()).set(key.toStdString(), value));
}

// Without a scope nothing is stored and no failure is signalled.
void PersistentNotificationViewModel::setNumber(const QString& key, double value) {
  if (!scope_) return;
  report(scope_->read(persistentNotificationProvider.notifier()).setNumber(key.toStdString(), value));
}

void PersistentNotificationViewModel::saveNumber(const QString& key, double value) { setNumber(key, value); }

// Only an exact match with the dark swatch, alpha included, gets a white check mark; the other six
// choices get black.
QColor PersistentNotificationViewModel::checkColorOn(const QColor& swatch) const {
  return swatch.rgba() == 0xFF202124u ? QColor(Qt::white) : QColor(Qt::black);
}

// Compares the packed 32-bit values, because QColor's own equality also compares the colour model,
// and the same colour held as HSL would differ.
bool PersistentNotificationViewModel::sameColor(const QColor& swatch, const QColor& chosen) const {
  return swatch.rgba() == chosen.rgba();
}

}  // namespace orvanta
