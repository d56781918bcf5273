// The protocol table and its encoder and decoders.
#include "lan/protocol.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "keycore/result_codes.h"

namespace {

using namespace qorv_ex::lan;

// Checks the protocol table from both ends: encoded requests are compared with fixed sizes and
// offsets and decoded again, and replies are decoded or built against the same layouts. plain_args
// derives its arguments from a code's layout, so the loops over all_codes cover the whole table.
// Broken requests run as a parameterized suite, in which the verdict tells whether a reply size is
// still known.
const std::uint8_t kZeros[64] = {};

// Arguments that fit every field: numbers 1, empty texts, zero bytes, lengths of L.
std::vector<In> plain_args(Code code, std::int32_t length) {
  std::vector<In> in;
  for (const FieldLayout& f : layout_of(code).request) {
    switch (f.kind) {
      case FieldKind::Length: in.emplace_back(length); break;
      case FieldKind::Int16:
      case FieldKind::Int32:
      case FieldKind::Byte: in.emplace_back(1); break;
      case FieldKind::Text:
      case FieldKind::Hex:
      case FieldKind::TailText: in.emplace_back("abc"); break;
      case FieldKind::Bytes:
      case FieldKind::LengthBytes: in.emplace_back(kZeros); break;
    }
  }
  return in;
}

// A request that can't be encoded fails the test under its code and comes back as an empty vector,
// so the helper never reads an empty optional.
std::vector<std::uint8_t> encode(Code code, const std::vector<In>& in) {
  auto bytes = encode_request(code, in);
  EXPECT_TRUE(bytes.has_value()) << int(code);
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// Request length and reply size of every code with a length field of 5 and texts "abc".
TEST(Protocol, RequestAndReplySizesOfEveryCode) {
  // Sums keep the variable part visible. For code 14, 3 + 4 is the code byte, a two-byte address
  // and "abc" with its zero; for code 18, 5 + 9 is five block bytes and nine fixed ones. The reply
  // of 7 for code 13 is the two-byte result and the five bytes asked for.
  const std::map<int, std::pair<std::size_t, std::size_t>> sizes = {
      {0, {37, 4}},    {1, {1, 4}},     {2, {1, 4}},     {3, {1, 8}},     {8, {271, 6}},   {9, {271, 6}},
      {10, {561, 2}},  {11, {5, 2}},    {12, {3, 3}},    {13, {5, 7}},    {14, {3 + 4, 2}}, {16, {267, 6}},
      {17, {21, 6}},   {18, {5 + 9, 6}}, {19, {265, 6}}, {20, {261, 262}}, {21, {521, 262}}, {22, {33, 18}},
      {23, {57, 18}},  {24, {301, 2}},  {25, {5 + 43, 7}}, {26, {301, 2}}, {27, {263, 2}},  {28, {523, 2}},
      {29, {1, 2}},    {32, {1, 4}},    {33, {5, 6}},    {34, {45, 7}},   {35, {3 + 44, 2}}, {36, {45, 7}},
      {37, {5 + 45, 2}}, {38, {41, 2}}, {40, {83, 2}},   {41, {3 + 2, 2}}, {42, {1, 50}},  {43, {3, 262}},
  };
  // Together with the lookup of each code below, this makes a code added to the table fail until
  // it has its row here.
  ASSERT_EQ(all_codes().size(), sizes.size());
  for (Code code : all_codes()) {
    SCOPED_TRACE(int(code));
    const auto request = encode(code, plain_args(code, 5));
    ASSERT_TRUE(sizes.count(int(code)));
    EXPECT_EQ(request.size(), sizes.at(int(code)).first);
    EXPECT_EQ(request[0], std::uint8_t(code));
    // The request is passed along because some replies, such as ReadString's, take their size from
    // a length inside it.
    EXPECT_EQ(reply_size(layout_of(code), request), sizes.at(int(code)).second);
  }
}

TEST(Protocol, EveryRequestDecodesAsItWasEncoded) {
  for (Code code : all_codes()) {
    SCOPED_TRACE(int(code));
    const auto request = encode(code, plain_args(code, 3));
    DecodedRequest decoded;
    ASSERT_EQ(decode_request(request, decoded), Verdict::Ok);
    // Both ends must arrive at the same reply size, or the reader would stop short or wait for
    // bytes that never come.
    EXPECT_EQ(decoded.reply_size, reply_size(layout_of(code), request));
    const auto& fields = layout_of(code).request;
    ASSERT_EQ(decoded.fields.size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      switch (fields[i].kind) {
        case FieldKind::Length: EXPECT_EQ(decoded.fields[i].number, 3); break;
        case FieldKind::Int16:
        case FieldKind::Int32:
        case FieldKind::Byte: EXPECT_EQ(decoded.fields[i].number, 1); break;
        case FieldKind::Text:
        case FieldKind::Hex:
        case FieldKind::TailText: EXPECT_EQ(decoded.fields[i].text, "abc"); break;
        case FieldKind::Bytes: EXPECT_EQ(decoded.fields[i].bytes.size(), fields[i].width); break;
        case FieldKind::LengthBytes: EXPECT_EQ(decoded.fields[i].bytes.size(), 3u); break;
      }
    }
  }
}

TEST(Protocol, OffsetsOfTheFieldsAsSent) {
  // e_Ini is the single byte 1D.
  EXPECT_EQ(encode(Code::EIni, {}), std::vector<std::uint8_t>{0x1D});
  // Cal_2: registers at 265 to 268 in the order A, B, C, D, the block limit at 269.
  const auto cal2 = encode(Code::Cal2, {"f.Exp", 0x0102, 0x0304, 0xA1, 0xB2, 0xC3, 0xD4, 0x0605});
  // One code byte, a name field of 260, two numbers of 2, four register bytes and a block limit of
  // 2 make 271.
  ASSERT_EQ(cal2.size(), 271u);
  EXPECT_EQ(cal2[1], 'f');
  // Numbers travel low byte first, so 0x0102 puts 02 at offset 261 and 01 after it.
  EXPECT_EQ(cal2[261], 0x02);
  EXPECT_EQ(cal2[263], 0x04);
  EXPECT_EQ(std::vector<std::uint8_t>(cal2.begin() + 265, cal2.begin() + 269),
            (std::vector<std::uint8_t>{0xA1, 0xB2, 0xC3, 0xD4}));
  EXPECT_EQ(cal2[269], 0x05);
  EXPECT_EQ(cal2[270], 0x06);
  // CalculateEx_2 with 32 block bytes is 41 bytes long, its block limit at 39 and 40.
  const auto calc = encode(Code::CalculateEx2, {32, kZeros, 1, 2, 3, 4, 0x0807});
  // One code byte, 2 for the length, 32 block bytes, 4 registers and 2 for the block limit make
  // 41. The fields after the blocks move with the length.
  ASSERT_EQ(calc.size(), 41u);
  EXPECT_EQ(calc[1], 32);
  EXPECT_EQ(calc[39], 0x07);
  EXPECT_EQ(calc[40], 0x08);
  // E_Dec_3 carries its list at offset 41, after both hex fields.
  const auto dec3 = encode(Code::EDec3, {"1", "2", "a.9q/b.9t"});
  // One code byte, two hex fields of 20 and a list field of 260 make 301.
  ASSERT_EQ(dec3.size(), 301u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&dec3[41])), "a.9q/b.9t");
  // Texts that end the request count their terminating zero.
  EXPECT_EQ(encode(Code::WriteString, {7, "hi"}), (std::vector<std::uint8_t>{14, 7, 0, 'h', 'i', 0}));
}

