// A web server on 127.0.0.1 for the window tests: fixed pages by path, and a count of the
// requests each path received.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace lze::test {

class CLocalServer {
  public:
    CLocalServer() = default;
    ~CLocalServer() { Stop(); }
    CLocalServer(const CLocalServer&) = delete;
    CLocalServer& operator=(const CLocalServer&) = delete;

    // Pages are added before Start. A delay holds the answer back (a slow page); a status
    // other than 200 comes with the body as its error page.
    void AddPage(const std::string& path, std::string body, std::string contentType,
                 std::chrono::milliseconds delay = std::chrono::milliseconds(0), int status = 200) {
        m_server.Get(
            path, [this, path, body = std::move(body), contentType = std::move(contentType), delay,
                   status](const httplib::Request&, httplib::Response& response) {
                {
                    std::lock_guard lock(m_mutex);
                    ++m_hits[path];
                }
                std::this_thread::sleep_for(delay);
                response.status = status;
                response.set_content(body, contentType);
            });
    }

    bool Start() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            return false;
        }
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The socket listens from bind on; requests wait in its queue until the loop runs.
        for (int i = 0; i < 200 && !m_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void Stop() {
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string Url(const std::string& path) const { return "http://" + Host() + path; }

    int Hits(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_hits.find(path);
        return found == m_hits.end() ? 0 : found->second;
    }

  private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_hits;
};

}  // namespace lze::test
