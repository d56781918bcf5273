#include <gtest/gtest.h>

#include <string>

#include "keysim/key_state.h"

namespace keysim {
namespace {

KeyState busy_key() {
  KeyState key = make_user_key(0xDEADBEEF, 32, kClockKeyType);
  key.id1 = 0x01020304;
  key.id2 = 0xFFFFFFFF;
  for (std::size_t i = 0; i < key.memory.size(); ++i) key.memory[i] = static_cast<std::uint8_t>(i * 13);
  for (std::size_t i = 0; i < key.protected_area.size(); ++i) key.protected_area[i] = static_cast<std::uint8_t>(~i);
  for (std::size_t i = 0; i < key.last_answer.size(); ++i) key.last_answer[i] = static_cast<std::uint8_t>(i + 100);
  key.faults = {true, true, true, 4000000000u, 0x55};
  key.log_exchanges = true;
  return key;
}

TEST(StateFile, RoundTripKeepsEveryField) {
  for (const KeyState& key : {busy_key(), make_user_key(1), make_master_key(0x77)}) {
    const auto parsed = parse_state(format_state(key));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, key);
  }
}

TEST(StateFile, IsReadableText) {
  const std::string text = format_state(busy_key());
  EXPECT_NE(text.find("kind user\n"), std::string::npos);
  EXPECT_NE(text.find("id 0xdeadbeef\n"), std::string::npos);
  EXPECT_NE(text.find("type 6\n"), std::string::npos);
  EXPECT_NE(text.find("force_status 85\n"), std::string::npos);
  EXPECT_NE(text.find("memory 0x010 d0 dd ea f7"), std::string::npos);
}

TEST(StateFile, ForceStatusOffRoundTrips) {
  KeyState key = make_user_key(1);
  key.faults.force_status = -1;
  EXPECT_NE(format_state(key).find("force_status off\n"), std::string::npos);
  EXPECT_EQ(parse_state(format_state(key))->faults.force_status, -1);
}

TEST(StateFile, RefusesDamagedText) {
  const std::string good = format_state(busy_key());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string damaged[] = {
      replaced("kind user\n", ""),                          // missing field
      replaced("kind user\n", "kind user\nkind user\n"),    // repeated field
      replaced("kind user", "kind other"),                  // bad value
      replaced("version 32", "version 256"),                // out of range
      replaced("id 0xdeadbeef", "id 0xdeadbeefff"),         // out of range
      replaced("fail_open on", "fail_open yes"),            // bad flag
      replaced("log on\n", "log on\ncolour blue\n"),        // unknown field
      replaced("memory 0x010 d0", "memory 0x010 zz"),       // bad byte
      replaced("memory 0x010 ", "memory 0x011 "),           // overlap and gap
      replaced("memory 0x1f0 ", "memory 0x1f8 "),           // past the end
      good.substr(0, good.size() - 3 * 16 - 1),             // cut short
      replaced("last_answer 64", "last_answer"),            // answer too short
  };
  for (const std::string& text : damaged) EXPECT_FALSE(parse_state(text).has_value()) << text.substr(0, 400);
  EXPECT_TRUE(parse_state(good).has_value());
}

TEST(StateFile, CommentsAndBlankLinesAreAllowed) {
  const std::string text = "# edited by hand\n\n" + format_state(busy_key()) + "\n# end\n";
  EXPECT_EQ(parse_state(text), busy_key());
}

}  // namespace
}  // namespace keysim
