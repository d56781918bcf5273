// Requests that the server answers by running the library's key exports in this process,
// on the served key (or, for exports without a key path, on the first key found).
#include <vector>

#include "keycore/key_transport.h"
#include "keycore/protected_area.h"
#include "lan/server_handler_support.h"
#include "lan/server_settings.h"

namespace qorv_ex::lan {

namespace {

using namespace handlers;

// ---- Discovery and identity --------------------------------------------------------

void id_version(const DecodedRequest&, ReplyBuilder& reply, const ServeContext& context) {
  // Both start at 0, so the reply holds defined numbers even when the export fails before writing
  // them.
  std::int32_t id = 0, version = 0;
  reply.set_result(context.exports->GetIDVersionEx(&id, &version, key_path(context)));
  reply.set_number(0, id);
  reply.set_number(1, version);
}

void version_2(const DecodedRequest&, ReplyBuilder& reply, const ServeContext& context) {
  std::int32_t type = 0;
  // Folds each failure of the export into kServerRefused, unlike id_version, which passes the
  // export's own code on. The type is answered either way.
  reply.set_result(context.exports->GetVersion_2(&type, key_path(context)) != 0 ? kServerRefused : 0);
  reply.set_number(0, type);
}

void find_port(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  // The whole array goes back, with the bytes after the terminator, so it is zeroed first to keep
  // stale stack content out of the reply.
  char path[keyaccess::kKeyPathSize] = {};
  // The peer's index goes to FindPort as it is, so this can find a key other than the served one.
  reply.set_result(context.exports->FindPort(number_of(request, 0), path));
  path[sizeof path - 1] = 0;
  reply.set_bytes(0, path, sizeof path);
}

// ---- Decode key and runs -----------------------------------------------------------

void e_ini(const DecodedRequest&, ReplyBuilder& reply, const ServeContext& context) {
  reply.set_result(context.exports->e_Ini(key_path(context)));
}

void set_auth(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  context.exports->SetAuth(text_of(request, 0).c_str(), text_of(request, 1).c_str());
  // Answers 0 whatever the call did; a peer learns nothing here about whether its two texts fit.
  reply.set_result(0);
}

// Cal_2 and CalculateEx_3 share their request.
template <int (ServedExports::*Export)(const char*, std::int32_t, std::int32_t, std::uint8_t*, std::uint8_t*,
                                       std::uint8_t*, std::uint8_t*, const char*, std::int32_t)>
void file_set_run(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  // Request fields: 0 the file, 1 and 2 numbers, 3 to 6 the registers, 7 the block limit. The name
  // is confined first, so a refused request never reaches the export.
  const auto file = peer_name(request, 0, context);
  if (!file) return refuse(reply);
  // The peer's limit is held to the server's cap, which start_server took from the settings, so
  // one request cannot ask for a run of unbounded length.
  const int limit = capped_block_limit(number_of(request, 7), context.max_blocks);
  // The lambda runs before run_on_registers returns, so capturing locals by reference is sound. It
  // gets pointers to four byte registers, which the export changes in place and which are then
  // answered with its result.
  run_on_registers(request, 3, reply, [&](auto a, auto b, auto c, auto d) {
    return (context.exports->*Export)(file->c_str(), number_of(request, 1), number_of(request, 2), a, b, c, d,
                                      key_path(context), limit);
  });
}

void cal(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 0, context);
  if (!file) return refuse(reply);
  // The registers start at field 2 here, so they fill fields 2 to 5. Cal takes neither a key path
  // nor a block limit.
  run_on_registers(request, 2, reply, [&](auto a, auto b, auto c, auto d) {
    return context.exports->Cal(file->c_str(), number_of(request, 1), a, b, c, d);
  });
}

void calculate(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  run_on_registers(request, 1, reply, [&](auto a, auto b, auto c, auto d) {
    // The block is read straight from the request's own bytes, without a copy; the pointer is
    // valid as long as the request is.
    return context.exports->Calculate(bytes_of(request, 0), a, b, c, d);
  });
}

void calculate_ex_2(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const std::int32_t length = number_of(request, 0);
  // Copied through copy_of rather than passed by bytes_of, so an empty field still gives the
  // export a non-null pointer. Fields 2 to 5 are the registers and 6 the block limit.
  const std::vector<std::uint8_t> blocks = copy_of(request, 1);
  const int limit = capped_block_limit(number_of(request, 6), context.max_blocks);
  run_on_registers(request, 2, reply, [&](auto a, auto b, auto c, auto d) {
    return context.exports->CalculateEx_2(blocks.data(), a, b, c, d, key_path(context), length, limit);
  });
}

void calculate_ex(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 0, context);
  if (!file) return refuse(reply);
  // One file name, then the registers in fields 1 to 4. The served key is named, but this export
  // has no limit parameter, so max_blocks plays no part.
  run_on_registers(request, 1, reply, [&](auto a, auto b, auto c, auto d) {
    return context.exports->CalculateEx(file->c_str(), a, b, c, d, key_path(context));
  });
}

