#pragma once
// `ombravela-sim rehearse --phones-per-core`: how many polling phones (one state poll every 3 s)
// one service core carries with a p99 under 50 ms. Whole-app phones are far too heavy for the
// tens of thousands this takes, so it runs the benchmarks' phone-model load tool
// (bench/service/phones-per-core.sh: service processes pinned to one core, bench_phones clients
// on other cores, more phones each round) and passes its rounds and its figure through.

#include <string>
#include <vector>

namespace omb::sim {

// `options`: what follows --phones-per-core (--core N, --client-cores LIST, --duration S,
// --max-p99 MS, --start PHONES). Returns the exit status: 0 with a figure, 1 when not even the
// first round held, 2 for a usage error, 3 when the tools are missing.
int PhonesPerCore(const std::vector<std::string>& options, const std::string& sourceDir,
                  const std::string& serviceBinary);

}  // namespace omb::sim
