#pragma once

// Documents from outside (feeds, stored lists, backups) are checked for how
// deeply they nest before they are parsed: the JSON library parses and writes
// back out recursively, once per level, so a hostile document of nested
// brackets would exhaust the stack.
//
//   if (!jsonNestingWithin(text, 64)) return refuse("nested too deeply");

#include <string_view>

namespace orvanta {

// Whether the JSON text nests arrays and objects at most `maxDepth` deep.
// Brackets inside strings (escapes included) do not count; the text need not
// be valid JSON, so this runs before any parsing.
bool jsonNestingWithin(std::string_view text, int maxDepth);

}  // namespace orvanta
