/*
 * Gathers the place, the compass heading and the settings into ready-made values for QML. attach
 * subscribes to the three providers, and a change in any of them runs the same rebuild, which
 * reads all three again and refills every field. One shared signal then tells QML to read the
 * properties again, so texts, flags and numbers come from the same pass.
 */
#include "features/qibla/presentation/qibla_compass_model.h"

#include <algorithm>
#include <cmath>

#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "core/l10n/text_template.h"
#include "features/qibla/application/compass_providers.h"
#include "features/qibla/domain/qibla.h"
#include "features/qibla/domain/qibla_texts.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta::qibla {

QiblaCompassModel::QiblaCompassModel(QObject* parent) : ScopedViewModel("qibla.compass", parent) {}
QiblaCompassModel::~QiblaCompassModel() = default;

double QiblaCompassModel::dialDiameter(double width) {
  // std::clamp would hand a NaN back unchanged. For finite widths, 360 gives 288 and 400 is held
  // at 320.
  if (!std::isfinite(width)) return 0;
  return std::clamp(width - 72, 0.0, 320.0);
}

void QiblaCompassModel::attach() {
  // Starting from an empty list keeps a repeated attach from piling up subscriptions.
  subscriptions_.clear();
  // The values passed in are ignored because rebuild reads the current ones itself; generic
  // parameters let one handler serve three value types.
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope().listen(weather::weatherLocationProvider, again));
  subscriptions_.push_back(scope().listen(compassHeadingProvider, again));
  subscriptions_.push_back(scope().listen(settingsControllerProvider, again));
  // Fills the fields at once instead of waiting for the first change.
  rebuild();
}

void QiblaCompassModel::rebuild() {
  if (!bound()) return;
  const AppLanguage language = scope().read(settingsControllerProvider).language();
  const AppLocalizations texts(language);
  const auto place = scope().read(weather::weatherLocationProvider);
  const auto direction = directionFrom(place.latitude, place.longitude);
  const std::optional<double> heading = scope().read(compassHeadingProvider);

  title_ = q(fillTemplate(texts.text("qiblaDirectionOf"), {{"place", place.name}}));
  hasDirection_ = direction.has_value();
  // The 0 is only a filler and also means due north, so hasDirection has to be checked first. The
  // same holds for heading and hasHeading.
  bearing_ = direction ? direction->bearing : 0;
  bearingText_ = q(direction ? qiblaDms(language, direction->bearing) : std::string(texts.text("qiblaAtKaaba")));
  hasHeading_ = heading.has_value();
  heading_ = heading.value_or(0);
  headingText_ = q(heading ? qiblaHeading(language, *heading) : std::string(texts.text("qiblaNoCompass")));
  // Both angles are rounded separately: 38.4753 and 51.5247 show as 38° and 52°, but 38.5 and 51.5
  // show as 39° and 52°, which add up to 91.
  verticalAngle_ = direction ? q(qiblaDegrees(language, direction->fromNorthSouth)) : QString();
  horizontalAngle_ = direction ? q(qiblaDegrees(language, direction->fromEastWest)) : QString();
  // Emitted last, so that listeners reading any property find the new values.
  emit changed();
}

}  // namespace orvanta::qibla
