/*
 * Keeps what one tile shows and derives its state from it. Images arrive through setImage and
 * labels through setSymbols, in either order, and each looks at what the other left behind to
 * choose between loading, empty and ready. A provisional image holds the tile in loading until a
 * real one replaces it.
 */
#include "tilevane/jobs/display_tile.h"

#include <algorithm>

namespace tilevane {

std::string toString(TileState state) {
  switch (state) {
    case TileState::loading:
      return "_TileState.loading";
    case TileState::empty:
      return "_TileState.empty";
    case TileState::ready:
      return "_TileState.ready";
  }
  return "";
}

double fadeProgressOf(std::optional<orvanta::Instant> start, orvanta::Instant now) {
  if (!start) return 1;
  // Fractional milliseconds keep the fade smooth: 75 ms gives 0.5. A time before the start gives
  // 0.
  const double elapsed = std::chrono::duration<double, std::milli>(now - *start).count();
  return std::clamp(elapsed / static_cast<double>(kTileFadeDuration.count()), 0.0, 1.0);
}

DisplayTile::DisplayTile(TileKey key, std::shared_ptr<orvanta::Clock> clock,
                         std::shared_ptr<orvanta::TimerService> timers)
    : key_(key), clock_(std::move(clock)), timers_(std::move(timers)) {}

DisplayTile::~DisplayTile() { retry_.cancel(); }

void DisplayTile::setImage(bool fade, QImage image, QImage overImage, bool provisional, bool symbolsPending) {
  fadeFromImage_ = QImage();
  fadeFromOverImage_ = QImage();
  const bool fading = fade && !provisional;
  // The old images must be moved out before they are overwritten below. An old over image is kept
  // even when no new one follows, unlike the main image, which needs both.
  if (fading && !image_.isNull() && !image.isNull()) fadeFromImage_ = std::move(image_);
  if (fading && !overImage_.isNull()) fadeFromOverImage_ = std::move(overImage_);
  image_ = std::move(image);
  overImage_ = std::move(overImage);
  imageProvisional_ = provisional;
  symbolsPending_ = symbolsPending;
  if (provisional) {
    state_ = TileState::loading;
  } else if (hasImage()) {
    state_ = TileState::ready;
  } else if (symbolsPending) {
    state_ = TileState::loading;
  } else {
    // Labels set earlier are enough to make a tile without images ready.
    state_ = hasLabels() ? TileState::ready : TileState::empty;
  }
  if (!provisional) {
    // An empty start makes fadeProgress return 1, so the image shows at full strength at once. A
    // provisional image leaves any earlier start alone.
    fadeStart_ = fading ? std::optional<orvanta::Instant>(clock_->now()) : std::nullopt;
  }
}

void DisplayTile::setSymbols(SymbolsPtr symbols, LabelIdsPtr ids, bool provisional) {
  symbols_ = std::move(symbols);
  labelIds_ = ids ? std::move(ids) : emptyLabelIds();
  symbolsProvisional_ = provisional;
  symbolsPending_ = false;
  // Only a loading tile changes state here, so a ready tile stays ready even if its new labels are
  // empty. The provisional flag of the labels is stored but does not hold the tile back.
  if (!imageProvisional_ && state_ == TileState::loading) {
    state_ = !hasImage() && !hasLabels() ? TileState::empty : TileState::ready;
  }
}

void DisplayTile::scheduleRetry(std::chrono::milliseconds delay, std::function<void()> callback) {
  retry_.cancel();
  retry_ = timers_->singleShot(delay, std::move(callback));
}

double DisplayTile::fadeProgress(orvanta::Instant now) const { return fadeProgressOf(fadeStart_, now); }

// The state is left alone: a tile that was ready through its labels alone still reports ready.
void DisplayTile::clearLabels() {
  symbols_ = nullptr;
  labelIds_ = emptyLabelIds();
}

void DisplayTile::replaceLabels(SymbolsPtr symbols, LabelIdsPtr ids) {
  symbols_ = std::move(symbols);
  labelIds_ = ids ? std::move(ids) : emptyLabelIds();
}

void DisplayTile::clearFadeFrom() {
  fadeFromImage_ = QImage();
  fadeFromOverImage_ = QImage();
}

void DisplayTile::dispose() {
  retry_.cancel();
  // The token is shared, so work that holds a copy can see the cancellation.
  token_->cancel();
  image_ = QImage();
  fadeFromImage_ = QImage();
  overImage_ = QImage();
  fadeFromOverImage_ = QImage();
  clearLabels();
  heatmap.reset();
  extrusions.reset();
  symbolsProvisional_ = false;
  symbolsPending_ = false;
}

}  // namespace tilevane
