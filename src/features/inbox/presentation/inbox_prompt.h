#pragma once

#include <memory>

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/state/providers.h"

class QQmlEngine;
class QJSEngine;

namespace orvanta {

// Carries the inbox prompt from the root's services to the window that shows
// it: the window opens the notice dialog on showRequested and calls
// finished() when it closes.
//
//   Connections { target: InboxPrompt; function onShowRequested(notices) { prompt.openWith(notices) } }
//   NoticeDialog { id: prompt; onClosed: InboxPrompt.finished() }
class InboxPrompt : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  static InboxPrompt* create(QQmlEngine* engine, QJSEngine*);

  // True while a window listens for prompts.
  bool hasWindow() const;
  Q_INVOKABLE void finished() { emit closed(); }

 signals:
  void showRequested(const QVariantList& notices);
  void closed();
};

// One per scope; the window's singleton is the scope's.
extern const state::Provider<std::shared_ptr<InboxPrompt>> inboxPromptProvider;

// Opens the notice dialog for the active, unseen notices of the inbox, in
// their order, and waits until it closes; does nothing without such a notice
// or without a window to show it.
QCoro::Task<void> showInboxPrompt(state::ProviderContainer& scope);

}  // namespace orvanta
