// Requests that name files and folders on the server: deciphering files and key files,
// and the text runs. Every name stays inside the server program's folder, and an output
// never replaces its own input.
#include <algorithm>
#include <string>
#include <string_view>

#include "keyaccess/decipher_codes.h"
#include "lan/server_handler_support.h"
#include "qorv_ex.h"

namespace qorv_ex::lan {

namespace {

using namespace handlers;

constexpr std::size_t kTextResultSize = 260;

// ---- File to file ------------------------------------------------------------------

// E_Ex_3 and E_Ex_4: the key fields, then the input and output at in_field and in_field+1.
template <class Call>
void file_to_file(const DecodedRequest& request, std::size_t in_field, ReplyBuilder& reply,
                  const ServeContext& context, Call call) {
  const auto in = peer_name(request, in_field, context);
  const auto out = peer_name(request, in_field + 1, context);
  if (!in || !out) return refuse(reply);
  if (same_file(*in, *out)) return reply.set_result(keyaccess::kOutputNotCreated);
  reply.set_result(call(in->c_str(), out->c_str()));
}

void e_ex_3(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  file_to_file(request, 2, reply, context, [&](const char* in, const char* out) {
    return E_Ex_3(text_of(request, 0).c_str(), text_of(request, 1).c_str(), in, out, key_path(context));
  });
}

void e_ex_4(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  file_to_file(request, 1, reply, context, [&](const char* in, const char* out) {
    return E_Ex_4(number_of(request, 0), in, out, key_path(context));
  });
}

// ---- Key files and folders ---------------------------------------------------------

// The list with each entry confined and written as a full name with "\" between its
// folders, as the list takes names; nothing when an entry would leave the folder.
std::optional<std::string> confined_list(std::string_view list, const ServeContext& context) {
  if (context.root.find('\\') != std::string::npos) return std::nullopt;  // not expressible in a list
  std::string out;
  for (;;) {
    const auto slash = list.find('/');
    std::string_view entry = list.substr(0, slash);
    const auto first = entry.find_first_not_of(' ');
    entry = first == std::string_view::npos ? std::string_view()
                                            : entry.substr(first, entry.find_last_not_of(' ') - first + 1);
    if (!entry.empty()) {
      auto name = confine_peer_name(entry, context.root);
      if (!name) return std::nullopt;
      std::replace(name->begin(), name->end(), '/', '\\');
      out += *name;
    }
    if (slash == std::string_view::npos) return out;
    out += '/';
    list.remove_prefix(slash + 1);
  }
}

void e_dec_3(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto list = confined_list(request.fields[2].text, context);
  if (!list) return refuse(reply);
  reply.set_result(E_Dec_3(text_of(request, 0).c_str(), text_of(request, 1).c_str(), list->c_str()));
}

void e_ex_1(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto folder = peer_name(request, 2, context);
  if (!folder) return refuse(reply);
  reply.set_result(
      E_Ex_1(text_of(request, 0).c_str(), text_of(request, 1).c_str(), folder->c_str(), key_path(context)));
}

void e_ex_2(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto folder = peer_name(request, 1, context);
  if (!folder) return refuse(reply);
  reply.set_result(E_Ex_2(number_of(request, 0), folder->c_str(), key_path(context)));
}

// ---- Text runs ---------------------------------------------------------------------

void cal_text(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 0, context);
  if (!file) return refuse(reply);
  char text[kTextResultSize] = {};
  reply.set_result(CalText(file->c_str(), text));
  text[sizeof text - 1] = 0;
  reply.set_bytes(0, text, sizeof text);
}

void cal_text_2(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 1, context);
  if (!file) return refuse(reply);
  char text[kTextResultSize] = {};
  reply.set_result(CalText_2(text_of(request, 0).c_str(), file->c_str(), text));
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
