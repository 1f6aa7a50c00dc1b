#include "app/shell/qml/file_dialog_assist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include "app/shell/qml/toolkit_translations.h"
#include "core/design_system/qml/theme_object.h"
#include "core/l10n/qml/localization_object.h"
#include "core/share/chosen_file.h"

namespace orvanta {
namespace {

// Values of FileDialog.fileMode.
constexpr int kOpenFileMode = 0;
constexpr int kSaveFileMode = 2;

// The visible item named `name` below `item`, popups included.
QQuickItem* findVisible(QQuickItem* item, const QString& name) {
  if (!item || !item->isVisible()) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findVisible(child, name)) return found;
  }
  return nullptr;
}

// The popup's own item: the ancestor of `item` that hangs off the overlay.
QQuickItem* popupItemOf(QQuickItem* item) {
  while (item && item->parentItem() && !item->parentItem()->inherits("QQuickOverlay")) item = item->parentItem();
  return item && item->parentItem() ? item : nullptr;
}

// "*.json" of a filter such as "JSON (*.json)": "json"; else "".
QString suffixOfFilter(const QString& nameFilter) {
  const qsizetype star = nameFilter.indexOf(QLatin1String("*."));
  if (star < 0) return {};
  QString suffix = nameFilter.mid(star + 2);
  const qsizetype end = suffix.indexOf(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
  return end < 0 ? suffix : suffix.left(end);
}

// Qt's dialog in the light colours of the theme's palette (its own palette
// shows an unfocused selection as white on pale blue). Light in the dark
// theme too: parts of the dialog (the folder path) keep light backgrounds of
// their own. Controls that set colours of their own (the header) are
// painted as well.
void paintInTheme(QQuickItem* item, const ColorScheme& c, bool control = true) {
  for (QQuickItem* child : item->childItems()) paintInTheme(child, c, child->inherits("QQuickControl"));
  if (!control) return;
  const auto set = [item](const char* role, std::uint32_t argb) {
    QQmlProperty(item, QStringLiteral("palette.") + QLatin1String(role)).write(QColor::fromRgba(argb));
  };
  set("window", c.surfaceContainerHigh());
  set("windowText", c.onSurface());
  set("base", c.surfaceContainerLow());
  set("alternateBase", c.surfaceContainer());
  set("text", c.onSurface());
  set("button", c.surfaceContainerHighest());
  set("buttonText", c.onSurface());
  set("brightText", c.onSurface());
  set("highlight", c.secondaryContainer());
  set("highlightedText", c.onSecondaryContainer());
  set("placeholderText", c.onSurfaceVariant());
  set("light", c.surfaceContainerHighest());
  set("midlight", c.surfaceContainerHigh());
  set("mid", c.outlineVariant());
  set("dark", c.outline());
  set("shadow", c.shadow());
}

}  // namespace

FileDialogAssist::FileDialogAssist(QObject* parent) : QObject(parent) {}

void FileDialogAssist::setDialog(QObject* dialog) {
  if (dialog == dialog_) return;
  dialog_ = dialog;
  emit dialogChanged();
}

QString FileDialogAssist::startFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void FileDialogAssist::openToSave(const QUrl& suggestedFile, const QString& nameFilter) {
  open(true, suggestedFile, nameFilter);
}

void FileDialogAssist::openToOpen(const QString& nameFilter) { open(false, {}, nameFilter); }

