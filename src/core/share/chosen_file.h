#pragma once
// Where a file dialog's answer points, read from its parts. Qt Quick's own
// file dialog joins a name typed into its name field to its folder as an
// address without a scheme (and cuts it at a "#"), which is no local file at
// all; these rebuild the path from the folder and the typed text instead.
//
//   typedSavePath(u"/home/u/Documents", u"backup1", u"json")   // "/home/u/Documents/backup1.json"
//   localFileOf(QUrl(u"file:///tmp/a.json"))                   // "/tmp/a.json"
#include <optional>

#include <QString>
#include <QUrl>

namespace orvanta {

// The file a save dialog names: `typedName` (trimmed) in `folder`, or the
// typed path itself when it is absolute, with "." and `suffix` added when
// the name has no extension of its own (trailing dots are dropped first).
// None for an empty name, an empty folder with a relative name, or a name
// that ends in a separator.
std::optional<QString> typedSavePath(const QString& folder, const QString& typedName, const QString& suffix);

// The local path of a chosen address: a file: URL, or a bare absolute path
// (what the dialog gives for a typed name). None for anything else.
std::optional<QString> localFileOf(const QUrl& chosen);

}  // namespace orvanta
