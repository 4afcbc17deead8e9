/*
 * Keeps the vocabulary JSON file in step with the word tables in vocabulary.h. Expected() builds
 * the document from the tables through Names and NamesWhere, and the test parses the file on disk
 * and compares the two. Adding, removing or reordering a word in a table fails the test until the
 * file follows, and the failure prints the full text the file should hold.
 */
#include "game/types/vocabulary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace velmora::types {
namespace {

// The content build's checker reads the game's words from this file.
constexpr const char* kVocabularyFile = VELMORA_CONTENT_DIR "/../content-src/scenarios/vocabulary.json";

// Keeps the table's order, which matters because lists are compared in order. Starting from an
// explicit array makes a table with no matching row give [] rather than null.
template <typename Table, typename Keep>
nlohmann::ordered_json NamesWhere(const Table& table, Keep keep) {
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  for (const auto& row : table) {
    if (keep(row)) names.push_back(std::string(row.name));
  }
  return names;
}

// Serves two kinds of table: rows that convert to string_view are used directly, others through
// their name member. The choice has to be made at compile time, since plain string rows have no
// name to compile against.
template <typename Table>
nlohmann::ordered_json Names(const Table& table) {
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  for (const auto& row : table) {
    if constexpr (std::is_convertible_v<decltype(row), std::string_view>) {
      names.push_back(std::string(row));
    } else {
      names.push_back(std::string(row.name));
    }
  }
  return names;
}

// The file's contents as the tables of vocabulary.h give them.
nlohmann::ordered_json Expected() {
  const auto known = [](ConditionPlace place) {
    return NamesWhere(kConditionTypes, [place](const ConditionTypeWord& w) { return w.KnownTo(place); });
  };
  nlohmann::ordered_json file;
  file["commands"] = Names(kCommands);
  file["branch_commands"] = NamesWhere(kCommands, [](const CommandWord& w) { return w.branches; });
  file["comparison_commands"] = NamesWhere(kCommands, [](const CommandWord& w) { return w.compares; });
  file["sound_commands"] = NamesWhere(kCommands, [](const CommandWord& w) { return w.playsSound; });
  file["condition_types"] = Names(kConditionTypes);
  file["numeric_condition_types"] = NamesWhere(kConditionTypes, [](const ConditionTypeWord& w) { return w.numeric; });
  // Nested pairs that start with a string become a JSON object here, with one list for each place
  // that evaluates conditions.
  file["condition_types_known"] = {{"processor", known(ConditionPlace::Processor)},
                                   {"story_scene", known(ConditionPlace::StoryScene)},
                                   {"map", known(ConditionPlace::Map)}};
  file["operators"] = Names(kOperators);
  file["skills"] = Names(kSkills);
  file["heroines"] = Names(kHeroines);
  file["times_of_day"] = Names(kTimesOfDay);
  file["shop_effect_types"] = Names(kShopEffectTypes);
  file["placeholders"] = Names(kPlaceholders);
  return file;
}

TEST(VocabularyTest, ContentCheckerFileListsTheSameWords) {
  std::ifstream in(kVocabularyFile);
  ASSERT_TRUE(in) << "cannot open " << kVocabularyFile;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text gives a discarded value, which the next check reports
  // together with the file's path.
  nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  ASSERT_FALSE(file.is_discarded()) << kVocabularyFile << " is not valid JSON";
  // The "about" entry has no counterpart in the tables, so it is dropped before comparing.
  file.erase("about");
  // Built as ordered JSON so that the failure message prints keys in the order of Expected().
  // Dumping and parsing it again turns it into the same type as the file's value.
  const nlohmann::ordered_json expected = Expected();
  // Compared as plain JSON: key order is free, list order is not.
  EXPECT_EQ(file, nlohmann::json::parse(expected.dump()))
      << kVocabularyFile << " differs from src/game/types/vocabulary.h; it should read:\n"
      << expected.dump(2);
}

}  // namespace
}  // namespace velmora::types
