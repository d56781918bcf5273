// Simulated keys reach the deliverables only in builds that let them: with KEYSIM off, a
// "sim:" path and KEYSIM_DIR are ignored, as if no key were attached, whatever the test
// program itself sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "testsupport/loaded_library.h"
#include "testsupport/param_name.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace {

constexpr bool kBuildSeesSimulatedKeys = KEYSIM_BUILD;
constexpr int kNoKey = -92;

struct Query {
  const char* what;
  const char* library;
  // The query's result code; `found` tells whether it reached the simulated key.
  std::function<int(const testsupport::LoadedLibrary&, const std::string& user_key_path, bool& found)> run;
};

using FindPort = int (*)(int, char*);
using GetIdVersionEx = int (*)(std::int32_t*, std::int32_t*, const char*);
using GetIdVersion = int (*)(std::int32_t*, std::int32_t*);

constexpr std::uint32_t kUserKeyId = 0x5EED0001;
constexpr std::uint32_t kMasterKeyId = 0x5EED0002;

const Query kQueries[] = {
    {"first user key found", QORV_EX_NEW_LIBRARY,
     [](const testsupport::LoadedLibrary& lib, const std::string& path, bool& found) {
       char found_path[260] = {};
       const int rc = lib.symbol<FindPort>("FindPort")(0, found_path);
       found = path == found_path;
       return rc;
     }},
    {"user key named by its sim path", QORV_EX_NEW_LIBRARY,
     [](const testsupport::LoadedLibrary& lib, const std::string& path, bool& found) {
       std::int32_t id = 0, version = 0;
       const int rc = lib.symbol<GetIdVersionEx>("GetIDVersionEx")(&id, &version, path.c_str());
       found = std::uint32_t(id) == kUserKeyId;
       return rc;
     }},
    {"master key", NT_KEYLINK_FILE,
     [](const testsupport::LoadedLibrary& lib, const std::string&, bool& found) {
       std::int32_t id = 0, version = 0;
       const int rc = lib.symbol<GetIdVersion>("NT_uGetIDVersion")(&id, &version);
       found = std::uint32_t(id) == kMasterKeyId;
       return rc;
     }},
};

class DeliverablesSeeSimulatedKeys : public ::testing::TestWithParam<Query> {};

TEST_P(DeliverablesSeeSimulatedKeys, OnlyInBuildsWithTheSimulator) {
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env("QORV_LOCK_DIR", lock_dir.path());
  testsupport::SimKeys keys;
  const std::string user_key = keys.add_user_key("user", kUserKeyId);
  keys.add_master_key("master", kMasterKeyId);

  const testsupport::LoadedLibrary library(GetParam().library);
  bool found = false;
  const int rc = GetParam().run(library, user_key, found);
  if (kBuildSeesSimulatedKeys) {
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(found);
  } else {
    EXPECT_EQ(rc, kNoKey);
    EXPECT_FALSE(found);
  }
}

INSTANTIATE_TEST_SUITE_P(Queries, DeliverablesSeeSimulatedKeys, ::testing::ValuesIn(kQueries),
                         testsupport::NameFromWhat());

}  // namespace
