#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlPropertyMap>
#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/design_system/app_theme.h"

class QQmlEngine;

namespace orvanta {

// One text style of the theme, ready for a QML Text:
//   font: Theme.text.bodyLarge.font
//   lineHeightMode: Text.FixedHeight; lineHeight: Theme.text.bodyLarge.lineHeight
//   color: Theme.text.bodyLarge.color
class ThemeTextStyle {
  Q_GADGET
  QML_VALUE_TYPE(themeTextStyle)
  QML_UNCREATABLE("Read Theme.text")
  Q_PROPERTY(QFont font MEMBER font)
  Q_PROPERTY(qreal lineHeight MEMBER lineHeight)
  Q_PROPERTY(QColor color MEMBER color)

 public:
  QFont font;
  qreal lineHeight = 0;  // pixels, text scale included
  QColor color;
  bool operator==(const ThemeTextStyle& other) const {
    return font == other.font && lineHeight == other.lineHeight && color == other.color;
  }
};

// The application theme for QML. The root application sets `palette` and
// `dark` from the settings (and the system's brightness for the "system"
// preference) and `textScale` from the effective text scale. A change of
// palette or brightness moves every colour linearly to the new theme over
// 200 ms.
//
//   color: Theme.colors.surfaceContainerLow
//   font.family: Theme.fontFamily
//
// Besides the type scale, Theme.text.settingsHint is the style of the
// explanatory hints under settings.
//
//   color: Theme.readableOn("#D32F2F", [cardFace, tagFace])   // 4.5:1 on both

class ThemeObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Theme)
  QML_SINGLETON
  Q_PROPERTY(QString palette READ paletteKey WRITE setPaletteKey NOTIFY paletteChanged)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
  Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
  Q_PROPERTY(QColor seedColor READ seedColor NOTIFY paletteChanged)
  Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)
  Q_PROPERTY(QQmlPropertyMap* text READ text CONSTANT)
  Q_PROPERTY(QVariantList palettes READ palettes CONSTANT)
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
  Q_PROPERTY(int animationDuration READ animationDuration CONSTANT)
  // The platform asks for reduced motion: page turns jump, pagers do not
  // follow drags.
  Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
  Q_PROPERTY(QColor holiday READ holiday NOTIFY colorsChanged)
  Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY colorsChanged)
  Q_PROPERTY(qreal appBarElevation READ appBarElevation CONSTANT)
  Q_PROPERTY(qreal appBarScrolledUnderElevation READ appBarScrolledUnderElevation CONSTANT)
  Q_PROPERTY(QColor cardColor READ cardColor NOTIFY colorsChanged)
  Q_PROPERTY(QColor cardShadowColor READ cardShadowColor NOTIFY colorsChanged)
  Q_PROPERTY(QColor cardBorderColor READ cardBorderColor NOTIFY colorsChanged)
  Q_PROPERTY(qreal cardElevation READ cardElevation NOTIFY darkChanged)
  Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
  Q_PROPERTY(QColor chipBorderColor READ chipBorderColor NOTIFY colorsChanged)
  Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY colorsChanged)
  Q_PROPERTY(qreal controlRadius READ controlRadius CONSTANT)
  Q_PROPERTY(qreal minimumTapSize READ minimumTapSize CONSTANT)
  Q_PROPERTY(qreal listTilePadding READ listTilePadding CONSTANT)

 public:
  explicit ThemeObject(QObject* parent = nullptr);

  // The engine's instance (created on first use).
  static ThemeObject* instance(QQmlEngine& engine);

  // Switches without animation (start-up, tests).
  void applyImmediately(AppPaletteId palette, Brightness brightness);
  // Animates to the new theme, like the QML property setters.
  void animateTo(AppPaletteId palette, Brightness brightness);
  // Ends a running animation at the target theme.
  void finishAnimation();
  bool animating() const { return animation_.state() == QAbstractAnimation::Running; }

  const AppTheme& target() const { return target_; }

  QString paletteKey() const;
  // An unknown palette name is ignored with a warning.
  void setPaletteKey(const QString& key);
  bool dark() const { return target_.brightness == Brightness::dark; }
  void setDark(bool dark);
  qreal textScale() const { return textScale_; }
  void setTextScale(qreal scale);
  QColor seedColor() const;

  QQmlPropertyMap* colors() const { return colors_; }
  QQmlPropertyMap* text() const { return text_; }
  QVariantList palettes() const;
  QString fontFamily() const;
  int animationDuration() const { return kThemeAnimationMs; }
  bool reducedMotion() const { return reducedMotion_; }
  void setReducedMotion(bool reduced) {
    if (reduced == reducedMotion_) return;
    reducedMotion_ = reduced;
    emit reducedMotionChanged();
  }

  // `color`, made opaque, when it reaches 4.5:1 (with a hair to spare)
  // against every background (one colour or a list; see-through ones count
  // as drawn over the scaffold); else mixed with black or white just far
  // enough to.
  Q_INVOKABLE QColor readableOn(const QColor& color, const QVariant& backgrounds) const;

  QColor holiday() const { return color(shown_.holidayColor); }
  QColor scaffoldBackground() const { return color(shown_.scaffoldBackground); }
  QColor appBarBackground() const { return color(shown_.appBar.background); }
  QColor appBarForeground() const { return color(shown_.appBar.foreground); }
  qreal appBarElevation() const { return target_.appBar.elevation; }
  qreal appBarScrolledUnderElevation() const { return target_.appBar.scrolledUnderElevation; }
  QColor cardColor() const { return color(shown_.card.color); }
  QColor cardShadowColor() const { return color(shown_.card.shadowColor); }
  QColor cardBorderColor() const { return color(shown_.card.borderColor); }
  qreal cardElevation() const { return target_.card.elevation; }
  qreal cardRadius() const { return target_.card.radius; }
  QColor chipBorderColor() const { return color(shown_.chipBorderColor); }
  QColor dividerColor() const { return color(shown_.dividerColor); }
  qreal controlRadius() const { return target_.controls.radius; }
  qreal minimumTapSize() const { return target_.controls.minimumHeight; }
  qreal listTilePadding() const { return target_.controls.listTileHorizontalPadding; }

 signals:
  void paletteChanged();
  void darkChanged();
  void textScaleChanged();
  void reducedMotionChanged();
  // Every colour; emitted on each step of a theme animation.
  void colorsChanged();

 private:
  static QColor color(std::uint32_t argb) { return QColor::fromRgba(argb); }
  void switchTo(AppPaletteId palette, Brightness brightness, bool animate);
  void show(const AppTheme& theme);
  void publishText();

  AppTheme from_;
  AppTheme target_;
  AppTheme shown_;
  qreal textScale_ = 1.0;
  bool reducedMotion_ = false;
  QQmlPropertyMap* colors_;
  QQmlPropertyMap* text_;
  QVariantAnimation animation_;
};

}  // namespace orvanta
