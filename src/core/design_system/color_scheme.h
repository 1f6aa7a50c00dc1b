/*
 * Defines the colour roles from a single macro list and stores a scheme as a flat array with one
 * packed ARGB value per role. The enumeration, the name table and the named accessors are expanded
 * from the same list, which keeps their order in step. A colour can therefore be reached by role,
 * by accessor or by plain position, and the blending code walks the positions.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvanta {

// The Material 3 colour roles, in the field order of ColorScheme.
#define ORVANTA_COLOR_ROLES(X)                                                                         \
  X(primary) X(onPrimary) X(primaryContainer) X(onPrimaryContainer)                                    \
  X(primaryFixed) X(primaryFixedDim) X(onPrimaryFixed) X(onPrimaryFixedVariant)                        \
  X(secondary) X(onSecondary) X(secondaryContainer) X(onSecondaryContainer)                            \
  X(secondaryFixed) X(secondaryFixedDim) X(onSecondaryFixed) X(onSecondaryFixedVariant)                \
  X(tertiary) X(onTertiary) X(tertiaryContainer) X(onTertiaryContainer)                                \
  X(tertiaryFixed) X(tertiaryFixedDim) X(onTertiaryFixed) X(onTertiaryFixedVariant)                    \
  X(error) X(onError) X(errorContainer) X(onErrorContainer)                                            \
  X(surface) X(onSurface) X(surfaceDim) X(surfaceBright)                                               \
  X(surfaceContainerLowest) X(surfaceContainerLow) X(surfaceContainer) X(surfaceContainerHigh)         \
  X(surfaceContainerHighest) X(onSurfaceVariant) X(outline) X(outlineVariant)                          \
  X(shadow) X(scrim) X(inverseSurface) X(onInverseSurface)                                             \
  X(inversePrimary) X(surfaceTint) X(background) X(onBackground) X(surfaceVariant)

// Values run from 0 without gaps, so a role converts directly to an array position: primary is 0,
// onPrimary is 1.
enum class ColorRole {
#define ORVANTA_ENUM_ROLE(name) name,
  ORVANTA_COLOR_ROLES(ORVANTA_ENUM_ROLE)
#undef ORVANTA_ENUM_ROLE
};

// The size is written by hand and has to change with the role list. One role too many fails to
// compile, but one too few leaves an empty name at the end and makes kColorRoleCount too large.
inline constexpr std::array<std::string_view, 49> kColorRoleNames{
#define ORVANTA_NAME_ROLE(name) #name,
    ORVANTA_COLOR_ROLES(ORVANTA_NAME_ROLE)
#undef ORVANTA_NAME_ROLE
};
inline constexpr std::size_t kColorRoleCount = kColorRoleNames.size();

// The match is exact and case-sensitive; an unknown name gives no value.
std::optional<ColorRole> tryParseColorRole(std::string_view name);

// A complete colour scheme: one ARGB colour per role.
struct ColorScheme {
  // Filled in ColorRole order; reordering the roles changes the meaning of data stored by
  // position.
  std::array<std::uint32_t, kColorRoleCount> argb;

  std::uint32_t operator[](ColorRole role) const { return argb[static_cast<std::size_t>(role)]; }
// Gives each role a method of its own name, so surface() reads the entry of ColorRole::surface.
#define ORVANTA_ROLE_ACCESSOR(name) \
  std::uint32_t name() const { return (*this)[ColorRole::name]; }
  ORVANTA_COLOR_ROLES(ORVANTA_ROLE_ACCESSOR)
#undef ORVANTA_ROLE_ACCESSOR

  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

// `argb` with its alpha replaced by round(alpha × 255), alpha clamped to 0..1.
std::uint32_t withAlpha(std::uint32_t argb, double alpha);

// Channel-wise linear blend of two ARGB colours, t clamped to 0..1.
std::uint32_t lerpArgb(std::uint32_t from, std::uint32_t to, double t);
ColorScheme lerpScheme(const ColorScheme& from, const ColorScheme& to, double t);

}  // namespace orvanta
