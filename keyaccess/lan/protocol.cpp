/*
 * Translates calls into request and reply bytes and back, driven by one table that lists the
 * fields of each code in both directions. The client side encodes a request, works out the reply's
 * size from it and decodes the reply; the server side decodes the request and fills a
 * ReplyBuilder. A request starts with its code byte and a reply with its result, and numbers are
 * little-endian. No field carries its own type, so both ends must hold the same table.
 */
#include "lan/protocol.h"

#include <algorithm>
#include <cstring>

namespace qorv_ex::lan {

namespace {

constexpr std::uint16_t kHexWidth = 20;
constexpr std::uint16_t kNameWidth = kNameFieldWidth;

constexpr FieldLayout i16{FieldKind::Int16, 2};
constexpr FieldLayout i32{FieldKind::Int32, 4};
constexpr FieldLayout u8{FieldKind::Byte, 1};
constexpr FieldLayout hex{FieldKind::Hex, kHexWidth};
constexpr FieldLayout name{FieldKind::Text, kNameWidth};
constexpr FieldLayout len{FieldKind::Length, 2};
// Width 0 marks a size known only at run time: LengthBytes takes it from the Length field,
// TailText runs to the end of the request.
constexpr FieldLayout len_bytes{FieldKind::LengthBytes, 0};
constexpr FieldLayout tail_text{FieldKind::TailText, 0};
constexpr FieldLayout text(std::uint16_t width) { return {FieldKind::Text, width}; }
constexpr FieldLayout bytes(std::uint16_t width) { return {FieldKind::Bytes, width}; }

// The order and widths in these rows are the wire format. A Length must stand before the
// LengthBytes it sizes, and a row with LengthBytes in its reply needs a Length in its request.
std::vector<CodeLayout> build_table() {
  const std::vector<FieldLayout> regs{u8, u8, u8, u8};
  // Puts the four regs bytes between the leading fields and those in after: Cal2 becomes name,
  // i16, i16, four bytes, i16.
  auto with_regs = [&](std::vector<FieldLayout> fields, std::vector<FieldLayout> after = {}) {
    fields.insert(fields.end(), regs.begin(), regs.end());
    fields.insert(fields.end(), after.begin(), after.end());
    return fields;
  };
  const std::vector<FieldLayout> read_with_password{i16, len, hex, hex};
  return {
      {Code::Hello, {text(16), text(20)}, {i16}},
      {Code::ClientCount, {}, {i16}},
      {Code::MachineCount, {}, {i16}},
      {Code::IdVersion, {}, {i32, i16}},
      {Code::Cal2, with_regs({name, i16, i16}, {i16}), regs},
      {Code::CalculateEx3, with_regs({name, i16, i16}, {i16}), regs},
      {Code::EEx3, {hex, hex, name, name}, {}},
      {Code::BWrite, {i16, i16}, {}},
      {Code::BRead, {i16}, {u8}},
      {Code::ReadString, {i16, len}, {len_bytes}},
      {Code::WriteString, {i16, tail_text}, {}},
      {Code::Cal, with_regs({name, i16}), regs},
      {Code::Calculate, with_regs({bytes(16)}), regs},
      {Code::CalculateEx2, with_regs({len, len_bytes}, {i16}), regs},
      {Code::CalculateEx, with_regs({name}), regs},
      {Code::CalText, {name}, {text(kNameWidth)}},
      {Code::CalText2, {name, name}, {text(kNameWidth)}},
      {Code::EDec, {bytes(16), bytes(16)}, {bytes(16)}},
      {Code::EDec2, {hex, hex, bytes(16)}, {bytes(16)}},
      {Code::EDec3, {hex, hex, name}, {}},
      {Code::EDec7, {hex, hex, len, len_bytes}, {len_bytes}},
      {Code::EEx1, {hex, hex, name}, {}},
      {Code::EEx2, {i16, name}, {}},
      {Code::EEx4, {i16, name, name}, {}},
      {Code::EIni, {}, {}},
      {Code::Version2, {}, {i16}},
      {Code::IsShare, regs, regs},
      {Code::NtReadString, read_with_password, {len_bytes}},
      {Code::NtWriteString, {i16, hex, hex, tail_text}, {}},
      {Code::NtBReadEx, read_with_password, {len_bytes}},
      {Code::NtBWriteEx, {i16, len, hex, hex, len_bytes}, {}},
      {Code::SetAuth, {hex, hex}, {}},
      {Code::SetKeyPassword, {hex, hex, hex, hex, i16}, {}},
      {Code::SendString, {tail_text}, {}},
      {Code::DateTime, {}, {text(48)}},
      {Code::FindPort, {i16}, {text(kNameWidth)}},
  };
}

const std::vector<CodeLayout>& table() {
  // Built on first use and not changed afterwards, so the layout pointers handed out stay valid.
  static const std::vector<CodeLayout> layouts = build_table();
  return layouts;
}

// Keeps the low 16 bits, so only values from -32768 to 32767 come back unchanged through get16.
void put16(std::uint8_t* p, std::int32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}
// The signed cast restores negative codes: -1088 travels as C0 FB and is read as -1088 again.
std::int32_t get16(const std::uint8_t* p) { return std::int16_t(std::uint16_t(p[0] | (p[1] << 8))); }
std::int32_t get32(const std::uint8_t* p) {
  return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24);
}

// Width of a field once the length L is known (TailText: unknown, 0).
std::size_t width_of(const FieldLayout& f, std::int32_t length) {
  // length must not be negative, as the cast would turn -1 into a huge size.
  return f.kind == FieldKind::LengthBytes ? std::size_t(length) : f.width;
}

// Width of the fixed fields after field i (a run of bytes is followed only by fixed ones).
std::size_t fixed_width_after(const std::vector<FieldLayout>& fields, std::size_t i) {
  // In the request of CalculateEx2, the four regs bytes and the i16 behind the data give 6.
  std::size_t width = 0;
  for (std::size_t k = i + 1; k < fields.size(); ++k) width += fields[k].width;
  return width;
}

bool has_length_bytes(const std::vector<FieldLayout>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const FieldLayout& f) { return f.kind == FieldKind::LengthBytes; });
}

