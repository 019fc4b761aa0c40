#include "test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace lze::test {

namespace {

// Binds to port 0 so the system picks a free port, then reads it back into port with getsockname.
// Throws if socket, bind or listen fails, and closes the socket in the last two cases.
int ListenOnLoopback(int& port) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        throw std::runtime_error("socket");
    }
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 64) != 0) {
        close(listener);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

}  // namespace

CTestConnection::CTestConnection(CTestServer& server, int socket, const std::atomic<bool>& stopping)
    : m_server(server), m_socket(socket), m_stopping(stopping) {}

// Polls in 50 ms slices so a stopping server is noticed. Returns empty on stop, on end of stream
// or on a receive error, and stops reading at one million bytes. Body bytes received in the same
// read as the end of the head stay in the returned text.
std::string CTestConnection::ReadRequestHead() {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 1'000'000) {
        pollfd waiting{m_socket, POLLIN, 0};
        const int ready = poll(&waiting, 1, 50);
        if (m_stopping) {
            return {};
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return {};
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

// Returns the text between the first and second spaces, so "GET /a?b HTTP/1.1" gives "/a?b". With
// no second space, end is npos and the target runs to the end of the head.
std::string CTestConnection::TargetOf(std::string_view head) {
    const auto start = head.find(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    const auto end = head.find(' ', start + 1);
    return std::string(head.substr(start + 1, end - start - 1));
}

// Loops because send may take fewer bytes than offered. MSG_NOSIGNAL turns a write to a closed
// peer into an error instead of SIGPIPE. m_bytesSent counts only the bytes send accepted.
bool CTestConnection::Send(std::string_view bytes) {
    if (m_socket < 0) {
        return false;
    }
    while (!bytes.empty()) {
        if (m_stopping) {
            return false;
        }
        const ssize_t sent = send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        m_bytesSent += static_cast<std::size_t>(sent);
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Sleeps in 10 ms steps so a stop is seen within about one step. Returns true only if the whole
// duration passed with no stop.
bool CTestConnection::Wait(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        if (m_stopping) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !m_stopping;
}

void CTestConnection::Reset() {
    if (m_socket < 0) {
        return;
    }
    // Linger on with a zero timeout makes close send a reset instead of an orderly close. Setting
    // m_socket to -1 makes any later Send, Reset or Close do nothing.
    const linger abort{1, 0};
    setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    m_server.CloseSocket(m_socket);
    m_socket = -1;
}

void CTestConnection::Close() {
    if (m_socket < 0) {
        return;
    }
    // Shutting the write side first sends end of stream, so the client sees a complete answer.
    // Anything the client still sends is then read and dropped for up to 2 s.
    shutdown(m_socket, SHUT_WR);
    // Closing with unread bytes would reset the connection and could cost the client its
    // answer: wait for the client to close first.
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!m_stopping && std::chrono::steady_clock::now() < end) {
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        // Zero means the client closed its side; an error also ends the wait.
        if (recv(m_socket, buffer, sizeof buffer, 0) <= 0) {
            break;
        }
    }
    m_server.CloseSocket(m_socket);
    m_socket = -1;
}

CTestServer::CTestServer(Handler handler) : m_handler(std::move(handler)) {
    // m_port is set before the acceptor starts, so Port and HostAndPort work as soon as the
    // constructor returns.
    m_listener = ListenOnLoopback(m_port);
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

CTestServer::~CTestServer() {
    m_stopping = true;
    // The acceptor is joined first, so no handler thread is added while the lists are walked.
    m_acceptor.join();
    {
        // Wakes handlers blocked in send() to a client that stopped reading.
        std::lock_guard lock(m_mutex);
        for (const int socket : m_sockets) {
            shutdown(socket, SHUT_RDWR);
        }
    }
    // Handler threads use this server and its stopping flag, so they must end before the members
    // are destroyed.
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    close(m_listener);
}

std::string CTestServer::Url(std::string_view path) const {
    return "http://" + HostAndPort() + std::string(path);
}

std::string CTestServer::HostAndPort() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

// Polls the listener in 20 ms slices so a stop is noticed, and skips a failed accept. The socket
// is listed and its thread started under the mutex because handler threads erase from m_sockets
// through CloseSocket at the same time.
void CTestServer::AcceptLoop() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int socket = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            continue;
        }
        std::lock_guard lock(m_mutex);
        m_sockets.push_back(socket);
        m_threads.emplace_back([this, socket] {
            CTestConnection connection(*this, socket, m_stopping);
            m_handler(connection);
            connection.Close();
        });
    }
}

// Erases the socket and closes it under the same lock, so the destructor never shuts down a
// descriptor number that was already closed.
void CTestServer::CloseSocket(int socket) {
    std::lock_guard lock(m_mutex);
    std::erase(m_sockets, socket);
    close(socket);
}

// Lets the system pick a free port and closes the listener at once, so connecting to that port is
// refused.
int ClosedPort() {
    int port = 0;
    const int listener = ListenOnLoopback(port);
    close(listener);
    return port;
}

// Each header must end with "\r\n", since the headers are copied as given before Content-Length.
// Connection: close tells the client that this connection carries no further request.
std::string HttpResponse(std::string_view statusLine, std::string_view headers,
                         std::string_view body) {
    std::string response = "HTTP/1.1 ";
    response += statusLine;
    response += "\r\n";
    response += headers;
    response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += body;
    return response;
}

}  // namespace lze::test
