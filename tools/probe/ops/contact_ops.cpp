// Contact form checks: mobile normalisation and the three field checks.
#include "features/contact/domain/contact_form.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

QString textField(const Json& request, const char* name) {
  const Json& value = requireField(request, name);
  if (!value.is_string()) throw ProbeError(std::string(name) + " must be a text");
  return QString::fromStdString(value.get<std::string>());
}

Json normalizeMobile(const Json& request) {
  return orvanta::ContactForm::normalizedMobile(textField(request, "text")).toStdString();
}

Json validate(const Json& request) {
  return Json{{"mobile", orvanta::ContactForm::mobileValid(textField(request, "mobile"))},
              {"subject", orvanta::ContactForm::subjectValid(textField(request, "subject"))},
              {"message", orvanta::ContactForm::messageValid(textField(request, "message"))}};
}

const orvanta::probe::ProbeRegistrar normalizeOp("contact.normalizeMobile", &normalizeMobile);
const orvanta::probe::ProbeRegistrar validateOp("contact.validate", &validate);

}  // namespace
