#pragma once
// One 256-pixel display tile of the map's grid: what it shows (its image, the
// image it fades from, the over image above the first extrusion layer when
// extrusions stand in perspective, labels and their ids, heatmap points and
// extrusion faces), where it is in its life (loading, empty, ready), and what
// voids work done for it (its cancellation token and generation).
//
//   tile.setImage(true, image, QImage(), false, true);  // fades in; labels follow
//   tile.setSymbols(symbols, ids, false);                 // ready
//
// UI thread only; time comes from the clock it is given, retries wait on its
// timer service.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QImage>

#include "core/time/clock.h"
#include "core/time/timer_service.h"
#include "tilevane/cache/cancellation_token.h"
#include "tilevane/core/tile_key.h"
#include "tilevane/render/tile/tile_extras.h"

namespace tilevane {

enum class TileState { loading, empty, ready };
// "_TileState.loading" and so on.
std::string toString(TileState state);

// 1 without a start; else the time since the start over 150 ms, clamped to 0..1.
double fadeProgressOf(std::optional<orvanta::Instant> start, orvanta::Instant now);
inline constexpr std::chrono::milliseconds kTileFadeDuration{150};

class DisplayTile {
 public:
  DisplayTile(TileKey key, std::shared_ptr<orvanta::Clock> clock, std::shared_ptr<orvanta::TimerService> timers);
  ~DisplayTile();
  DisplayTile(const DisplayTile&) = delete;
  DisplayTile& operator=(const DisplayTile&) = delete;

  // The fade-from images are dropped. With a fade (and not provisional) the
  // old image becomes the fade-from image when old and new both exist, and the
  // old over image the fade-from over image. Provisional keeps the tile
  // loading; otherwise an image makes it ready, pending labels keep it
  // loading, and it is empty without images and labels.
  void setImage(bool fade, QImage image, QImage overImage, bool provisional, bool symbolsPending);
  void setSymbols(SymbolsPtr symbols, LabelIdsPtr ids, bool provisional);
  // Replaces the pending retry with a new one-shot timer.
  void scheduleRetry(std::chrono::milliseconds delay, std::function<void()> callback);
  double fadeProgress(orvanta::Instant now) const;
  // Cancels the token and the retry and lets go of everything the tile shows.
  void dispose();

  const TileKey& key() const { return key_; }
  const std::shared_ptr<CancellationToken>& token() const { return token_; }
  TileState state() const { return state_; }
  const QImage& image() const { return image_; }
  const QImage& fadeFromImage() const { return fadeFromImage_; }
  const QImage& overImage() const { return overImage_; }
  const QImage& fadeFromOverImage() const { return fadeFromOverImage_; }
  bool hasImage() const { return !image_.isNull() || !overImage_.isNull(); }
  const SymbolsPtr& symbols() const { return symbols_; }
  const LabelIdsPtr& labelIds() const { return labelIds_; }
  // Whether the tile has labels: its ids run parallel to its symbols.
  bool hasLabels() const { return labelIds_ && !labelIds_->empty(); }
  bool symbolsProvisional() const { return symbolsProvisional_; }
  bool symbolsPending() const { return symbolsPending_; }
  bool imageProvisional() const { return imageProvisional_; }
  const std::optional<orvanta::Instant>& fadeStart() const { return fadeStart_; }

  // Heatmap points and extrusion faces; none until a render laid them out.
  std::optional<HeatmapList> heatmap;
  std::optional<ExtrusionList> extrusions;
  // Names of the inputs of the last real render; none when never rendered or
  // invalidated.
  std::optional<std::set<std::string>> inputSet;
  int retries = 0;
  std::uint64_t generation = 0;

  // Drops everything labels show (ghost labels keep their own copy).
  void clearLabels();
  // Keeps only these labels (a tile that left the current level keeps the
  // ones that were on screen); its state stays.
  void replaceLabels(SymbolsPtr symbols, LabelIdsPtr ids);
  // Drops the images a finished fade started from.
  void clearFadeFrom();
  // Whether a symbols job is expected to follow the image.
  void setSymbolsPending(bool pending) { symbolsPending_ = pending; }

 private:
  TileKey key_;
  std::shared_ptr<orvanta::Clock> clock_;
  std::shared_ptr<orvanta::TimerService> timers_;
  std::shared_ptr<CancellationToken> token_ = std::make_shared<CancellationToken>();
  TileState state_ = TileState::loading;
  QImage image_;
  QImage fadeFromImage_;
  QImage overImage_;
  QImage fadeFromOverImage_;
  SymbolsPtr symbols_;
  LabelIdsPtr labelIds_ = emptyLabelIds();
  bool symbolsProvisional_ = false;
  bool symbolsPending_ = false;
  bool imageProvisional_ = false;
  std::optional<orvanta::Instant> fadeStart_;
  orvanta::TimerHandle retry_;
};

}  // namespace tilevane
