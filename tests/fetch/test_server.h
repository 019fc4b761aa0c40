// A bare HTTP server on 127.0.0.1 for tests that need byte-exact or misbehaving answers.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lze::test {

// One accepted connection, served by the test's handler on its own thread.
class CTestServer;

class CTestConnection {
  public:
    CTestConnection(CTestServer& server, int socket, const std::atomic<bool>& stopping);

    // Reads up to the blank line that ends the request head; returns the head (empty when the
    // client went away first).
    std::string ReadRequestHead();
    // The request target of a head ("/path?query").
    static std::string TargetOf(std::string_view head);

    // False once the client is gone or the server stops.
    bool Send(std::string_view bytes);
    // Sleeps, but wakes early when the server stops; returns false then.
    bool Wait(std::chrono::milliseconds duration);
    // Ends the connection with a reset instead of an orderly close.
    void Reset();
    // Ends the connection in order: the client reads the answer to its end.
    void Close();

    std::size_t BytesSent() const { return m_bytesSent; }

  private:
    CTestServer& m_server;
    int m_socket;
    const std::atomic<bool>& m_stopping;
    std::size_t m_bytesSent = 0;
};

class CTestServer {
  public:
    using Handler = std::function<void(CTestConnection&)>;

    explicit CTestServer(Handler handler);
    ~CTestServer();
    CTestServer(const CTestServer&) = delete;
    CTestServer& operator=(const CTestServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT" + path.
    std::string Url(std::string_view path = "/") const;
    // "127.0.0.1:PORT".
    std::string HostAndPort() const;

  private:
    friend class CTestConnection;
    void AcceptLoop();
    void CloseSocket(int socket);

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

// A port on 127.0.0.1 on which nothing listens.
int ClosedPort();

// "HTTP/1.1 <status line>" with the given headers and body, Content-Length and
// Connection: close added.
std::string HttpResponse(std::string_view statusLine, std::string_view headers,
                         std::string_view body);

}  // namespace lze::test
