// Requests that name files and folders on the server: deciphering files and key files,
// and the text runs. Every name stays inside the server program's folder, so does every
// file that a folder walk reaches, and an output never replaces its own input.
#include <string>
#include <string_view>
#include <vector>

#include "keycore/result_codes.h"
#include "keycore/key_files.h"
#include "lan/server_handler_support.h"
#include "platform/paths.h"

namespace qorv_ex::lan {

namespace {

using namespace handlers;

constexpr std::size_t kTextResultSize = 260;

// ---- File to file ------------------------------------------------------------------

// E_Ex_3 and E_Ex_4: the key fields, then the input and output at in_field and in_field+1.
template <class Call>
void file_to_file(const DecodedRequest& request, std::size_t in_field, ReplyBuilder& reply, const ServeContext& context,
                  Call call) {
  const auto in = peer_name(request, in_field, context);
  const auto out = peer_name(request, in_field + 1, context);
  if (!in || !out) return refuse(reply);
  if (same_file(*in, *out)) return reply.set_result(keyaccess::kOutputNotCreated);
  reply.set_result(call(in->c_str(), out->c_str()));
}

void e_ex_3(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  file_to_file(request, 2, reply, context, [&](const char* in, const char* out) {
    return context.exports->E_Ex_3(text_of(request, 0).c_str(), text_of(request, 1).c_str(), in, out,
                                   key_path(context));
  });
}

void e_ex_4(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  file_to_file(request, 1, reply, context, [&](const char* in, const char* out) {
    return context.exports->E_Ex_4(number_of(request, 0), in, out, key_path(context));
  });
}

// ---- Key files and folders ---------------------------------------------------------

// A key file that is, or would be deciphered into, one of the server's own files.
bool touches_own_files(const std::string& path, const ServerOwnFiles& own) {
  const std::string_view ending = keyaccess::key_file_output_ending(keyaccess::key_file_kind(path));
  return own.contains(path) || (!ending.empty() && own.contains(keyaccess::key_file_output_name(path, ending)));
}

// Each entry of the list must stay inside the folder and, with its output, keep off the
// server's own files; it is then taken as the peer wrote it, relative to the folder (an
// empty entry stays empty and fails to open, as it does in a local call).
std::optional<std::vector<std::string>> confined_names(std::string_view list, const ServeContext& context) {
  const ServerOwnFiles own = own_files(context);
  std::vector<std::string> names;
  for (std::string_view entry : keyaccess::key_file_list_entries(list)) {
    if (entry.empty()) {
      names.emplace_back();
      continue;
    }
    const auto confined = confine_peer_name(entry, context.root);
    if (!confined || touches_own_files(*confined, own)) return std::nullopt;
    names.push_back(context.root + "/" + platform::native_file_name(entry));
  }
  return names;
}

// A walk takes only the files that stay inside the folder: a file reached through a
// symbolic link that leads out of it is passed over, as links to folders are, and so is
// a key file that is, or would be deciphered into, one of the server's own files.
keyaccess::KeyFileFilter inside_root(const ServeContext& context) {
  return [root = context.root, own = own_files(context)](const std::string& path) {
    return stays_inside(path, root) && !touches_own_files(path, own);
  };
}

void e_dec_3(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto names = confined_names(request.fields[2].text, context);
  if (!names) return refuse(reply);
  reply.set_result(
      context.exports->decipher_key_file_names(text_of(request, 0).c_str(), text_of(request, 1).c_str(), *names));
}

void e_ex_1(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto folder = peer_name(request, 2, context);
  if (!folder) return refuse(reply);
  reply.set_result(context.exports->decipher_key_folder_by_codes(
      text_of(request, 0).c_str(), text_of(request, 1).c_str(), *folder, key_path(context), inside_root(context)));
}

void e_ex_2(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto folder = peer_name(request, 1, context);
  if (!folder) return refuse(reply);
  reply.set_result(context.exports->decipher_key_folder_by_slot(number_of(request, 0), *folder, key_path(context),
                                                                inside_root(context)));
}

// ---- Text runs ---------------------------------------------------------------------

void cal_text(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 0, context);
  if (!file) return refuse(reply);
  char text[kTextResultSize] = {};
  reply.set_result(context.exports->CalText(file->c_str(), text));
  text[sizeof text - 1] = 0;
  reply.set_bytes(0, text, sizeof text);
}

void cal_text_2(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 1, context);
  if (!file) return refuse(reply);
  char text[kTextResultSize] = {};
  reply.set_result(context.exports->CalText_2(text_of(request, 0).c_str(), file->c_str(), text));
  text[sizeof text - 1] = 0;
  reply.set_bytes(0, text, sizeof text);
}

}  // namespace

void add_file_handlers(HandlerTable& table) {
  table.set(Code::EEx3, e_ex_3);
  table.set(Code::EEx4, e_ex_4);
  table.set(Code::EDec3, e_dec_3);
  table.set(Code::EEx1, e_ex_1);
  table.set(Code::EEx2, e_ex_2);
  table.set(Code::CalText, cal_text);
  table.set(Code::CalText2, cal_text_2);
}

}  // namespace qorv_ex::lan