// ---- User-key memory ---------------------------------------------------------------

void b_write(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  reply.set_result(context.exports->BWriteEx(number_of(request, 0), number_of(request, 1), key_path(context)));
}

void b_read(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  std::uint8_t value = 0;
  reply.set_result(context.exports->BReadEx(number_of(request, 0), &value, key_path(context)));
  // The byte is widened to a number of 0 to 255 in the reply; it stays 0 if the export wrote
  // nothing.
  reply.set_number(0, value);
}

void read_string(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const std::int32_t length = number_of(request, 1);
  // Zeroed and one longer than asked: for a length of 10 it holds 11 characters, of which 10 are
  // answered. The spare one gives a length of 0 a real buffer, and places the export leaves
  // unwritten go back as zeros.
  std::vector<char> text = buffer_for<char>(length);
  reply.set_result(context.exports->ReadString(text.data(), number_of(request, 0), length, key_path(context)));
  reply.set_bytes(0, text.data(), std::size_t(length));
}

void write_string(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  // The request carries the number first and the text second, the reverse of the export's order.
  // The temporary string lives until the call returns.
  reply.set_result(context.exports->WriteString(text_of(request, 1).c_str(), number_of(request, 0), key_path(context)));
}

void is_share(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  // The request is nothing but the four registers, from field 0; the result and the changed
  // registers are the whole answer.
  run_on_registers(request, 0, reply, [&](auto a, auto b, auto c, auto d) {
    return context.exports->IsShare(a, b, c, d, key_path(context));
  });
}

// ---- Protected area ----------------------------------------------------------------

// NT_ReadString and NT_BReadEx share their request: address, L, password.
template <class Buffer, int (ServedExports::*Export)(Buffer*, int, int, const char*, const char*, const char*)>
void protected_read(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const std::int32_t length = number_of(request, 1);
  // Buffer is char for NT_ReadString and a byte for NT_BReadEx, to match each export's pointer
  // type. As in read_string, the buffer is zeroed and has a spare element that is not sent, so a
  // read that fails without writing answers zeros beside its code.
  std::vector<Buffer> data = buffer_for<Buffer>(length);
  reply.set_result((context.exports->*Export)(data.data(), number_of(request, 0), length, text_of(request, 2).c_str(),
                                              text_of(request, 3).c_str(), key_path(context)));
  reply.set_bytes(0, data.data(), std::size_t(length));
}

void nt_write_string(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  // The text to write is the last field of the request but the first argument of the export; keep
  // the field numbers when reordering either.
  reply.set_result(context.exports->NT_WriteString(text_of(request, 3).c_str(), number_of(request, 0),
                                                   text_of(request, 1).c_str(), text_of(request, 2).c_str(),
                                                   key_path(context)));
}

void nt_b_write_ex(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  // The data comes last in the request, after the two numbers and the two texts. The copy gives
  // the export a buffer of its own that is non-null even for an empty field.
  const std::vector<std::uint8_t> data = copy_of(request, 4);
  reply.set_result(context.exports->NT_BWriteEx(data.data(), number_of(request, 0), number_of(request, 1),
                                                text_of(request, 2).c_str(), text_of(request, 3).c_str(),
                                                key_path(context)));
}

