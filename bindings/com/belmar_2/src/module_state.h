// State shared by all objects of both classes in the process.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace belmar_2 {

struct DecData {
  std::int32_t h = 0;    // H_DecData
  std::int32_t h_1 = 0;  // H_DecData_1
  std::int32_t l = 0;    // L_DecData
  std::int32_t l_1 = 0;  // L_DecData_1
};

class ModuleState {
 public:
  // Held by every member for its whole call: clients may call from any thread.
  std::mutex& mutex() { return mutex_; }

  DecData dec_data;
  std::int16_t error_line = 0;
  // The enciphered bytes of the last soft_enc_21 Enc_UseCode_2 whose text compiled.
  std::optional<std::vector<std::uint8_t>> get_data;

  // The GetData buffer belongs to the soft_enc_21 objects together: it goes with the last.
  void soft_enc_21_created();
  void soft_enc_21_destroyed();

 private:
  std::mutex mutex_;
  long soft_enc_21_objects_ = 0;
};

ModuleState& module_state();

}  // namespace belmar_2
