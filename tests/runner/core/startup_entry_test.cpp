/*
 * Checks how StartupEntry decides whether this program may start with Windows, and how it reads,
 * writes and removes the run value. FakeRegistry keeps raw bytes as a registry would, so text
 * passes through registryText on the way back and missing terminators can be staged. The tests
 * change the registry under a living StartupEntry and expect its next answer to follow, so it must
 * not remember earlier reads.
 */
#include "runner/core/startup/startup_entry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

using namespace std::string_literals;

namespace orvanta::runner {
namespace {

// Low byte first, two bytes per unit: "a" with its zero becomes 61 00 00 00 in hex.
std::vector<std::uint8_t> bytesOf(const std::u16string& text, bool withZero) {
  std::vector<std::uint8_t> out;
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  if (withZero) out.insert(out.end(), {0, 0});
  return out;
}

class FakeRegistry : public RegistryAccess {
 public:
  using Key = std::tuple<RegistryRoot, std::u16string, std::u16string>;
  std::map<Key, std::vector<std::uint8_t>> values;
  bool writesFail = false;
  bool deletesFail = false;
  // Counts attempts, including those that writesFail turns down.
  int writes = 0;

  // Lets tests plant a value directly, without counting it as a write or obeying writesFail.
  void put(RegistryRoot root, const std::u16string& key, const std::u16string& name, const std::u16string& text) {
    values[{root, key, name}] = bytesOf(text, true);
  }
  std::optional<std::u16string> runValue() const {
    auto it = values.find({RegistryRoot::CurrentUser, kRunKey, kRunValue});
    if (it == values.end()) return std::nullopt;
    return registryText(it->second);
  }

