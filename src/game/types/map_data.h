#pragma once
// The town map file: a default map with optional variants selected by label. Read by the map
// scene and the content check under the shared strict JSON rules.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/types/json_read.h"
#include "game/types/types.h"
#include "platform/error.h"

namespace velmora::types {

// One clickable place; the picture's own size is its hit area.
struct MapLocationData {
  std::string Image{};
  std::int64_t X = 0;  // from the left edge of the main area
  std::int64_t Y = 0;
  std::string Label{};        // for log lines only
  std::string Destination{};  // script file relative to scenarios/
  std::string Target{};       // start label; empty: the script's start
  std::vector<MapCondition> Conditions{};

  bool operator==(const MapLocationData&) const = default;
};

struct ConditionalBackground {
  std::string Image{};
  std::vector<MapCondition> Conditions{};

  bool operator==(const ConditionalBackground&) const = default;
};

// A variant of the map. Empty background, background list, fade colour and a 0 duration fall
// back to the top level; the locations and both fade switches never do.
struct LabeledMapData {
  std::string Label{};
  std::string BackgroundImage{};
  std::vector<ConditionalBackground> ConditionalBackgrounds{};
  std::vector<MapLocationData> Locations{};
  bool FadeInOnStart = false;
  bool FadeOutOnExit = false;
  std::string FadeColor{};
  double FadeDuration = 0;

  bool operator==(const LabeledMapData&) const = default;
};

struct MapData {
  std::string BackgroundImage{};
  std::vector<ConditionalBackground> ConditionalBackgrounds{};  // tried in order
  std::vector<MapLocationData> Locations{};                     // in priority order
  bool FadeInOnStart = false;
  bool FadeOutOnExit = false;
  std::string FadeColor{};  // six hex digits, with or without '#'
  double FadeDuration = 0;  // seconds; 0 means 1
  std::vector<LabeledMapData> LabeledMaps{};

  bool operator==(const MapData&) const = default;
};

[[nodiscard]] Result<> ReadJson(const Json& json, MapLocationData& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, ConditionalBackground& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, LabeledMapData& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, MapData& out, const JsonPath& path);

// A map file: one JSON object (null reads as an empty map); any fault fails the whole file.
[[nodiscard]] Result<MapData> ParseMapData(std::string_view text);
[[nodiscard]] Result<MapData> ParseMapData(std::span<const std::uint8_t> bytes);

// Location coordinates beyond this are no place on any screen: the map skips such a location
// rather than carry the numbers into pixel arithmetic.
inline constexpr std::int64_t kMaxLocationCoordinate = 65535;
[[nodiscard]] constexpr bool IsOnMap(const MapLocationData& location) {
  return location.X >= -kMaxLocationCoordinate && location.X <= kMaxLocationCoordinate &&
         location.Y >= -kMaxLocationCoordinate && location.Y <= kMaxLocationCoordinate;
}

// The first variant with exactly this label, or null.
[[nodiscard]] const LabeledMapData* FindLabeledMap(const MapData& map, std::string_view label);

}  // namespace velmora::types
