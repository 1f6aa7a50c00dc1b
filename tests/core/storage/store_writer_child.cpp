// Rewrites a key-value store as fast as it can until it is killed; the crash
// test runs it as a child process. Each version holds a counter and a payload
// derived from it, so a torn file would show.

#include <QCoreApplication>

#include "core/storage/key_value_store.h"
#include "store_writer_version.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  auto store = orvanta::KeyValueStore::load(QString::fromLocal8Bit(argv[1]));
  for (int n = 0; n < 1000000; ++n) store->setStringList("version", orvanta::storeWriterVersion(n));
  return 0;
}
