// The run driver's own cost per page over many start addresses (`lze pages` with a long
// list): each step doubles the list, so a linear walk doubles the time per step and a walk
// that restarts at the first root for every page quadruples it.
#include <benchmark/benchmark.h>

#include <string>

#include "web/harvest_run.h"

namespace lze {
namespace {

class CNoFetchOwner : public IHarvestRunOwner {
  public:
    void StartFetch(std::int64_t fetchNumber, const std::string& address) override {
        m_nNumber = fetchNumber;
        m_strAddress = address;
    }
    std::int64_t m_nNumber = 0;
    std::string m_strAddress;
};

void BM_RunOverStartAddresses(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    StringList addresses;
    for (int i = 0; i < roots; ++i) {
        addresses.push_back("http://site" + std::to_string(i) + ".example/");
    }
    for (auto _ : state) {
        CNoFetchOwner owner;
        CHarvestRun run(owner, CRunSettings{0, 100});
        for (const std::string& address : addresses) {
            run.AddRoot(address);
        }
        run.Start();
        while (run.IsRunning()) {
            run.OnPageProcessed(owner.m_nNumber, owner.m_strAddress, {"keyword"}, {});
        }
        benchmark::DoNotOptimize(run.ProgressPosition());
    }
    state.SetItemsProcessed(state.iterations() * roots);
}
BENCHMARK(BM_RunOverStartAddresses)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Arg(40'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lze
