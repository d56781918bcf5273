// The LAN protocol's requests and replies. One table gives, for every request code, the
// fields of its request and of its reply; the client encodes requests and decodes replies
// from it, the server decodes requests and builds replies from it.
//
// A request is the code byte followed by its fields; a reply is the result (int16)
// followed by its fields. Numbers are little-endian; fields follow one another without
// gaps. A Length field (int16 L) sizes the LengthBytes field of the request or the reply.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qorv_ex::lan {

inline constexpr std::size_t kMaxRequestLength = 32767;
inline constexpr std::size_t kResultSize = 2;
// A name field: a file name, folder name, name list or text of at most 259 characters.
inline constexpr std::size_t kNameFieldWidth = 260;

enum class Code : std::uint8_t {
  Hello = 0,
  ClientCount = 1,
  MachineCount = 2,
  IdVersion = 3,
  Cal2 = 8,
  CalculateEx3 = 9,
  EEx3 = 10,
  BWrite = 11,
  BRead = 12,
  ReadString = 13,
  WriteString = 14,
  Cal = 16,
  Calculate = 17,
  CalculateEx2 = 18,
  CalculateEx = 19,
  CalText = 20,
  CalText2 = 21,
  EDec = 22,
  EDec2 = 23,
  EDec3 = 24,
  EDec7 = 25,
  EEx1 = 26,
  EEx2 = 27,
  EEx4 = 28,
  EIni = 29,
  Version2 = 32,
  IsShare = 33,
  NtReadString = 34,
  NtWriteString = 35,
  NtBReadEx = 36,
  NtBWriteEx = 37,
  SetAuth = 38,
  SetKeyPassword = 40,
  SendString = 41,
  DateTime = 42,
  FindPort = 43,
};

enum class FieldKind : std::uint8_t {
  Int16,        // signed 16-bit number
  Int32,        // signed 32-bit number
  Byte,         // unsigned byte: a register or a memory byte
  Text,         // zero-terminated text in a field of `width` bytes
  Hex,          // a Text field of 20 bytes holding hexadecimal digits
  Bytes,        // `width` raw bytes
  Length,       // int16 L, the size of the LengthBytes field
  LengthBytes,  // L raw bytes
  TailText,     // zero-terminated text that ends the request; its zero is the last byte
};

// The layout of one field of a request or reply: what it holds and how wide it is.
struct FieldLayout {
  FieldKind kind;
  std::uint16_t width = 0;  // fixed width; 0 for LengthBytes and TailText
};

struct CodeLayout {
  Code code;
  std::vector<FieldLayout> request;  // after the code byte
  std::vector<FieldLayout> reply;    // after the result
};

// The layout of a request code; nullptr for a code the protocol does not have.
const CodeLayout* find_layout(std::uint8_t code);
const CodeLayout& layout_of(Code code);
// Every code of the table, in ascending order.
std::vector<Code> all_codes();
// The most bytes that the raw bytes of a request of this code (its field sized by L) can
// hold within kMaxRequestLength.
std::size_t most_request_bytes(Code code);

// ---- Client side -------------------------------------------------------------------

// What an export answers when a text of its is too long for the request's field: the code
// it gives for a name that it cannot open (the name cannot reach the server).
struct IfTooLong {
  int answer;
};

// One argument of a request, in field order.
class In {
 public:
  In(std::int32_t number) : kind_(Kind::Number), number_(number) {}
  In(const char* text) : kind_(Kind::Text), text_(text) {}
  In(const char* text, IfTooLong too_long) : kind_(Kind::Text), text_(text), too_long_(too_long.answer) {}
  In(const std::uint8_t* bytes) : kind_(Kind::Bytes), bytes_(bytes) {}

  enum class Kind { Number, Text, Bytes };
  Kind kind() const { return kind_; }
  std::int32_t number() const { return number_; }
  const char* text() const { return text_; }
  const std::uint8_t* bytes() const { return bytes_; }
  // The export's answer when this argument cannot be sent; 0 when it has none.
  int too_long() const { return too_long_; }

