#pragma once
// The health of one map source as the transport learns it, and the notifier
// the maps listen to. Three failures within 16 s (or one refusal of the token)
// block the source for 45 s: requests then get 503 without touching the
// network, so a dead server is not hammered by every tile of a screen.
#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include <QObject>

#include "core/time/clock.h"
#include "features/map/domain/map_source.h"
#include "tilevane/cache/shared_future.h"

namespace orvanta {

class MapStatusNotifier : public QObject {
  Q_OBJECT

 public:
  MapStatus value() const { return value_; }
  void set(MapStatus value) {
    if (value_ == value) return;
    value_ = value;
    emit changed(value);
  }

 signals:
  void changed(MapStatus value);

 private:
  MapStatus value_ = MapStatus::loading;
};

class MapSourceHealth {
 public:
  static constexpr std::chrono::seconds kFailureWindow{16};
  static constexpr std::chrono::seconds kBlockDuration{45};

  MapStatusNotifier& status() { return status_; }

  bool blocked(Instant now);
  void failed(Instant now, bool unauthorized = false);
  void succeeded();
  void cached();
  void reset();

  // The map server's remembered health probe (unused for other sources).
  struct Probe {
    std::string fingerprint;
    Instant startedAt;
    tilevane::SharedFuture<MapStatus> result;
  };
  std::optional<Probe>& probe() { return probe_; }

 private:
  MapStatusNotifier status_;
  std::deque<Instant> failures_;
  std::optional<Instant> blockEnd_;
  std::optional<Probe> probe_;
};

}  // namespace orvanta