TEST(Protocol, ArgumentsThatCannotBeSentAreRefused) {
  // The field holds 260 bytes with the zero, so 260 letters are one too many and 259 just fit.
  const std::string name_too_long(260, 'n');
  // With the three bytes ahead of it and its zero, this text would make a request of 32768 bytes,
  // one over the largest accepted; one character less fits exactly.
  const std::string tail_too_long(32767 - 3, 't');
  EXPECT_FALSE(encode_request(Code::CalText, std::vector<In>{name_too_long.c_str()}));
  EXPECT_TRUE(encode_request(Code::CalText, std::vector<In>{name_too_long.substr(1).c_str()}));
  // A length also decides how much comes back, so one outside the positive range of a signed
  // 16-bit number is refused, while an address of 65540 is accepted.
  EXPECT_FALSE(encode_request(Code::ReadString, std::vector<In>{0, -1}));
  EXPECT_FALSE(encode_request(Code::ReadString, std::vector<In>{0, 65536 + 4}));  // never cut to 4
  EXPECT_TRUE(encode_request(Code::ReadString, std::vector<In>{65536 + 4, 32767}));  // addresses are
  EXPECT_FALSE(encode_request(Code::WriteString, std::vector<In>{0, tail_too_long.c_str()}));
  EXPECT_TRUE(encode_request(Code::WriteString, std::vector<In>{0, tail_too_long.substr(1).c_str()}));
  EXPECT_FALSE(encode_request(Code::SendString, std::vector<In>{static_cast<const char*>(nullptr)}));
  EXPECT_FALSE(encode_request(Code::BRead, std::vector<In>{}));           // too few arguments
  EXPECT_FALSE(encode_request(Code::BRead, std::vector<In>{"text"}));     // a text for a number
}

