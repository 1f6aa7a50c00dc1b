/*
 * Connects the code that wants to show unseen notices with the window that displays them. Both
 * sides reach the same InboxPrompt through inboxPromptProvider: create hands it to QML as the
 * singleton, and showInboxPrompt emits on it and then waits for its closed signal.
 */
#include "features/inbox/presentation/inbox_prompt.h"

#include <QCoroSignal>
#include <QQmlEngine>

#include "core/app/scope/app_scope.h"
#include "core/time/time_providers.h"
#include "features/inbox/application/inbox_controller.h"
#include "features/inbox/presentation/inbox_list_model.h"

namespace orvanta {

const state::Provider<std::shared_ptr<InboxPrompt>> inboxPromptProvider{
    "inboxPromptProvider", [](state::Ref) { return std::make_shared<InboxPrompt>(nullptr); }};

InboxPrompt* InboxPrompt::create(QQmlEngine* engine, QJSEngine*) {
  InboxPrompt* prompt = nullptr;
  if (state::ProviderContainer* scope = AppScope::of(engine)) {
    prompt = scope->read(inboxPromptProvider).get();
  } else {
    // No scope (tests of other screens): a prompt that nothing sends to.
    prompt = new InboxPrompt(engine);
    return prompt;
  }
  // The scope owns it, not the engine.
  QJSEngine::setObjectOwnership(prompt, QJSEngine::CppOwnership);
  return prompt;
}

QCoro::Task<void> showInboxPrompt(state::ProviderContainer& scope) {
  const auto now = scope.read(clockProvider)->now();
  QVariantList unseen;
  for (const auto& notice : scope.read(inboxProvider)) {
    if (notice.isActive(now) && !notice.seen) unseen.append(noticeToVariant(notice));
  }
  const auto prompt = scope.read(inboxPromptProvider);
  if (unseen.isEmpty() || !prompt->hasWindow()) co_return;
  // The wait is started before the emit, so it is already connected if the window calls finished()
  // while handling showRequested. Started afterwards, it would miss that signal and never resume.
  auto closing = qCoro(prompt.get(), &InboxPrompt::closed);
  emit prompt->showRequested(unseen);
  co_await std::move(closing);
}

}  // namespace orvanta