// Only the two passwords can be changed: their addresses are the only ones a peer may name.
void set_key_password(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const std::int32_t address = number_of(request, 4);
  // The address is used just to pick one of two exports with the same signature, and is not passed
  // on. An address that matches neither password gives a null member pointer.
  auto change = address == keyaccess::kWritePasswordAddress  ? &ServedExports::SetWritePassword
                : address == keyaccess::kReadPasswordAddress ? &ServedExports::SetReadPassword
                                                             : nullptr;
  // Must come before the call, since calling through a null member pointer is undefined.
  if (!change) return refuse(reply);
  reply.set_result((context.exports->*change)(text_of(request, 0).c_str(), text_of(request, 1).c_str(),
                                              text_of(request, 2).c_str(), text_of(request, 3).c_str(),
                                              key_path(context)));
}

// ---- In-key deciphering of data ----------------------------------------------------

void e_dec(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  // The answer has a fixed size of 16 bytes, zeroed so that a failed call sends no stack content.
  // E_Dec takes no key path, so the served key is not named to it.
  std::uint8_t out[16] = {};
  reply.set_result(context.exports->E_Dec(bytes_of(request, 0), bytes_of(request, 1), out));
  reply.set_bytes(0, out, sizeof out);
}

void e_dec_2(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  std::uint8_t out[16] = {};
  // Differs from e_dec in its inputs: two texts, then the bytes to decipher in field 2. It too
  // runs without a key path.
  reply.set_result(
      context.exports->E_Dec_2(text_of(request, 0).c_str(), text_of(request, 1).c_str(), bytes_of(request, 2), out));
  reply.set_bytes(0, out, sizeof out);
}

void e_dec_7(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const std::int32_t length = number_of(request, 2);
  const std::vector<std::uint8_t> in = copy_of(request, 3);
  // Input and output share one length: for 24, the buffer holds 25 bytes and 24 are answered.
  // Unlike the two handlers above, this one works on the served key.
  std::vector<std::uint8_t> out = buffer_for(length);
  reply.set_result(context.exports->E_Dec_7(text_of(request, 0).c_str(), text_of(request, 1).c_str(), in.data(), length,
                                            out.data(), key_path(context)));
  reply.set_bytes(0, out.data(), std::size_t(length));
}

}  // namespace

// A code left out here and in the other families keeps a null handler, and its requests are
// answered with kRequestNotHandled. Setting a code twice keeps the later handler.
void add_key_handlers(HandlerTable& table) {
  table.set(Code::IdVersion, id_version);
  table.set(Code::Version2, version_2);
  table.set(Code::FindPort, find_port);
  table.set(Code::EIni, e_ini);
  table.set(Code::SetAuth, set_auth);
  // The export is a template argument, so each instance is a plain function that fits
  // RequestHandler, which has no room for captured state.
  table.set(Code::Cal2, file_set_run<&ServedExports::Cal_2>);
  table.set(Code::CalculateEx3, file_set_run<&ServedExports::CalculateEx_3>);
  table.set(Code::Cal, cal);
  table.set(Code::Calculate, calculate);
  table.set(Code::CalculateEx2, calculate_ex_2);
  table.set(Code::CalculateEx, calculate_ex);
  table.set(Code::BWrite, b_write);
  table.set(Code::BRead, b_read);
  table.set(Code::ReadString, read_string);
  table.set(Code::WriteString, write_string);
  table.set(Code::IsShare, is_share);
  // The buffer type must match the first parameter of the export named beside it, or the instance
  // does not compile.
  table.set(Code::NtReadString, protected_read<char, &ServedExports::NT_ReadString>);
  table.set(Code::NtBReadEx, protected_read<std::uint8_t, &ServedExports::NT_BReadEx>);
  table.set(Code::NtWriteString, nt_write_string);
  table.set(Code::NtBWriteEx, nt_b_write_ex);
  table.set(Code::SetKeyPassword, set_key_password);
  table.set(Code::EDec, e_dec);
  table.set(Code::EDec2, e_dec_2);
  table.set(Code::EDec7, e_dec_7);
}

}  // namespace qorv_ex::lan
