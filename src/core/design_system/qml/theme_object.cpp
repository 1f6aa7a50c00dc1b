/*
 * Publishes the application theme to QML and animates changes of palette and brightness. Such a
 * change goes through switchTo, which sets target_ and either starts the animation or shows the
 * target directly; each animation step passes a blend of from_ and target_ to show, which
 * refreshes the colour and text maps. The chosen palette and brightness are read from target_ and
 * change at once, while colours are mostly read from shown_ and follow the animation. A new text
 * scale skips the animation and republishes the text styles alone.
 */
#include "core/design_system/qml/theme_object.h"

#include <QDebug>
#include <QJSValue>
#include <QQmlEngine>
#include <QVariantMap>
#include <cmath>
#include <vector>

#include "core/design_system/contrast_text_color.h"

namespace orvanta {

// target_ and shown_ are copied from from_, which relies on from_ being declared first in the
// class. The two maps are children of this object and are deleted with it.
ThemeObject::ThemeObject(QObject* parent)
    : QObject(parent),
      from_(AppTheme::build(AppPalette::of(kDefaultPaletteId), Brightness::light)),
      target_(from_),
      shown_(from_),
      colors_(new QQmlPropertyMap(this)),
      text_(new QQmlPropertyMap(this)) {
  animation_.setDuration(kThemeAnimationMs);
  animation_.setEasingCurve(QEasingCurve::Linear);
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  // The handler reads from_ and target_ at each step, so switchTo can replace them without
  // connecting again.
  connect(&animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { show(AppTheme::lerp(from_, target_, value.toDouble())); });
  connect(&animation_, &QVariantAnimation::finished, this, [this] { show(target_); });
  // Fills both maps now, so QML finds complete values even before a palette has been set.
  show(target_);
}

ThemeObject* ThemeObject::instance(QQmlEngine& engine) {
  // Module, version and type name must match the QML registration; the name comes from
  // QML_NAMED_ELEMENT.
  return engine.singletonInstance<ThemeObject*>(qmlTypeId("Orvanta", 1, 0, "Theme"));
}

void ThemeObject::applyImmediately(AppPaletteId palette, Brightness brightness) {
  switchTo(palette, brightness, false);
}

void ThemeObject::animateTo(AppPaletteId palette, Brightness brightness) { switchTo(palette, brightness, true); }

void ThemeObject::finishAnimation() {
  if (animating()) animation_.stop();
  // Stopping early does not emit finished, so the target has to be shown here.
  show(target_);
}

void ThemeObject::switchTo(AppPaletteId palette, Brightness brightness, bool animate) {
  // Compared with the target and not with what is on screen, so repeating a request during its
  // animation does not restart it.
  const bool paletteChanges = palette != target_.palette.id;
  const bool darkChanges = brightness != target_.brightness;
  if (!paletteChanges && !darkChanges) {
    // The target is already right, but an animation may still be on its way there, and an
    // immediate switch must not leave it running.
    if (!animate) finishAnimation();
    return;
  }
  animation_.stop();
  from_ = shown_;  // a change during an animation starts from what is on screen
  target_ = AppTheme::build(AppPalette::of(palette), brightness);
  // Emitted after target_ is replaced, so a handler of either signal reads the new palette and the
  // new brightness together.
  if (paletteChanges) emit paletteChanged();
  if (darkChanges) emit darkChanged();
  if (animate) {
    animation_.start();
  } else {
    show(target_);
  }
}

void ThemeObject::show(const AppTheme& theme) {
  // Has to come before publishText, which takes its sizes and colours from shown_.
  shown_ = theme;
  for (std::size_t i = 0; i < kColorRoleCount; ++i) {
    const QString name = QString::fromLatin1(kColorRoleNames[i].data(), qsizetype(kColorRoleNames[i].size()));
    colors_->insert(name, color(theme.colors.argb[i]));
  }
  publishText();
  // Comes last, so handlers find both maps and shown_ up to date.
  emit colorsChanged();
}

void ThemeObject::publishText() {
  for (std::size_t i = 0; i < kTextStyleCount; ++i) {
    const TextStyle& style = shown_.text[i];
    ThemeTextStyle out;
    out.font.setFamily(fontFamily());
    // QFont takes whole pixels and rejects sizes below 1. At scale 1.3, bodyMedium is 14 * 1.3 =
    // 18.2, set as 18, while its line height keeps the unrounded size: 18.2 * 1.7 = 30.94. Letter
    // spacing is not scaled.
    out.font.setPixelSize(std::max(1, int(std::lround(style.fontSize * textScale_))));
    out.font.setWeight(QFont::Weight(style.weight));
    out.font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    out.lineHeight = style.fontSize * textScale_ * style.height;
    out.color = color(style.color);
    const QString name =
        QString::fromLatin1(kTextStyleRoleNames[i].data(), qsizetype(kTextStyleRoleNames[i].size()));
    text_->insert(name, QVariant::fromValue(out));
  }
  // The explanatory hints under settings: body-small one point smaller, with
  // a roomier line and a quieter colour.
  const TextStyle& small = shown_.text[static_cast<std::size_t>(TextStyleRole::bodySmall)];
  // With the current scale table body-small is 12, so hints are 11 with a line of 11 * 1.35 =
  // 14.85 pixels at scale 1. The fallback keeps the size above zero.
  const double hintSize = small.fontSize > 1 ? small.fontSize - 1 : 11;
  ThemeTextStyle hint;
  hint.font.setFamily(fontFamily());
  hint.font.setPixelSize(std::max(1, int(std::lround(hintSize * textScale_))));
  hint.font.setWeight(QFont::Weight(small.weight));
  hint.font.setLetterSpacing(QFont::AbsoluteSpacing, small.letterSpacing);
  hint.lineHeight = hintSize * textScale_ * 1.35;
  hint.color = color(shown_.colors.onSurfaceVariant());
  text_->insert(QStringLiteral("settingsHint"), QVariant::fromValue(hint));
}

QString ThemeObject::paletteKey() const {
  const std::string_view key = orvanta::paletteKey(target_.palette.id);
  return QString::fromLatin1(key.data(), qsizetype(key.size()));
}

void ThemeObject::setPaletteKey(const QString& key) {
  const auto id = tryParsePaletteId(key.toStdString());
  if (!id) {
    qWarning().noquote() << "theme.unknown_palette:" << key;
    return;
  }
  // Keeps the target's brightness, as setDark keeps the target's palette. Setting both in a row
  // thus ends at the combination, even though the second call interrupts the first animation.
  animateTo(*id, target_.brightness);
}

void ThemeObject::setDark(bool dark) { animateTo(target_.palette.id, dark ? Brightness::dark : Brightness::light); }

void ThemeObject::setTextScale(qreal scale) {
  // Zero, negative, infinite and NaN scales are refused before they can reach the font sizes; the
  // previous scale stays.
  if (!std::isfinite(scale) || scale <= 0) {
    qWarning() << "theme.invalid_text_scale:" << scale;
    return;
  }
  // qFuzzyCompare is relative and unsuited to zero, which the check above has ruled out.
  if (qFuzzyCompare(scale, textScale_)) return;
  textScale_ = scale;
  // Works from shown_, so a running animation keeps its current colours and goes on with the new
  // scale.
  publishText();
  emit textScaleChanged();
}

QColor ThemeObject::seedColor() const { return color(target_.palette.seedColor); }

QColor ThemeObject::readableOn(const QColor& ink, const QVariant& backgrounds) const {
  QVariant given = backgrounds;
  // A JavaScript array can arrive wrapped in a QJSValue; it must be unwrapped before the list test
  // below, or it would count as a single entry.
  if (given.metaType() == QMetaType::fromType<QJSValue>()) given = given.value<QJSValue>().toVariant();
  const QVariantList list = given.metaType() == QMetaType::fromType<QVariantList>() ? given.toList()
                                                                                    : QVariantList{given};
  std::vector<std::uint32_t> behind;
  for (const QVariant& entry : list) {
    const QColor background = entry.value<QColor>();
    // Entries that are not colours are skipped. If none remain, the ink comes back unchanged
    // except for being opaque.
    if (!background.isValid()) continue;
    // Contrast ignores alpha, so a see-through background is first flattened onto the scaffold
    // colour now on screen.
    behind.push_back(blendOver(background.rgba(), shown_.scaffoldBackground));
  }
  // Aimed a little above 4.5:1: colours passed in from QML carry more than
  // eight bits per channel and are rounded on the way here.
  return QColor::fromRgba(orvanta::readableOn(ink.rgba(), behind, kReadableContrast + 0.05));
}

QVariantList ThemeObject::palettes() const {
  QVariantList list;
  for (const AppPalette& palette : AppPalette::all()) {
    const std::string_view key = orvanta::paletteKey(palette.id);
    // The id is the same text that the palette property accepts, so a picker can assign it back
    // directly.
    list.append(QVariantMap{{"id", QString::fromLatin1(key.data(), qsizetype(key.size()))},
                            {"seedColor", color(palette.seedColor)}});
  }
  return list;
}

QString ThemeObject::fontFamily() const {
  return QString::fromLatin1(kThemeFontFamily.data(), qsizetype(kThemeFontFamily.size()));
}

}  // namespace orvanta
