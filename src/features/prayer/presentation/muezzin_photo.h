#pragma once
// Where a reciter's picture comes from on screen: the built-in photo when the
// program carries it, else a network photo over http(s), else none (empty:
// the initial shows).
#include <QString>

#include "features/prayer/domain/muezzin.h"

namespace orvanta {

QString muezzinPhotoAddress(const Muezzin& muezzin);

}  // namespace orvanta
