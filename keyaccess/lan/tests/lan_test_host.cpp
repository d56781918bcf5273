// A program that hosts the key-access library for the LAN tests: it reads one command per
// line from standard input and answers each with one line on standard output. The tests
// copy it into a folder of their own, which becomes its program folder (Setting.ini, the
// files that peers name).
//
//   start <port> <key index>   StartServer          -> <rc>
//   stop                       StopServer           -> <rc>
//   count | machines           GetClientCount / GetMachineCount -> <n>
//   ip <n>                     GetIP                -> <rc> <ip>
//   info <n> <all>             GetConnectComputerInfo -> <rc>|<ip>|<name>|<adapter>
//   netbios <n>                GetNetBoisID         -> <rc>|<adapter>|<socket>
//   window <0|1>               SetInfoHwnd and SetInfoTextCallback; texts go to info.txt
//   infomode <mode>            SetInfoMode          -> <mode>
//   connect <host> <port>      ConnectServer        -> <rc>
//   disconnect                 DisconnectServer     -> <rc>
//   dialog                     ConnectDlg           -> <rc> (its questions read the next lines)
//   idversion                  GetIDVersion         -> <rc> <id> <version>
//   portreg <0|1>              SetPortByReg         -> <rc>
//   lasterror                  GetConnectLastError  -> <error>
//   quit                       ends with exit code 0
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "qorv_ex.h"

namespace {

int window_marker = 0;

int put_info_text(void* window, const char* text) {
  if (window != &window_marker) return 0;
  std::FILE* f = std::fopen("info.txt", "ab");
  if (!f) return 0;
  std::fprintf(f, "%s\n", text);
  std::fclose(f);
  return 1;
}

void answer(const std::string& line) {
  std::cout << line << std::endl;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "start") {
      int port = 0, index = 0;
      in >> port >> index;
      answer(std::to_string(StartServer(0, port, index, 0, 0)));
    } else if (command == "stop") {
      answer(std::to_string(StopServer()));
    } else if (command == "count") {
      answer(std::to_string(GetClientCount()));
    } else if (command == "machines") {
      answer(std::to_string(GetMachineCount()));
    } else if (command == "ip") {
      int n = 0;
      in >> n;
      char ip[20] = "-";
      const int rc = GetIP(n, ip);
      answer(std::to_string(rc) + " " + ip);
    } else if (command == "info") {
      int n = 0, all = 0;
      in >> n >> all;
      char ip[20] = {}, name[16] = {}, adapter[20] = {};
      const int rc = GetConnectComputerInfo(n, ip, name, adapter, all);
      answer(std::to_string(rc) + "|" + ip + "|" + name + "|" + adapter);
    } else if (command == "netbios") {
      int n = 0, socket = -1;
      in >> n;
      char adapter[20] = {};
      const int rc = GetNetBoisID(n, adapter, &socket);
      answer(std::to_string(rc) + "|" + adapter + "|" + std::to_string(socket));
    } else if (command == "window") {
      int on = 0;
      in >> on;
      SetInfoHwnd(on ? &window_marker : nullptr);
      SetInfoTextCallback(on ? put_info_text : nullptr);
      answer(GetInfoHwnd() == (on ? &window_marker : nullptr) ? "ok" : "wrong");
    } else if (command == "infomode") {
      int mode = 0;
      in >> mode;
      answer(std::to_string(SetInfoMode(mode)));
    } else if (command == "connect") {
      std::string host;
      int port = 0;
      in >> host >> port;
      answer(std::to_string(ConnectServer(host.c_str(), port)));
    } else if (command == "disconnect") {
      answer(std::to_string(DisconnectServer()));
    } else if (command == "dialog") {
      answer(std::to_string(ConnectDlg()));
    } else if (command == "idversion") {
      int32_t id = 0, version = 0;
      const int rc = GetIDVersion(&id, &version);
      answer(std::to_string(rc) + " " + std::to_string(id) + " " + std::to_string(version));
    } else if (command == "portreg") {
      int on = 0;
      in >> on;
      answer(std::to_string(SetPortByReg(on)));
    } else if (command == "lasterror") {
      char text[250];
      answer(std::to_string(GetConnectLastError(text)));
    } else if (command == "quit") {
      return 0;
    } else {
      answer("unknown");
    }
  }
  return 0;
}
