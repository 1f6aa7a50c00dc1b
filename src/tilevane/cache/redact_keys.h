#pragma once
// Masks credential values in URLs before they enter log or error text.
#include <string>

namespace tilevane {

// Every value of a query parameter named key, apikey, api_key, access_token or
// token (any letter case, right after "?" or "&") becomes "***"; the value
// runs up to the next "&", "#", white space or ")".
std::string redactKeys(const std::string& text);

}  // namespace tilevane