void FileDialogAssist::open(bool save, const QUrl& suggestedFile, const QString& nameFilter) {
  if (!dialog_) return;
  // Qt's own texts are made with the dialog: the language goes first.
  QQmlEngine* engine = qmlEngine(this);
  const AppLanguage language = engine ? LocalizationObject::instance(*engine)->language() : kDefaultAppLanguage;
  if (ToolkitTranslations::use(language)) {
    // The windows hear of the new language through posted events, and their
    // buttons then take Qt's standard texts again: that happens now, before
    // this dialog's own labels are set. A dialog made before in another
    // language reads its labels again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    if (engine) engine->retranslate();
  }

  save_ = save;
  const std::optional<QString> suggested = localFileOf(suggestedFile);
  const QFileInfo suggestedInfo(suggested.value_or(QString()));
  // A bare name (no folder of its own, as the backup's) opens in the start
  // folder, never in the program's working folder.
  const QString folder =
      suggested && suggestedInfo.isAbsolute() && suggestedInfo.dir().exists() ? suggestedInfo.absolutePath() : startFolder();
  suffix_ = suggestedInfo.suffix().isEmpty() ? suffixOfFilter(nameFilter) : suggestedInfo.suffix();

  dialog_->setProperty("fileMode", save ? kSaveFileMode : kOpenFileMode);
  dialog_->setProperty("nameFilters", QStringList{nameFilter});
  dialog_->setProperty("currentFolder", QUrl::fromLocalFile(folder));
  if (save && !suggestedInfo.fileName().isEmpty()) {
    dialog_->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(suggestedInfo.fileName())));
  }
  dialog_->setProperty("acceptLabel", QCoreApplication::translate("QPlatformTheme", save ? "Save" : "Open"));
  dialog_->setProperty("rejectLabel", QCoreApplication::translate("QPlatformTheme", "Cancel"));

  waiting_ = true;
  QMetaObject::invokeMethod(dialog_, "open");
  adoptOpenedDialog();
}

void FileDialogAssist::adoptOpenedDialog() {
  if (!waiting_ || !dialog_) return;
  auto* window = qobject_cast<QQuickWindow*>(dialog_->property("parentWindow").value<QWindow*>());
  QQuickItem* list = window ? findVisible(window->contentItem(), QStringLiteral("fileDialogListView")) : nullptr;
  QQuickItem* popup = popupItemOf(list);
  if (!popup) {
    // Not on screen yet: once more on the next turn of the event loop.
    QTimer::singleShot(0, this, [this] {
      auto* window = dialog_ ? qobject_cast<QQuickWindow*>(dialog_->property("parentWindow").value<QWindow*>()) : nullptr;
      if (window && findVisible(window->contentItem(), QStringLiteral("fileDialogListView"))) adoptOpenedDialog();
    });
    return;
  }
  // Qt's dialog lives in the window's overlay, outside the pages' mirroring.
  QQmlEngine* engine = qmlEngine(this);
  const bool rtl = engine && LocalizationObject::instance(*engine)->rightToLeft();
  QQmlContext* context = qmlContext(list);
  QQmlProperty(popup, QStringLiteral("LayoutMirroring.enabled"), context).write(rtl);
  QQmlProperty(popup, QStringLiteral("LayoutMirroring.childrenInherit"), context).write(true);
  if (engine) paintInTheme(popup, materialColorScheme(ThemeObject::instance(*engine)->target().palette.id, Brightness::light));

  if (save_ && !nameField_) {
    nameField_ = findVisible(popup, QStringLiteral("fileNameTextField"));
    if (nameField_) {
      // After the field's own handling of the key (which files the name).
      connect(nameField_, SIGNAL(accepted()), this, SLOT(confirmTypedName()),
              Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
  }
}

QString FileDialogAssist::typedName() const {
  if (nameField_) {
    const QString typed = nameField_->property("text").toString();
    if (!typed.trimmed().isEmpty()) return typed;
  }
  const std::optional<QString> selected = dialog_ ? localFileOf(dialog_->property("selectedFile").toUrl()) : std::nullopt;
  return selected ? QFileInfo(*selected).fileName() : QString();
}

QString FileDialogAssist::currentFolder() const {
  return dialog_ ? localFileOf(dialog_->property("currentFolder").toUrl()).value_or(QString()) : QString();
}

void FileDialogAssist::confirmTypedName() {
  if (!waiting_ || !dialog_ || !save_) return;
  if (!typedSavePath(currentFolder(), typedName(), suffix_)) return;
  QMetaObject::invokeMethod(dialog_, "accept");
}

void FileDialogAssist::finish(bool accepted) {
  if (!waiting_) return;
  waiting_ = false;
  if (nameField_) disconnect(nameField_, nullptr, this, nullptr);
  nameField_ = nullptr;
  if (!accepted) {
    emit dismissed();
    return;
  }
  const std::optional<QString> path =
      save_ ? typedSavePath(currentFolder(), typedName(), suffix_)
            : (dialog_ ? localFileOf(dialog_->property("selectedFile").toUrl()) : std::nullopt);
  emit chosen(path.value_or(QString()));
}

}  // namespace orvanta
