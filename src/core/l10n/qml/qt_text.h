#pragma once
// The cores keep text as UTF-8 std::string; the view-models hand it to QML as
// QString. One spelling of that conversion for every view-model.
#include <string_view>

#include <QString>

namespace orvanta {

inline QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace orvanta
