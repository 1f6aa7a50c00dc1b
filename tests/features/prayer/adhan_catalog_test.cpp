/*
 * Checks how the JSON list of reciters becomes the list the app shows, with no network, storage or
 * event loop. Text is parsed into entries, where one bad entry rejects the whole document. The
 * parsed entries are then merged with the built-in reciters, and the result goes into a state that
 * looks them up by id. The id rules get the closest look, with names that would be unsafe as file
 * names. The last test fixes the initial shown for a name and what makes two reciters equal.
 */
#include "features/prayer/domain/adhan_catalog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

// Reduces a list to its ids so that one comparison checks both content and order.
std::vector<std::string> ids(const std::vector<Muezzin>& list) {
  std::vector<std::string> out;
  for (const auto& m : list) out.push_back(m.id);
  return out;
}

TEST(AdhanCatalogDocument, EntriesReadWithTheirDefaults) {
  const auto list = AdhanCatalog::parse(R"([
    {"id": "nur-a", "name": "A", "audioUrl": "https://h/a.mp3", "photoUrl": "https://h/a.jpg",
     "sizeBytes": 1234.9, "sha256": "ab", "durationSeconds": 61.5, "embeddedOnAndroid": false},
    {"id": "nur_b", "available": false, "audioUrl": "https://h/b.mp3", "name": null, "photoUrl": null}
  ])");
  ASSERT_EQ(list.size(), 2u);
  // The fraction of 1234.9 is cut off; rounding would give 1235.
  EXPECT_EQ(list[0].sizeBytes, 1234);
  EXPECT_EQ(list[0].audioUrl, "https://h/a.mp3");
  EXPECT_TRUE(list[0].hasPhoto);
  EXPECT_DOUBLE_EQ(list[0].durationSeconds, 61.5);
  EXPECT_EQ(list[1].name, "nur_b") << "no name: the id";
  EXPECT_EQ(list[1].audioUrl, std::nullopt) << "unavailable: no address";
  EXPECT_FALSE(list[1].hasPhoto);
  EXPECT_EQ(list[1].sha256, "");
}

TEST(AdhanCatalogDocument, WrongShapesAndUnsafeIdsMakeTheWholeDocumentInvalid) {
  // Apart from the part under test the entries are valid, so a field that stopped being checked
  // would let its document through and fail the loop below.
  const char* cases[] = {
      "",                                      // not JSON
      R"({"id": "a"})",                         // not an array
      R"([1])",                                 // not an object
      R"([{"name": "no id"}])",                 // no id
      R"([{"id": 7}])",                         // id of the wrong type
      R"([{"id": "a", "name": 3}])",            // name of the wrong type
      R"([{"id": "a", "sizeBytes": "big"}])",   // number of the wrong type
      R"([{"id": "a", "available": "no"}])",    // bool of the wrong type
      R"([{"id": "a", "sizeBytes": 1e300}])",   // size out of range
      R"([{"id": "../evil"}])",                 // path characters
      R"([{"id": "a\\b"}])",                    // a Windows separator
      R"([{"id": "c:x"}])",                     // a drive colon
      R"([{"id": "."}])",
      R"([{"id": ""}])",
      R"([{"id": "CON"}])",                     // Windows device names, any case
      R"([{"id": "nul"}])",
      R"([{"id": "Com1"}])",
      R"([{"id": "lpt9"}])",
      R"([{"id": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}])",  // 65 characters
  };
  for (const char* text : cases) {
    EXPECT_THROW(AdhanCatalog::parse(text), AdhanCatalogFormatError) << text;
  }
  // The accepted side of the same limits: 64 characters still pass, COM10 has one digit too many
  // for a device name, and "console" merely begins like one.
  EXPECT_TRUE(isValidReciterId(std::string(64, 'a')));
  EXPECT_TRUE(isValidReciterId("COM10"));
  EXPECT_TRUE(isValidReciterId("console"));
}

TEST(AdhanCatalogMerge, BuiltInReciterComeFirstAndServerEntriesReplaceThem) {
  EXPECT_EQ(ids(AdhanCatalog::merge({})), (std::vector<std::string>{"falnor-miras", "dovren-kadal", "serav-tulin"}));
  const auto server = AdhanCatalog::parse(R"([
    {"id": "zed"}, {"id": "dovren-kadal", "name": "Old"},
    {"id": "dovren-kadal", "name": "New", "audioUrl": "https://h/d.mp3"}, {"id": "abe"}])");
  const auto merged = AdhanCatalog::merge(server);
  // A server entry with a built-in id takes that reciter's place, here index 1. The others follow
  // in the server's order, "zed" before "abe", without sorting. Four server entries and three
  // built-in reciters thus give five.
  EXPECT_EQ(ids(merged), (std::vector<std::string>{"falnor-miras", "dovren-kadal", "serav-tulin", "zed", "abe"}));
  EXPECT_EQ(merged[1].name, "New") << "the last entry with the id";
  EXPECT_TRUE(merged[1].embeddedOnAndroid);
  EXPECT_EQ(merged[1].assetPhoto(), "assets/adhan/dovren-kadal.jpg");
  EXPECT_EQ(merged[1].audioUrl, "https://h/d.mp3");
  // The hyphen of the id becomes an underscore, since Android resource names can't contain
  // hyphens.
  EXPECT_EQ(merged[1].rawResource(), "adhan_dovren_kadal");

  Muezzin withPhoto = Muezzin::fromJson(nlohmann::ordered_json{{"id", "x"}, {"photoUrl", "https://h/x.jpg"}});
  EXPECT_EQ(withPhoto.assetPhoto(), std::nullopt) << "a server reciter has no asset photo";

  const AdhanCatalogState state{merged, false, false};
  EXPECT_EQ(state.byId("zed")->id, "zed");
  // An unknown id gives a null pointer, so callers must test the result before using it.
  EXPECT_EQ(state.byId("nobody"), nullptr);
}

TEST(AdhanCatalogMuezzin, InitialsAndEquality) {
  Muezzin m;
  m.name = "سید محمد";
  // The letter is taken from the second word, so the title in front of the name is passed over. It
  // is a whole character, although it takes two bytes in UTF-8.
  EXPECT_EQ(m.initial(), "م");
  m.name = "   ";
  EXPECT_EQ(m.initial(), "?");
  m.name = "Karim";
  EXPECT_EQ(m.initial(), "K");

  Muezzin a = Muezzin::fromJson(nlohmann::ordered_json{{"id", "a"}, {"sizeBytes", 1}});
  Muezzin b = Muezzin::fromJson(nlohmann::ordered_json{{"id", "a"}, {"sizeBytes", 2}, {"durationSeconds", 9}});
  // Size and duration don't count for equality, but the name does. The hash must agree for equal
  // reciters, or hashed containers would hold the same one twice.
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<Muezzin>()(a), std::hash<Muezzin>()(b));
  EXPECT_NE(a, b.withName("other"));
}

}  // namespace
}  // namespace orvanta