TEST(Protocol, HexTextsKeepTheirLastCharacters) {
  // A hex field takes 19 characters and a zero. The first text has 22, so its leading "012" is
  // dropped; the second field still starts at offset 21.
  const auto request = encode(Code::SetAuth, {"0123456789abcdefABCDEF", "12"});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[1])), "3456789abcdefABCDEF");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[21])), "12");
}

TEST(Protocol, RepliesFillTheOutputsAndCapTheirTexts) {
  // FindPort: a path that fills its field without a terminator is cut and terminated.
  const auto find_request = encode(Code::FindPort, {0});
  // Two result bytes and a path field of 260, which the letters fill to the last byte. The
  // terminator then costs one letter, leaving 259.
  std::vector<std::uint8_t> reply(262, 'p');
  reply[0] = 0xA4;  // -92
  reply[1] = 0xFF;
  char path[260];
  EXPECT_EQ(decode_reply(layout_of(Code::FindPort), find_request, reply, std::vector<Out>{Out::text(path, 260)}), -92);
  EXPECT_EQ(std::string(path), std::string(259, 'p'));

  // ReadString: L bytes into a buffer of L + 1, terminated after them.
  const auto read_request = encode(Code::ReadString, {0, 4});
  const std::vector<std::uint8_t> read_reply{0, 0, 'w', 'x', 'y', 'z'};
  // Filled with ones, so that a terminator the decoder failed to write would show.
  char text[5] = {1, 1, 1, 1, 1};
  EXPECT_EQ(decode_reply(layout_of(Code::ReadString), read_request, read_reply, std::vector<Out>{Out::text(text, 5)}),
            0);
  EXPECT_STREQ(text, "wxyz");

  // Identity: the id as int32, the version as a signed int16 widened.
  const std::vector<std::uint8_t> id_reply{0, 0, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF};
  std::int32_t id = 0, version = 0;
  decode_reply(layout_of(Code::IdVersion), encode(Code::IdVersion, {}), id_reply,
               std::vector<Out>{Out::number(&id), Out::number(&version)});
  EXPECT_EQ(id, 0x12345678);
  EXPECT_EQ(version, -2);
}

// One broken request and its expected outcome. For Unsizable the reply size isn't compared, as
// there is none to give.
struct MalformedCase {
  const char* what;
  std::vector<std::uint8_t> request;
  Verdict verdict;
  std::size_t reply_size;
};

// GoogleTest finds this overload by its argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.what; }

// Gives the head bytes followed by fill copies of value, so long fields needn't be written out.
std::vector<std::uint8_t> bytes_of(std::initializer_list<int> head, std::size_t fill = 0, int value = 0) {
  std::vector<std::uint8_t> out;
  for (int b : head) out.push_back(std::uint8_t(b));
  out.insert(out.end(), fill, std::uint8_t(value));
  return out;
}

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, AnswersTheCodesReplySizeOrCloses) {
  DecodedRequest decoded;
  EXPECT_EQ(decode_request(GetParam().request, decoded), GetParam().verdict);
  // Any other verdict leaves the reply size known, so even a bad request can be answered in the
  // length its sender waits for.
  if (GetParam().verdict != Verdict::Unsizable) {
    EXPECT_EQ(decoded.reply_size, GetParam().reply_size);
  }
}