// Offset of the request's Length field (after the code byte), if it has one.
std::optional<std::size_t> length_offset(const CodeLayout& layout) {
  // Begins behind the code byte: the Length of ReadString lies at 1 + 2 = 3, that of EDec7 at 1 +
  // 20 + 20 = 41.
  std::size_t offset = 1;
  for (const FieldLayout& f : layout.request) {
    if (f.kind == FieldKind::Length) return offset;
    // Behind a field of variable width no fixed offset exists.
    if (f.kind == FieldKind::LengthBytes || f.kind == FieldKind::TailText) return std::nullopt;
    offset += f.width;
  }
  return std::nullopt;
}

std::optional<std::int32_t> request_length_field(const CodeLayout& layout, std::span<const std::uint8_t> request) {
  auto offset = length_offset(layout);
  // Both bytes of the Length must be present before get16 reads them.
  if (!offset || request.size() < *offset + 2) return std::nullopt;
  return get16(request.data() + *offset);
}

std::size_t reply_size_for(const CodeLayout& layout, std::int32_t length) {
  std::size_t size = kResultSize;
  // Fixed fields ignore length; a ReadString of length 10 adds 10 bytes to the result.
  for (const FieldLayout& f : layout.reply) size += width_of(f, length);
  return size;
}

}  // namespace

const CodeLayout* find_layout(std::uint8_t code) {
  for (const CodeLayout& layout : table())
    if (std::uint8_t(layout.code) == code) return &layout;
  return nullptr;
}

// The pointer is used unchecked, so code must have a row in the table. A byte from the wire goes
// through find_layout, which can answer null.
const CodeLayout& layout_of(Code code) { return *find_layout(std::uint8_t(code)); }

