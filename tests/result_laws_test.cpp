// Every network the result digests analyse, solved to valid results, meets
// its own laws: the pressure drop between each analysed branch's end
// junctions equals the branch law at its final flow (tests/result_laws.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "result_laws.h"
#include "test_support.h"

namespace {

// The networks of scripts/result_digests.sh: the binary reader's and the
// analysis's kept seeds (each the network file after one flag byte) and the
// benchmark's capacity network.
std::vector<std::string> digest_networks(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& [corpus, seed] : kept_seeds()) {
    const std::string file = folder + "/" + corpus + "_" + seed.filename().string();
    write_whole_file(file, read_whole_file(seed.string()).substr(1));
    files.push_back(file);
  }
  const std::string capacity = folder + "/capacity.vlm";
  // velmor-bench is built beside velmor-analyse.
  const std::string bench = (std::filesystem::path(VELMOR_ANALYSE).parent_path() / "velmor-bench").string();
  const std::string command = bench + " --write-network='" + capacity + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  files.push_back(capacity);
  return files;
}

TEST(ResultLaws, EveryDigestNetworkMeetsItsLaws) {
  const std::string folder = test_folder();
  int solved = 0;
  for (const std::string& file : digest_networks(folder)) {
    SCOPED_TRACE(file);
    if (!analyse_to_valid_results(file)) continue;
    ++solved;
    const LawCheck c = check_branch_laws();
    EXPECT_TRUE(c.holds()) << c.what();
    const MeshCheck m = check_mesh_balance();
    EXPECT_TRUE(m.holds()) << m.what();
  }
  // The pump loops, the loops that nothing drives, the network of every
  // element kind, the thermal one and the capacity network solve; the rest
  // stop before the iteration.
  EXPECT_GE(solved, 6);
}

// At flow tolerances finer than single precision resolves, the same
// networks end converged once their meshes balance to float: the tolerance
// asks for no finer balance than their float laws give.
TEST(ResultLaws, EveryDigestNetworkEndsAtToleranceFinerThanFloats) {
  const std::string folder = test_folder();
  for (const float tole : {1e-8f, 1e-9f}) {
    int solved = 0;
    for (const std::string& file : digest_networks(folder)) {
      SCOPED_TRACE(file + (tole < 5e-9f ? " at 1e-9" : " at 1e-8"));
      const bool converged = analyse_to_valid_results(file, tole);
      if (PFDAT.ICAL != 1) continue;  // stopped before the iteration
      EXPECT_TRUE(converged) << "solved at " << LAST_FLOW_ITERATIONS() << " iterations";
      ++solved;
      const MeshCheck m = check_mesh_balance();
      EXPECT_TRUE(m.holds()) << m.what();
    }
    EXPECT_GE(solved, 6);
  }
}

}  // namespace