// A negative length is Unsizable only where the reply depends on it, as for ReadString and
// E_Dec_7, whose last two FF bytes are a length of -1; CalculateEx_2 replies with 6 bytes whatever
// its length. A surplus byte leaves the size known: ReadString for 10 bytes still gives 12. The
// NT_BWriteEx case has 52 bytes where a length of 8 needs 53.
INSTANTIATE_TEST_SUITE_P(
    Requests, Malformed,
    ::testing::Values(
        MalformedCase{"empty", {}, Verdict::Unsizable, 0},
        MalformedCase{"unknown code", bytes_of({5}), Verdict::UnknownCode, 2},
        MalformedCase{"BRead short", bytes_of({12, 1}), Verdict::Malformed, 3},
        MalformedCase{"BRead long", bytes_of({12, 1, 0, 9}), Verdict::Malformed, 3},
        MalformedCase{"ReadString without length", bytes_of({13, 0, 0}), Verdict::Unsizable, 0},
        MalformedCase{"ReadString negative length", bytes_of({13, 0, 0, 0xFF, 0xFF}), Verdict::Unsizable, 0},
        MalformedCase{"ReadString long", bytes_of({13, 0, 0, 10, 0, 7}), Verdict::Malformed, 12},
        MalformedCase{"name without terminator", bytes_of({20}, 260, 'a'), Verdict::Malformed, 262},
        MalformedCase{"hello name fills its field", bytes_of({0}, 36, 'n'), Verdict::Malformed, 4},
        MalformedCase{"text without terminator", bytes_of({14, 0, 0, 'a', 'b'}), Verdict::Malformed, 2},
        MalformedCase{"text with an early zero", bytes_of({14, 0, 0, 'a', 0, 'b', 0}), Verdict::Malformed, 2},
        MalformedCase{"SendString empty", bytes_of({41}), Verdict::Malformed, 2},
        MalformedCase{"CalculateEx_2 negative length", bytes_of({18, 0xFF, 0xFF}, 6), Verdict::Malformed, 6},
        MalformedCase{"CalculateEx_2 short of its blocks", bytes_of({18, 32, 0}, 16 + 6), Verdict::Malformed, 6},
        MalformedCase{"E_Dec_7 negative length", bytes_of({25, '1', 0}, 18 + 20 + 2, 0xFF),
                      Verdict::Unsizable, 0},
        MalformedCase{"NT_BWriteEx short", bytes_of({37, 0, 0, 8, 0}, 40 + 7), Verdict::Malformed, 2}),
    [](const auto& info) {
      std::string name;
      // GoogleTest takes only letters, digits and underscores in these names, so "BRead short"
      // becomes "BRead_short". The cast is needed because isalnum is undefined for negative char
      // values.
      for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(Protocol, ErrorRepliesAndBuiltRepliesHoldNothingUnset) {
  // BC FB is 0xFBBC, or -1092 as a signed 16-bit number. A size of 2 has room for the result
  // alone; in the larger reply below, the bytes after the result are zero.
  EXPECT_EQ(error_reply(2, kRequestNotHandled), (std::vector<std::uint8_t>{0xBC, 0xFB}));
  EXPECT_EQ(error_reply(6, -1), (std::vector<std::uint8_t>{0xFF, 0xFF, 0, 0, 0, 0}));

  const auto request = encode(Code::IdVersion, {});
  DecodedRequest decoded;
  ASSERT_EQ(decode_request(request, decoded), Verdict::Ok);
  ReplyBuilder reply(decoded);
  // Only output 1, the version, is set. The result and the id stay zero, and -3 ends the eight
  // bytes as FD FF.
  reply.set_number(1, -3);
  EXPECT_EQ(reply.take(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xFD, 0xFF}));
}

}  // namespace
