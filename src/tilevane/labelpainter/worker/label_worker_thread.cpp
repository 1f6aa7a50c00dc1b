/*
 * Applies each message to the kept state, or runs a placement pass and returns its reply. What one
 * message stores, later ones rely on: mirrors are adopted against the installed theme, subsets are
 * copied out of stored mirrors, and a pass finds its cohorts' symbols by mirror id. An install
 * therefore has to come first, and a mirror before the subsets and passes that name it. A pass
 * reads the mirrors but does not change them.
 */
#include "tilevane/labelpainter/worker/label_worker_thread.h"

#include <chrono>
#include <utility>

#include <QLoggingCategory>

namespace tilevane::labels {

namespace {

Q_LOGGING_CATEGORY(labelWorkerLog, "tilevane.labels.worker")

}  // namespace

LabelWorkerState::LabelWorkerState(WorkerPlacerFactory makePlacer) : makePlacer_(std::move(makePlacer)) {}

std::shared_ptr<const LabelWorkerAnswer> LabelWorkerState::handle(const LabelWorkerMessage& message) {
  namespace m = worker_message;
  if (const auto* request = std::get_if<m::Pass>(&message)) {
    // generation_ starts at 0, so without the installed() test a request of generation 0 would
    // count as current before any install.
    const bool current = installed() && request->generation == generation_;
    return std::make_shared<const LabelWorkerAnswer>(
        LabelWorkerAnswer{request->generation, pass(request->request, current)});
  }
  if (const auto* installation = std::get_if<m::Install>(&message)) {
    install(*installation);
  } else if (const auto* full = std::get_if<m::Mirror>(&message)) {
    storeMirror(*full);
  } else if (const auto* subset = std::get_if<m::Subset>(&message)) {
    storeSubset(*subset);
  } else if (const auto* drop = std::get_if<m::Drop>(&message)) {
    mirrors_.erase(drop->id);
  }
  return nullptr;
}

void LabelWorkerState::install(const worker_message::Install& m) {
  // Leaving here keeps the earlier theme, mirrors and generation in force.
  if (!m.theme) return;  // not an installation anyone could make
  // The stored mirrors were adopted against the previous theme, so each has to be sent again after
  // an install.
  mirrors_.clear();
  placer_.reset();
  generation_ = m.generation;
  theme_ = m.theme;
  icons_ = m.icons;
  // Without a factory placer_ stays null, and passes still get a reply, with no winners.
  if (makePlacer_) placer_ = makePlacer_(theme_, icons_);
}

void LabelWorkerState::storeMirror(const worker_message::Mirror& m) {
  if (!theme_ || !m.mirror) return;
  try {
    // The right side is evaluated first, so when adoptMirror() throws, an older mirror of this id
    // is still stored; the handler erases it so that no pass places from outdated symbols.
    mirrors_[m.id] = adoptMirror(*m.mirror, *theme_);
  } catch (const LabelMirrorError& error) {
    // Its tiles count as missing in every pass until the UI side mirrors
    // them again.
    mirrors_.erase(m.id);
    lastFault_ = error.what();
    qCWarning(labelWorkerLog, "mirror %d refused: %s", m.id, error.what());
  }
}

void LabelWorkerState::storeSubset(const worker_message::Subset& m) {
  auto source = mirrors_.find(m.source);
  if (source == mirrors_.end()) return;
  // Built aside and stored only when complete, so a bad index leaves no partial mirror, and m.id
  // may equal m.source.
  std::vector<WorkerSymbol> subset;
  subset.reserve(m.indices.size());
  for (std::int32_t i : m.indices) {
    if (i < 0 || static_cast<std::size_t>(i) >= source->second.size()) {
      lastFault_ = "subset " + std::to_string(m.id) + " names index " + std::to_string(i) + " outside mirror " +
                   std::to_string(m.source);
      qCWarning(labelWorkerLog, "%s", lastFault_.c_str());
      mirrors_.erase(m.id);
      return;
    }
    // The order of the indices becomes the order of the subset: indices 4, 1 put symbol 4 at
    // position 0, and a cohort's ids must follow that order.
    subset.push_back(source->second[static_cast<std::size_t>(i)]);
  }
  mirrors_[m.id] = std::move(subset);
}

LabelPassReply LabelWorkerState::pass(const LabelPassRequest& request, bool current) {
  const auto started = std::chrono::steady_clock::now();
  LabelPassReply reply;
  reply.id = request.id;
  // A pass that is not current skips all placing; its reply carries the id and the time taken.
  if (current) {
    std::vector<PlacedSymbol> candidates;
    MeasuredTexts measured;
    for (const LabelCohort& cohort : request.cohorts) {
      auto mirror = mirrors_.find(cohort.mirror);
      // ids[j] belongs to symbols[j] purely by position, so a difference in length makes the whole
      // cohort unusable.
      if (mirror == mirrors_.end() || mirror->second.size() != cohort.ids.size()) {
        ++reply.missingCohorts;
        continue;
      }
      auto transform =
          std::make_shared<const TileTransform>(QPointF(cohort.originX, cohort.originY), cohort.scale, cohort.rotation);
      const auto& symbols = mirror->second;
      for (std::size_t j = 0; j < symbols.size(); ++j) {
        const SymbolInstance* instance = symbols[j].instance.get();
        // A skipped symbol still uses up its position: with cohort order 40, symbol 3 has order 43
        // whether or not symbol 2 has an instance.
        if (!instance) continue;
        candidates.push_back(PlacedSymbol::make(*instance, cohort.ids[j], transform, false, cohort.retained,
                                                cohort.order + static_cast<int>(j)));
        if (symbols[j].measured) measured.add(instance, symbols[j].measured.get());
      }
    }
    if (!candidates.empty() && placer_) {
      const WorkerPassInput input{candidates,
                                  request.drawnCopies,
                                  request.incumbents,
                                  QSizeF(request.width, request.height),
                                  request.styleZoom,
                                  measured};
      for (WorkerWinner& winner : placer_->place(input)) {
        // The five lists run in parallel; entry i of each describes the same winner, so they must
        // grow together.
        reply.winners.push_back(winner.id);
        reply.copies.push_back(winner.order);
        reply.anchors.push_back(std::move(winner.anchor));
        reply.textDropped.push_back(winner.textDropped ? 1 : 0);
        reply.iconDropped.push_back(winner.iconDropped ? 1 : 0);
      }
    }
  }
  reply.micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  return reply;
}

}  // namespace tilevane::labels
