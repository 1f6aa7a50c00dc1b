// Backup file reading: the parsed file, or null when it is not a backup.
#include "features/backup/domain/user_backup.h"

#include <nlohmann/json.hpp>
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

Json values(const orvanta::StoredValues& entries) {
  // Starting from an empty object makes a group without entries answer {} and not null.
  Json object = Json::object();
  for (const auto& [key, value] : entries) object[key] = value.toJson();
  return object;
}

Json parse(const Json& request) {
  const Json& text = requireField(request, "text");
  if (!text.is_string()) throw ProbeError("text must be a text");
  const auto file = orvanta::UserBackup::tryParse(text.get_ref<const std::string&>());
  // A text that is not a backup is still a successful answer, with a null result, while a field
  // that is not text throws and is answered as an error.
  if (!file) return nullptr;
  return Json{{"preferences", values(file->preferences)}, {"widgets", values(file->widgets)}};
}

const orvanta::probe::ProbeRegistrar parseOp("backup.parse", &parse);

}  // namespace
