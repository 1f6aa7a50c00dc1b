#pragma once
// The URL rules of the style reader: vendor scheme expansion, resolution
// against the style or TileJSON URL, placeholder handling, sprite file names
// and the keys of bundled assets.
#include <optional>
#include <string>

namespace tilevane {

// The API host "mapbox://" URLs expand to, fixed when the program is built;
// empty unless the build sets one, and then such URLs are never fetched.
const std::string& styleVendorHost();

// "mapbox://styles/…", "…sprites/…", "…fonts/…" and tileset ids expanded to
// https URLs of `host` with an empty access token placeholder ("{key}").
// Other URLs, and every URL when `host` is empty, come back unchanged.
std::string expandMapboxUri(const std::string& url, const std::string& host);
inline std::string expandMapboxUri(const std::string& url) { return expandMapboxUri(url, styleVendorHost()); }

// Every "{key}" removed: no access token is ever sent.
std::string substituteKey(const std::string& url);

// Absolute http, https and asset URLs unchanged; "//host/…" gets "https:";
// anything else resolved against `base` by the URI rules (unchanged when
// `base` is not a URL).
std::string resolveStyleUrl(const std::string& url, const std::string& base);

// resolveStyleUrl, then "%7B" and "%7D" turned back into braces, so that
// "{z}", "{fontstack}" and the like survive resolution.
std::string resolveStyleTemplate(const std::string& url, const std::string& base);

// `suffix` and `extension` inserted before the first "?" (or appended).
std::string spriteFileUrl(const std::string& base, const std::string& suffix, const std::string& extension);

// Why an "asset://" key is refused, or nullopt when it names a bundled
// resource path: no "..", no absolute path, drive letter or backslash.
std::optional<std::string> assetKeyProblem(const std::string& key);

}  // namespace tilevane