std::vector<Code> all_codes() {
  std::vector<Code> codes;
  for (const CodeLayout& layout : table()) codes.push_back(layout.code);
  return codes;
}

std::size_t most_request_bytes(Code code) {
  std::size_t fixed = 1;  // the code
  // Fields of variable size add 0 here. For WriteString 1 + 2 bytes are fixed, and the remainder
  // includes the zero that ends its text.
  for (const FieldLayout& f : layout_of(code).request) fixed += f.width;
  return kMaxRequestLength - fixed;
}

// ---- Client side -------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> encode_request(Code code, std::span<const In> in, std::size_t* refused) {
  const CodeLayout& layout = layout_of(code);
  auto refuse = [&](std::size_t field) -> std::optional<std::vector<std::uint8_t>> {
    if (refused) *refused = field;
    return std::nullopt;
  };
  // With a wrong count no single field is to blame, so the number of inputs is given as the
  // position.
  if (in.size() != layout.request.size()) return refuse(in.size());
  std::vector<std::uint8_t> out{std::uint8_t(code)};
  std::int32_t length = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const FieldLayout& f = layout.request[i];
    const In& v = in[i];
    const std::size_t at = out.size();
    switch (f.kind) {
      case FieldKind::Int16:
      case FieldKind::Length:
        if (v.kind() != In::Kind::Number) return refuse(i);
        // A length is never cut to 16 bits: that would send part of the data as if whole.
        if (f.kind == FieldKind::Length && (v.number() < 0 || std::size_t(v.number()) > kMaxRequestLength))
          return refuse(i);
        out.resize(at + 2);
        // An Int16 is cut to its low 16 bits without refusal, unlike a Length.
        put16(&out[at], v.number());
        if (f.kind == FieldKind::Length) length = v.number();
        break;
      case FieldKind::Int32:
        if (v.kind() != In::Kind::Number) return refuse(i);
        out.resize(at + 4);
        put32(&out[at], v.number());
        break;
      case FieldKind::Byte:
        if (v.kind() != In::Kind::Number) return refuse(i);
        out.push_back(std::uint8_t(v.number()));
        break;
      case FieldKind::Text:
      case FieldKind::Hex: {
        if (v.kind() != In::Kind::Text || !v.text()) return refuse(i);
        std::string_view s(v.text());
        // One byte is reserved for the ending zero, so a hex field of 20 holds 19 characters: of
        // 24 given, the first 5 are dropped. A Text that is too long is refused.
        if (s.size() >= f.width) {
          if (f.kind != FieldKind::Hex) return refuse(i);
          s = s.substr(s.size() - (f.width - 1));  // a hex text counts from its end
        }
        // Zero-fills the whole field before the copy, which supplies both the terminator and the
        // padding.
        out.resize(at + f.width, 0);
        std::memcpy(&out[at], s.data(), s.size());
        break;
      }
      case FieldKind::Bytes:
      case FieldKind::LengthBytes: {
        if (v.kind() != In::Kind::Bytes) return refuse(i);
        const std::size_t n = width_of(f, length);
        // A null pointer is accepted when there is nothing to copy. Otherwise the caller's buffer
        // must hold n bytes, as only the pointer is tested here.
        if (n && !v.bytes()) return refuse(i);
        // Counts the fixed fields still to come, so that they cannot push the request over the
        // limit later.
        if (at + n + fixed_width_after(layout.request, i) > kMaxRequestLength) return refuse(i);
        out.insert(out.end(), v.bytes(), v.bytes() + n);
        break;
      }
      case FieldKind::TailText: {
        if (v.kind() != In::Kind::Text || !v.text()) return refuse(i);
        const std::size_t n = std::strlen(v.text());
        if (at + n + 1 > kMaxRequestLength) return refuse(i);
        // The zero is sent too, because decode_request demands it as the last byte.
        out.insert(out.end(), v.text(), v.text() + n + 1);
        break;
      }
    }
  }
  return out;
}

