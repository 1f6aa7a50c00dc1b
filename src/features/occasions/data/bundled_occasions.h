#pragma once
// The occasions file delivered with the program, occasions/occasions.json
// beside the executable: what a first start without network shows. Every
// failure (no file, bad UTF-8, bad JSON, no occasions) reads as nothing.
#include <optional>

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace orvanta {

class BundledOccasions {
 public:
  // The file beside the running program.
  BundledOccasions();
  // A file of the caller's choice (tests, the probe).
  explicit BundledOccasions(QString directory) : directory_(std::move(directory)) {}

  const QString& directory() const { return directory_; }
  // The file when it exists.
  std::optional<QString> file() const;
  // The document when it is an object with a non-empty "occasions" array.
  static std::optional<nlohmann::ordered_json> read(const QString& file);

  // Feeds are small; anything larger is not ours.
  static constexpr qint64 kMaxFileBytes = 8 << 20;

 private:
  QString directory_;
};

}  // namespace orvanta
