// Restoring a backup of about 2 MB: reading and validating the file, then
// applying it to a store (one atomic file write).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "features/backup/data/user_backup_store.h"
#include "features/backup/domain/user_backup.h"

namespace {

// Many settings of every kind plus a few long texts (reminders, alerts), as
// a heavy user's backup would hold.
std::string twoMegabyteBackup() {
  orvanta::StoredValues preferences;
  for (int i = 0; preferences.size() < 6000; ++i) {
    const std::string n = std::to_string(i);
    preferences.emplace_back("settings.text." + n, orvanta::StoredValue(std::string("value ") + n));
    preferences.emplace_back("prayer.flag." + n, orvanta::StoredValue(i % 2 == 0));
    preferences.emplace_back("settings.count." + n, orvanta::StoredValue(std::int64_t(i)));
    preferences.emplace_back("settings.scale." + n, orvanta::StoredValue(i / 7.0));
    preferences.emplace_back("calendar.followedOccasions" + std::string(i == 0 ? "" : ".x" + n),
                             orvanta::StoredValue(std::vector<std::string>{"a" + n, "ب" + n}));
  }
  // A long reminders text fills the file to just under the 2,000,000 limit.
  std::string reminders;
  while (reminders.size() < 1'400'000) reminders += R"({"id":"r1","title":"یادآور","at":"08:00"},)";
  for (;;) {
    auto withReminders = preferences;
    withReminders.emplace_back("reminders.v1", orvanta::StoredValue("[" + reminders + "]"));
    std::string text = orvanta::UserBackup::encode(withReminders, {}, std::chrono::system_clock::now());
    if (text.size() <= 1'990'000) return text;
    reminders.resize(reminders.size() - 20'000);
  }
}

void BM_BackupParse(benchmark::State& state) {
  const std::string text = twoMegabyteBackup();
  for (auto _ : state) {
    auto file = orvanta::UserBackup::tryParse(text);
    if (!file) state.SkipWithError("the benchmark file did not parse");
    benchmark::DoNotOptimize(file);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  state.counters["file_bytes"] = double(text.size());
}
BENCHMARK(BM_BackupParse)->Unit(benchmark::kMillisecond);

void BM_BackupParseAndApply(benchmark::State& state) {
  const std::string text = twoMegabyteBackup();
  QTemporaryDir dir;
  auto store = orvanta::KeyValueStore::load(dir.filePath(QStringLiteral("store.json")));
  for (auto _ : state) {
    auto file = orvanta::UserBackup::tryParse(text);
    if (!file) state.SkipWithError("the benchmark file did not parse");
    orvanta::UserBackup::apply(*store, *file);
  }
  state.counters["file_bytes"] = double(text.size());
}
BENCHMARK(BM_BackupParseAndApply)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