std::optional<std::size_t> reply_size(const CodeLayout& layout, std::span<const std::uint8_t> request) {
  std::int32_t length = 0;
  // Only a reply with LengthBytes depends on the request; a missing or negative Length then leaves
  // its size unknown.
  if (has_length_bytes(layout.reply)) {
    auto field = request_length_field(layout, request);
    if (!field || *field < 0) return std::nullopt;
    length = *field;
  }
  return reply_size_for(layout, length);
}

int decode_reply(const CodeLayout& layout, std::span<const std::uint8_t> request,
                 std::span<const std::uint8_t> reply, std::span<const Out> out) {
  const std::int32_t length = request_length_field(layout, request).value_or(0);
  // The exact match keeps the field reads below within the reply. On a mismatch no output is
  // written.
  if (reply.size() < kResultSize || reply.size() != reply_size_for(layout, length)) return 0;
  std::size_t at = kResultSize;
  for (std::size_t i = 0; i < layout.reply.size(); ++i) {
    const FieldLayout& f = layout.reply[i];
    const std::size_t width = width_of(f, length);
    const std::uint8_t* p = reply.data() + at;
    // Moves on before the skip below, so that an output the caller leaves out does not shift the
    // fields after it.
    at += width;
    if (i >= out.size() || !out[i].target()) continue;
    const Out& o = out[i];
    // The kind of the output picks the conversion, while the layout tells a Number how many bytes
    // to read.
    switch (o.kind()) {
      case Out::Kind::Number:
        *static_cast<std::int32_t*>(o.target()) =
            f.kind == FieldKind::Int32 ? get32(p) : width >= 2 ? get16(p) : std::int32_t(p[0]);
        break;
      case Out::Kind::Byte:
        *static_cast<std::uint8_t*>(o.target()) = p[0];
        break;
      case Out::Kind::Text: {
        if (o.capacity() == 0) break;
        char* dest = static_cast<char*>(o.target());
        // Leaves room for the zero: a buffer of 24 takes at most 23 characters, and the copy stops
        // earlier at a zero in the field.
        const std::size_t limit = std::min(width, o.capacity() - 1);
        const std::size_t n = std::find(p, p + limit, 0) - p;
        std::memcpy(dest, p, n);
        dest[n] = 0;
        break;
      }
      case Out::Kind::Bytes:
        // The target must have room for the whole field.
        std::memcpy(o.target(), p, width);
        break;
    }
  }
  return get16(reply.data());
}

// ---- Server side -------------------------------------------------------------------