 private:
  Kind kind_;
  std::int32_t number_ = 0;
  const char* text_ = nullptr;
  const std::uint8_t* bytes_ = nullptr;
  int too_long_ = 0;
};

// Where one reply field goes, in field order.
class Out {
 public:
  enum class Kind { Number, Byte, Text, Bytes };
  // Int16 (sign-extended) or Int32.
  static Out number(std::int32_t* p) { return Out(Kind::Number, p, 0); }
  static Out byte(std::uint8_t* p) { return Out(Kind::Byte, p, 0); }
  // A text buffer of `capacity` bytes: the field is copied up to its first zero and cut
  // to capacity - 1 characters; the buffer is always terminated.
  static Out text(char* p, std::size_t capacity) { return Out(Kind::Text, p, capacity); }
  // Exactly the field's width.
  static Out bytes(std::uint8_t* p) { return Out(Kind::Bytes, p, 0); }

  Kind kind() const { return kind_; }
  void* target() const { return target_; }
  std::size_t capacity() const { return capacity_; }

 private:
  Out(Kind kind, void* target, std::size_t capacity) : kind_(kind), target_(target), capacity_(capacity) {}
  Kind kind_;
  void* target_;
  std::size_t capacity_;
};

// The request bytes, or nullopt when the arguments cannot be sent as they are: a text
// that does not fit its field, a length outside 0 to 32767, a request beyond
// kMaxRequestLength, a null pointer for bytes that are sent, or arguments that do not
// match the layout. Other numbers travel as their low 16 bits (or 8 for a byte); hex texts
// keep their last 19 characters, which are the ones that count. When refused and
// `refused` is given, it receives the index of the argument that could not be sent
// (in.size() when the arguments do not match the layout).
std::optional<std::vector<std::uint8_t>> encode_request(Code code, std::span<const In> in,
                                                        std::size_t* refused = nullptr);

// Size of the reply to a request (result included); nullopt when the request does not
// allow it to be computed (too short to hold its length field, or a negative length).
std::optional<std::size_t> reply_size(const CodeLayout& layout, std::span<const std::uint8_t> request);

// Writes the reply's fields to `out` and returns its result. The reply has the size that
// reply_size gave for the request.
int decode_reply(const CodeLayout& layout, std::span<const std::uint8_t> request,
                 std::span<const std::uint8_t> reply, std::span<const Out> out);

// ---- Server side -------------------------------------------------------------------

struct FieldValue {
  std::int32_t number = 0;               // Int16, Int32, Byte, Length
  std::string_view text;                 // Text, Hex, TailText: up to the terminating zero
  std::span<const std::uint8_t> bytes;   // Bytes, LengthBytes
};

enum class Verdict {
  Ok,
  UnknownCode,  // answer kRequestNotHandled in a reply of 2 bytes
  Malformed,    // answer an error in a reply of the code's size
  Unsizable,    // the reply's size cannot be computed: close the connection
};

struct DecodedRequest {
  const CodeLayout* layout = nullptr;
  std::vector<FieldValue> fields;
  std::size_t reply_size = kResultSize;
  std::int32_t reply_length = 0;  // L of a reply that has a LengthBytes field
};

// Checks every length and field of a request as it arrived from a peer.
Verdict decode_request(std::span<const std::uint8_t> request, DecodedRequest& decoded);

// A reply of the decoded request's size, all zero until its fields are set.
class ReplyBuilder {
 public:
  explicit ReplyBuilder(const DecodedRequest& request);
  void set_result(int result);
  void set_number(std::size_t field, std::int32_t value);  // Int16, Int32, Byte
  // Copies min(size, field width) bytes; the rest of the field stays zero.
  void set_bytes(std::size_t field, const void* data, std::size_t size);
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  const CodeLayout* layout_;
  std::int32_t length_;
  std::vector<std::uint8_t> bytes_;
};

// A reply of `size` zero bytes carrying only a result.
std::vector<std::uint8_t> error_reply(std::size_t size, int result);

}  // namespace qorv_ex::lan
