/*
 * Holds the contact form's sending state for QML and runs one submission at a time. submit()
 * checks the fields, hands the cleaned texts to the contact repository in a detached coroutine and
 * stores the outcome as a string once it arrives. Error and result texts are looked up at each
 * call in the language of the settings.
 */
#include "features/contact/presentation/contact_form_model.h"

#include <QPointer>

#include "core/app/scope/app_scope.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "features/contact/application/contact_providers.h"
#include "features/contact/domain/contact_form.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

namespace {

// resultMessage() compares against these names and QML reads them, so a change here must be made
// there too. The return after the switch also covers a value outside the enum.
const char* resultName(ContactResult result) {
  switch (result) {
    case ContactResult::sent: return "sent";
    case ContactResult::invalid: return "invalid";
    case ContactResult::busy: return "busy";
    case ContactResult::failed: break;
  }
  return "failed";
}

}  // namespace

ContactFormModel::ContactFormModel(QObject* parent) : QObject(parent) {}

ContactFormModel::~ContactFormModel() = default;

void ContactFormModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) bind(*scope);
}

// Until this pointer is set, submit() returns at once and text() uses the default language.
void ContactFormModel::bind(state::ProviderContainer& scope) { scope_ = &scope; }

QString ContactFormModel::text(const char* key) const {
  AppLanguage language = kDefaultAppLanguage;
  // A settings read that throws is swallowed, so the user still gets the message, in the default
  // language.
  try {
    if (scope_) language = scope_->read(settingsControllerProvider).language();
  } catch (const std::exception&) {
  }
  const auto value = AppLocalizations(language).text(key);
  return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

QString ContactFormModel::resultMessage() const {
  if (result_ == QLatin1String("invalid")) return text("contactResultInvalid");
  if (result_ == QLatin1String("busy")) return text("contactResultBusy");
  if (result_ == QLatin1String("failed")) return text("contactResultFailed");
  // Reached for "sent" and for the empty result before or during a submission.
  return {};
}

QString ContactFormModel::mobileError(const QString& value) const {
  return ContactForm::mobileValid(value) ? QString() : text("contactMobileInvalid");
}

QString ContactFormModel::subjectError(const QString& value) const {
  return ContactForm::subjectValid(value) ? QString() : text("contactSubjectInvalid");
}

QString ContactFormModel::messageError(const QString& value) const {
  return ContactForm::messageValid(value) ? QString() : text("contactMessageInvalid");
}

void ContactFormModel::submit(const QString& mobile, const QString& subject, const QString& message) {
  if (!scope_ || sending_) return;
  if (!ContactForm::mobileValid(mobile) || !ContactForm::subjectValid(subject) ||
      !ContactForm::messageValid(message)) {
    // Nothing here turns this off again, so once a submit has been refused the fields stay under
    // live validation.
    live_ = true;
    emit changed();
    return;
  }
  // Set before the coroutine starts, so another submit() during the request is turned away by the
  // first check.
  sending_ = true;
  result_.clear();
  emit changed();
  // The lambda captures nothing and takes its data as parameters: these are kept in the coroutine
  // frame, while captures would belong to the temporary lambda object, which is gone after this
  // statement.
  runDetached([](QPointer<ContactFormModel> self, state::ProviderContainer& scope, std::string message,
                 std::string mobile, std::string subject) -> QCoro::Task<void> {
    const auto repository = scope.read(contactRepositoryProvider);
    auto sending = repository->send(std::move(message), std::move(mobile), std::move(subject));
    const ContactResult result = co_await std::move(sending);
    // The model may have been destroyed during the request, which makes the QPointer null. The
    // send has still run its course, and only the state update is dropped.
    if (!self) co_return;
    self->sending_ = false;
    self->result_ = QString::fromLatin1(resultName(result));
    emit self->changed();
  }(this, *scope_, ContactForm::trimmed(message).toStdString(),
                                ContactForm::normalizedMobile(ContactForm::trimmed(mobile)).toStdString(),
                                ContactForm::trimmed(subject).toStdString()));
}

}  // namespace orvanta
