// Contact form checks: mobile normalisation and the three field checks.
#include "features/contact/domain/contact_form.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
using orvanta::probe::requireText;

Json normalizeMobile(const Json& request) {
  // The text crosses to QString and back as UTF-8, so digits outside ASCII reach the normaliser
  // intact.
  return orvanta::ContactForm::normalizedMobile(QString::fromStdString(requireText(request, "text"))).toStdString();
}

Json validate(const Json& request) {
  // All three checks run even when an earlier one is false, so one answer tells every bad field at
  // once.
  return Json{{"mobile", orvanta::ContactForm::mobileValid(QString::fromStdString(requireText(request, "mobile")))},
              {"subject", orvanta::ContactForm::subjectValid(QString::fromStdString(requireText(request, "subject")))},
              {"message", orvanta::ContactForm::messageValid(QString::fromStdString(requireText(request, "message")))}};
}

// Requests reach both handlers through these op names.
const orvanta::probe::ProbeRegistrar normalizeOp("contact.normalizeMobile", &normalizeMobile);
const orvanta::probe::ProbeRegistrar validateOp("contact.validate", &validate);

}  // namespace
