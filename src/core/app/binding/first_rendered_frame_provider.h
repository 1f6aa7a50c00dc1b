#pragma once

#include <QFuture>
#include <QPromise>

#include "core/state/state.h"

namespace orvanta {

// Completes when the first frame has been rendered. Without the start-up
// override it is already complete.
inline const state::Provider<QFuture<void>> firstRenderedFrameProvider{
    "firstRenderedFrameProvider", [](state::Ref) {
      QPromise<void> done;
      done.start();
      done.finish();
      return done.future();
    }};

}  // namespace orvanta
