// The server's records of its connections, in the order they were accepted. The server
// thread changes the list; the host's threads read it through the list exports.
#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace qorv_ex::lan {

struct ClientRecord {
  int socket = -1;
  std::string ip;             // dotted IPv4 address of the peer
  bool counted = false;       // no earlier record had this ip when it was added
  std::string adapter;        // from the hello, at most 19 characters
  std::string computer_name;  // from the hello, at most 15 characters
};

class ClientList {
 public:
  void add(int socket, const std::string& ip);
  void remove(int socket);
  void set_hello(int socket, const std::string& computer_name, const std::string& adapter);
  void clear();

  int count() const;     // all records
  int machines() const;  // counted records

  // The n-th record (from 1) among the counted ones, or among all when all is true.
  // 0 and the record, kNoClient for an empty list, kClientIndexOutOfRange otherwise.
  int find(int n, bool all, ClientRecord& out) const;

 private:
  mutable std::mutex mutex_;
  std::vector<ClientRecord> records_;
};

ClientList& client_list();

}  // namespace qorv_ex::lan