Verdict decode_request(std::span<const std::uint8_t> request, DecodedRequest& decoded) {
  // Cleared so that an early return leaves nothing of a previous request. The texts and bytes
  // stored below point into request, which must outlive decoded.
  decoded = DecodedRequest{};
  if (request.empty()) return Verdict::Unsizable;
  const CodeLayout* layout = find_layout(request[0]);
  if (!layout) return Verdict::UnknownCode;
  decoded.layout = layout;

  // The reply's size first: a malformed request still gets a reply of that size.
  std::int32_t length = 0;
  if (has_length_bytes(layout->reply)) {
    auto field = request_length_field(*layout, request);
    // Without a usable Length no reply size can be given. A Malformed verdict comes later, when
    // reply_size is already set.
    if (!field || *field < 0) return Verdict::Unsizable;
    length = *field;
    decoded.reply_length = length;
  }
  decoded.reply_size = reply_size_for(*layout, length);

  std::size_t at = 1;
  for (const FieldLayout& f : layout->request) {
    FieldValue v;
    // Cannot wrap: each case checks left against the bytes it takes, so at stays within the
    // request.
    const std::size_t left = request.size() - at;
    const std::uint8_t* p = request.data() + at;
    std::size_t width = f.width;
    switch (f.kind) {
      case FieldKind::Int16:
      case FieldKind::Length:
        if (left < 2) return Verdict::Malformed;
        v.number = get16(p);
        if (f.kind == FieldKind::Length) {
          // A negative length would become a huge width for the LengthBytes that follows.
          if (v.number < 0) return Verdict::Malformed;
          length = v.number;
        }
        break;
      case FieldKind::Int32:
        if (left < 4) return Verdict::Malformed;
        v.number = get32(p);
        break;
      case FieldKind::Byte:
        if (left < 1) return Verdict::Malformed;
        v.number = p[0];
        break;
      case FieldKind::Text:
      case FieldKind::Hex: {
        if (left < width) return Verdict::Malformed;
        const std::size_t n = std::find(p, p + width, 0) - p;
        if (n == width) return Verdict::Malformed;  // no terminator within the field
        v.text = std::string_view(reinterpret_cast<const char*>(p), n);
        break;
      }
      case FieldKind::Bytes:
      case FieldKind::LengthBytes:
        // For LengthBytes this uses the Length read earlier in the same loop.
        width = width_of(f, length);
        if (left < width) return Verdict::Malformed;
        v.bytes = std::span<const std::uint8_t>(p, width);
        break;
      case FieldKind::TailText: {
        if (left < 1) return Verdict::Malformed;
        const std::size_t n = std::find(p, p + left, 0) - p;
        // With 3 bytes left, "ab" and its zero give n = 2 and pass; an earlier zero, or none, is
        // refused.
        if (n != left - 1) return Verdict::Malformed;  // its zero must be the request's last byte
        v.text = std::string_view(reinterpret_cast<const char*>(p), n);
        width = left;
        break;
      }
    }
    // One value is stored per field, so positions in fields match those in the layout's request.
    decoded.fields.push_back(v);
    at += width;
  }
  // Surplus bytes behind the last field are refused as well.
  if (at != request.size()) return Verdict::Malformed;
  return Verdict::Ok;
}

// The reply starts as zeros, so a field that is not set goes out as zero. Build it from a request
// whose reply_size was set, after Ok or Malformed, since set_result writes into the bytes without
// a size check.
ReplyBuilder::ReplyBuilder(const DecodedRequest& request)
    : layout_(request.layout), length_(request.reply_length), bytes_(request.reply_size, 0) {}

void ReplyBuilder::set_result(int result) { put16(bytes_.data(), result); }

namespace {
std::size_t reply_offset(const CodeLayout& layout, std::size_t field, std::int32_t length) {
  // Field 1 of the IdVersion reply follows an i32 and so starts at kResultSize + 4.
  std::size_t at = kResultSize;
  for (std::size_t i = 0; i < field; ++i) at += width_of(layout.reply[i], length);
  return at;
}
}  // namespace

void ReplyBuilder::set_number(std::size_t field, std::int32_t value) {
  // A position outside the layout is ignored, as is a field that holds no number.
  if (!layout_ || field >= layout_->reply.size()) return;
  const FieldLayout& f = layout_->reply[field];
  std::uint8_t* p = bytes_.data() + reply_offset(*layout_, field, length_);
  if (f.kind == FieldKind::Int32) put32(p, value);
  else if (f.kind == FieldKind::Byte) p[0] = std::uint8_t(value);
  else if (f.kind == FieldKind::Int16) put16(p, value);
}

void ReplyBuilder::set_bytes(std::size_t field, const void* data, std::size_t size) {
  if (!layout_ || field >= layout_->reply.size() || !data) return;
  const std::size_t width = width_of(layout_->reply[field], length_);
  // Longer data is cut to the field and shorter data leaves zeros behind it. A text must be
  // shorter than its field to keep a terminator.
  std::memcpy(bytes_.data() + reply_offset(*layout_, field, length_), data, std::min(size, width));
}

std::vector<std::uint8_t> error_reply(std::size_t size, int result) {
  // Raised to kResultSize at least, so the result fits even when the reply's size is unknown and
  // given as 0.
  std::vector<std::uint8_t> reply(std::max(size, kResultSize), 0);
  put16(reply.data(), result);
  return reply;
}

}  // namespace qorv_ex::lan
