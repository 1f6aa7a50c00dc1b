#pragma once
// Reads a style document into a Style: the document itself, its labels
// rewritten for the language, the theme, the tile sources (TileJSON and
// PMTiles archives followed), the sprites ("@2x" first), the glyph source
// and the attributions. Problems with one source or the sprites are
// reported to the logger and leave that part out; only an unreadable
// document, a failing theme or a style without any drawable source fails.
//
//   StyleReader reader(url, {}, logger, client, "fa");
//   Style style = co_await reader.read();
#include <string>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include "tilevane/provider/range_http_client.h"
#include "tilevane/style/style.h"
#include "tilevane/style/style_loader.h"
#include "tilevane/style/style_logger.h"

namespace tilevane {

class StyleReader {
 public:
  // The client is not owned; it must outlive the reads and the archive
  // sources and glyph loads of the styles read.
  StyleReader(std::string uri, HttpHeaders headers, StyleLogger logger, RangeHttpClient& client,
              std::string language)
      : uri_(std::move(uri)),
        headers_(std::move(headers)),
        logger_(std::move(logger)),
        client_(client),
        language_(std::move(language)) {}

  // Loads everything anew on each call.
  QCoro::Task<Style> read() const;

  // The height encoding of a raster-dem source: "terrarium", "custom" (the
  // source's factors, 1 and a shift of 0 where absent), else the default.
  static DemEncoding demEncoding(const nlohmann::ordered_json& source);

  const std::string& uri() const { return uri_; }
  const std::string& language() const { return language_; }

 private:
  std::string uri_;
  HttpHeaders headers_;
  StyleLogger logger_;
  RangeHttpClient& client_;
  std::string language_;
};

}  // namespace tilevane
