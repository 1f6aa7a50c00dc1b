#pragma once

#include <QString>

namespace orvanta {

// Settings supplied with the installation rather than compiled in, read from
// "orvanta-installation.json" beside the program:
//   { "crashReportDsn": "https://<32 hex digits>@<host>/<project>",
//     "mapServerToken": "<64 lowercase hex digits>" }
// They hold secrets: never log them, store them or show them.
struct InstallationSettings {
  QString crashReportDsn;
  // The map server's access token; empty unless it is exactly 64 lowercase
  // hexadecimal digits (anything else is never sent).
  QString mapServerToken;

  static constexpr const char* fileName = "orvanta-installation.json";

  // A missing file gives empty settings; a file that cannot be read or parsed
  // gives empty settings and one console line naming the problem (never the
  // contents).
  static InstallationSettings load(const QString& path);
  // The settings beside the running program, loaded on first use.
  static const InstallationSettings& current();
  // Replaces the settings of this run (start-up glue and tests).
  static void setCurrent(InstallationSettings settings);

  friend bool operator==(const InstallationSettings&, const InstallationSettings&) = default;
};

}  // namespace orvanta
