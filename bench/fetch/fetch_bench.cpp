// Pages per second of the page fetch from a server on 127.0.0.1, and the cost of the read
// loop on a body at the cap.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "fetch/body_collector.h"
#include "fetch/load_url.h"

namespace lze {
namespace {

class CLocalSite {
  public:
    CLocalSite() {
        // A kept-alive connection to this server waits out TCP's delayed acknowledgement (it
        // writes head and body apart without TCP_NODELAY) and would measure that, not the fetch.
        m_server.set_keep_alive_max_count(1);
        m_server.Get(R"(/page/(\d+))",
                     [](const httplib::Request& request, httplib::Response& response) {
                         const std::size_t size = std::stoul(request.matches[1]);
                         response.set_content(std::string(size, 'p'), "text/html");
                     });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~CLocalSite() {
        m_server.stop();
        m_thread.join();
    }
    std::string Url(std::size_t pageBytes) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/page/" + std::to_string(pageBytes);
    }

  private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

void BM_FetchLocalPage(benchmark::State& state) {
    CLocalSite site;
    const std::string url = site.Url(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string address = url;
        benchmark::DoNotOptimize(LoadUrl(address));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FetchLocalPage)->Arg(2'000)->Arg(50'000)->Arg(1'000'000)->UseRealTime();

void BM_CollectCappedBody(benchmark::State& state) {
    const std::string piece(static_cast<std::size_t>(state.range(0)), 'b');
    for (auto _ : state) {
        CBodyCollector collector;
        while (collector.Append(piece)) {
        }
        collector.Finish();
        benchmark::DoNotOptimize(collector.Body().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kMaxPageBytes));
}
BENCHMARK(BM_CollectCappedBody)->Arg(16'384)->Arg(1'000)->Arg(100);

}  // namespace
}  // namespace lze
