#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/l10n/app_localizations.h"

namespace orvanta {

// The texts of one language for QML. Numbers given from QML for the keyed
// members (weekday(3)) arrive as their decimal text, which is the key.
class TextSetObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(TextSet)
  QML_UNCREATABLE("Read Localization.texts")
  Q_PROPERTY(QString localeName READ localeName CONSTANT)

 public:
  explicit TextSetObject(AppLanguage language, QObject* parent = nullptr)
      : QObject(parent), localizations_(language) {}

  const AppLocalizations& localizations() const { return localizations_; }
  QString localeName() const;

  Q_INVOKABLE QString text(const QString& key) const;
  Q_INVOKABLE QString select(const QString& group, const QString& key) const;
  Q_INVOKABLE QString prayerMethodName(const QString& methodId) const;
  Q_INVOKABLE QString weekday(const QString& isoWeekday) const;
  Q_INVOKABLE QString weekdayShort(const QString& isoWeekday) const;
  Q_INVOKABLE QString persianMonth(const QString& month) const;
  Q_INVOKABLE QString hijriMonth(const QString& month) const;
  Q_INVOKABLE QString gregorianMonth(const QString& month) const;
  Q_INVOKABLE QString prayerTimeName(const QString& key) const;
  Q_INVOKABLE QString weatherCondition(const QString& key) const;
  Q_INVOKABLE QString calendarName(const QString& calendarKey) const;
  Q_INVOKABLE QString reminderInterval(const QString& count, const QString& frequency) const;
  Q_INVOKABLE QString mapCacheDays(qint64 days) const;
  Q_INVOKABLE QString mapCacheMb(qint64 megabytes) const;
  // A whole number in the language's digits, without grouping ("۱۲۰").
  Q_INVOKABLE QString integer(qint64 n) const;
  // The same with the language's thousands grouping.
  Q_INVOKABLE QString grouped(qint64 n) const;

 private:
  AppLocalizations localizations_;
};

}  // namespace orvanta