  std::optional<std::vector<std::uint8_t>> readStringBytes(RegistryRoot root, const std::u16string& key,
                                                             const std::u16string& name) override {
    auto it = values.find({root, key, name});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  bool writeString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                   const std::u16string& text) override {
    ++writes;
    if (writesFail) return false;
    put(root, key, name, text);
    return true;
  }
  RegistryDelete deleteValue(RegistryRoot root, const std::u16string& key, const std::u16string& name) override {
    if (deletesFail) return RegistryDelete::Failed;
    // erase returns the number removed, which tells a deleted value from one that was never there.
    return values.erase({root, key, name}) ? RegistryDelete::Deleted : RegistryDelete::Absent;
  }
  bool equalIgnoringCase(const std::u16string& a, const std::u16string& b) const override {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Folds ASCII only. The range check also matters because std::tolower is undefined for
      // values that do not fit an unsigned char.
      auto fold = [](char16_t c) { return c < 128 ? static_cast<char16_t>(std::tolower(c)) : c; };
      if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
  }
};

const std::u16string kProgram = u"C:\\Program Files\\Orvanta\\Orvanta.exe";
const std::u16string kCommand = u"\"C:\\Program Files\\Orvanta\\Orvanta.exe\" --windows-startup";

TEST(RegistryText, EndsAtTheZeroAndKeepsAnUnterminatedLastCharacter) {
  EXPECT_EQ(registryText(bytesOf(u"abc", true)), u"abc");
  // Stored without its terminating zero: nothing is lost.
  EXPECT_EQ(registryText(bytesOf(u"abc", false)), u"abc");
  EXPECT_EQ(registryText(bytesOf(u"C:\\a.exe", false)), u"C:\\a.exe");
  // The s suffix keeps all five units; a plain literal would already stop at the zero and test
  // nothing.
  EXPECT_EQ(registryText(bytesOf(u"ab\0cd"s, true)), u"ab");
  // An odd byte count drops the half unit.
  auto odd = bytesOf(u"ab", false);
  odd.push_back('c');
  EXPECT_EQ(registryText(odd), u"ab");
  // One byte is half a unit, so no text remains.
  EXPECT_EQ(registryText(std::vector<std::uint8_t>{'a'}), u"");
  EXPECT_EQ(registryText(std::vector<std::uint8_t>{}), u"");
}

struct StartupFixture : ::testing::Test {
  FakeRegistry registry;
  void install(const std::u16string& path) {
    registry.put(RegistryRoot::LocalMachine, kInstallKey, kInstalledExecutableValue, path);
  }
};

TEST_F(StartupFixture, OfferedOnlyToTheInstalledCopyIgnoringCase) {
  StartupEntry entry(registry, kProgram);
  // Without an install record there is no command, and the state is "not offered" (nullopt)
  // instead of false.
  EXPECT_EQ(entry.command(), u"");
  EXPECT_EQ(entry.isEnabled(), std::nullopt) << "never installed";
  EXPECT_FALSE(entry.setEnabled(true));
  EXPECT_FALSE(entry.setEnabled(false));
  // Refusing must happen before the registry is asked to write.
  EXPECT_EQ(registry.writes, 0);

  install(u"D:\\Elsewhere\\Orvanta.exe");
  // The run value is exactly right, yet the answer stays nullopt: the installed path is compared
  // first.
  registry.put(RegistryRoot::CurrentUser, kRunKey, kRunValue, kCommand);
  EXPECT_EQ(entry.isEnabled(), std::nullopt) << "a copy started from another folder";
  EXPECT_FALSE(entry.setEnabled(true));

  install(u"c:\\program files\\ORVANTA\\orvanta.exe");
  // The command uses the spelling of the running program, not that of the install record.
  EXPECT_EQ(entry.command(), kCommand);
  // The 20 extra characters are two quotes and the 18 of " --windows-startup".
  EXPECT_EQ(entry.command().size(), kProgram.size() + 20);
  EXPECT_EQ(entry.isEnabled(), true);

  // An installed path stored without its terminating zero still matches.
  const FakeRegistry::Key installKey{RegistryRoot::LocalMachine, kInstallKey, kInstalledExecutableValue};
  registry.values[installKey] = bytesOf(kProgram, false);
  EXPECT_EQ(entry.command(), kCommand);
}

TEST_F(StartupFixture, RunValueMatchesOnlyTheExactCommandIgnoringCase) {
  install(kProgram);
  StartupEntry entry(registry, kProgram);
  EXPECT_EQ(entry.isEnabled(), false) << "no run value";
  // An extra argument, missing quotes and an empty value each read as disabled, not as unknown.
  const std::u16string others[] = {u"\"C:\\Program Files\\Orvanta\\Orvanta.exe\" --windows-startup --x",
                                   u"C:\\Program Files\\Orvanta\\Orvanta.exe --windows-startup", u""};
  for (const auto& other : others) {
    registry.put(RegistryRoot::CurrentUser, kRunKey, kRunValue, other);
    EXPECT_EQ(entry.isEnabled(), false);
  }
  registry.put(RegistryRoot::CurrentUser, kRunKey, kRunValue, u"\"c:\\PROGRAM FILES\\orvanta\\ORVANTA.EXE\" --WINDOWS-STARTUP");
  EXPECT_EQ(entry.isEnabled(), true);

  registry.put(RegistryRoot::CurrentUser, kRunKey, kRunValue, u"Orvanta.exe --old");
  EXPECT_TRUE(entry.setEnabled(true));
  EXPECT_EQ(registry.runValue(), kCommand) << "enabling replaces it with the exact command";
  const FakeRegistry::Key runKey{RegistryRoot::CurrentUser, kRunKey, kRunValue};
  // Two bytes per unit plus the terminating zero: 56 characters take 114 bytes.
  EXPECT_EQ(registry.values[runKey].size(), (kCommand.size() + 1) * 2);

  EXPECT_TRUE(entry.setEnabled(false));
  EXPECT_EQ(registry.runValue(), std::nullopt);
  // An absent value already is the wanted state, so only a failed deletion returns false.
  EXPECT_TRUE(entry.setEnabled(false)) << "disabling with no run value succeeds";

  registry.writesFail = true;
  EXPECT_FALSE(entry.setEnabled(true));
  registry.deletesFail = true;
  EXPECT_FALSE(entry.setEnabled(false));
}

TEST_F(StartupFixture, CommandsOver260CharactersAreNeverWritten) {
  const std::u16string folder = u"C:\\";
  // The 4 is ".exe" and the folder takes 3, leaving 233 letters for a path of 240. With the 20
  // added characters the command is exactly 260, and one more letter makes 261.
  const std::u16string at240 = folder + std::u16string(240 - folder.size() - 4, u'p') + u".exe";
  const std::u16string at241 = folder + std::u16string(241 - folder.size() - 4, u'p') + u".exe";
  ASSERT_EQ(at240.size(), 240u);

  install(at240);
  StartupEntry fits(registry, at240);
  EXPECT_TRUE(fits.setEnabled(true));
  EXPECT_EQ(registry.runValue()->size(), 260u);

  install(at241);
  StartupEntry tooLong(registry, at241);
  // Clears the count from the successful write above, so zero below proves that the long command
  // was not even tried.
  registry.writes = 0;
  EXPECT_FALSE(tooLong.setEnabled(true));
  EXPECT_EQ(registry.writes, 0);
  // The value written for the shorter path is still stored here, so this deletes something real
  // although it is not this entry's own command.
  EXPECT_TRUE(tooLong.setEnabled(false)) << "disabling still works";
  EXPECT_EQ(registry.runValue(), std::nullopt);
}

}  // namespace
}  // namespace orvanta::runner
