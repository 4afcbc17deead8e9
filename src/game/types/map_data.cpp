/*
 * Turns map JSON into MapData and looks up variants in the result. Both ParseMapData overloads end
 * in the text one, which parses first and then decodes. The ReadJson overloads bind keys to
 * members and nest by member type: a map holds labeled maps, and both hold backgrounds and
 * locations, whose conditions are read by the MapCondition overload.
 */
#include "game/types/map_data.h"

namespace velmora::types {

Result<> ReadJson(const Json& json, MapLocationData& out, const JsonPath& path) {
  return ReadObject(json, path, Field("image", out.Image), Field("x", out.X), Field("y", out.Y),
                    Field("label", out.Label), Field("destination", out.Destination), Field("target", out.Target),
                    Field("conditions", out.Conditions));
}

Result<> ReadJson(const Json& json, ConditionalBackground& out, const JsonPath& path) {
  return ReadObject(json, path, Field("image", out.Image), Field("conditions", out.Conditions));
}

// Members keep what was read; no top-level value is copied in here, so code using a variant must
// apply the fallbacks itself.
Result<> ReadJson(const Json& json, LabeledMapData& out, const JsonPath& path) {
  return ReadObject(json, path, Field("label", out.Label), Field("background_image", out.BackgroundImage),
                    Field("conditional_backgrounds", out.ConditionalBackgrounds), Field("locations", out.Locations),
                    Field("fade_in_on_start", out.FadeInOnStart), Field("fade_out_on_exit", out.FadeOutOnExit),
                    Field("fade_color", out.FadeColor), Field("fade_duration", out.FadeDuration));
}

Result<> ReadJson(const Json& json, MapData& out, const JsonPath& path) {
  return ReadObject(json, path, Field("background_image", out.BackgroundImage),
                    Field("conditional_backgrounds", out.ConditionalBackgrounds), Field("locations", out.Locations),
                    Field("fade_in_on_start", out.FadeInOnStart), Field("fade_out_on_exit", out.FadeOutOnExit),
                    Field("fade_color", out.FadeColor), Field("fade_duration", out.FadeDuration),
                    Field("labeled_maps", out.LabeledMaps));
}

Result<MapData> ParseMapData(std::string_view text) {
  auto json = ParseJson(text);
  if (!json) {
    // A syntax error is passed on unchanged, before any decoding.
    return std::unexpected(json.error());
  }
  return Decode<MapData>(*json);
}

Result<MapData> ParseMapData(std::span<const std::uint8_t> bytes) {
  // The view borrows the bytes and carries their length, so no terminating zero is needed.
  return ParseMapData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

const LabeledMapData* FindLabeledMap(const MapData& map, std::string_view label) {
  for (const LabeledMapData& variant : map.LabeledMaps) {
    if (variant.Label == label) {
      // Points into map.LabeledMaps, so it dangles once the map is destroyed or that vector
      // reallocates.
      return &variant;
    }
  }
  return nullptr;
}

}  // namespace velmora::types
