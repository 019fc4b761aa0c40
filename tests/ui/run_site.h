// A small web site for the window's harvest runs, served on 127.0.0.1 under names that end in
// ".localhost" (they resolve there without DNS): English and windows-1251 Russian pages, a
// link cycle, a link to another host, a missing page, a page that answers late, two pages that
// share a heading, two pages whose addresses hold letters Windows-1251 lacks, and a Google
// result page for two phrases.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/charset.h"

namespace lze::test {

class CRunSite {
  public:
    CRunSite() {
        m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        });
        m_server.set_keep_alive_max_count(1);
    }
    ~CRunSite() { Stop(); }

    bool Start() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            return false;
        }
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        return true;
    }
    void Stop() {
        m_bStopping = true;
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    std::string Site(const std::string& host = "site.localhost") const {
        return "http://" + host + ":" + std::to_string(m_port);
    }
    std::string Url(const std::string& path, const std::string& host = "site.localhost") const {
        return Site(host) + path;
    }
    std::string Host(const std::string& host) const { return host + ":" + std::to_string(m_port); }

    // How often host + path was asked for.
    int Hits(const std::string& hostAndPath) {
        std::lock_guard lock(m_mutex);
        return m_hits[hostAndPath];
    }
    // The User-Agent of the last request for host + path.
    std::string UserAgent(const std::string& hostAndPath) {
        std::lock_guard lock(m_mutex);
        return m_userAgents[hostAndPath];
    }

  private:
    static std::string Page(const std::string& title, const std::string& heading,
                            const std::vector<std::string>& links) {
        std::string page =
            "<html><head><title>" + title + "</title></head><body><h1>" + heading + "</h1>";
        for (const std::string& link : links) {
            page += "<a href=\"" + link + "\">link</a> ";
        }
        return page + "</body></html>";
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        std::string host = request.get_header_value("Host");
        host = host.substr(0, host.rfind(':'));
        {
            std::lock_guard lock(m_mutex);
            ++m_hits[host + request.path];
            m_userAgents[host + request.path] = request.get_header_value("User-Agent");
        }
        if (host == "www.google.localhost" && request.path == "/search") {
            response.set_content(ResultPage(request.get_param_value("q")), "text/html");
            return;
        }
        if (host == "polite.localhost" && request.path == "/robots.txt") {
            response.set_content("User-agent: *\nDisallow: /c.html\n", "text/plain");
            return;
        }
        if (request.path == "/search") {  // the page rank service
            response.set_content("Rank_1:0:3\n", "text/plain");
            return;
        }
        if (request.path == "/never.html") {
            // Long enough for any test to give up on it; a stopping server cuts it short.
            for (int i = 0; i < 100 && !m_bStopping; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            response.set_content(Page("Late", "late page", {}), "text/html");
            return;
        }
        const std::string other = Site("other.localhost");
        const std::map<std::string, std::string> pages = {
            {"/", Page("Garden Home", "Winter Garden", {"a.html", "ru.html", other + "/o.html"})},
            {"/a.html", Page("Page A", "Apple Trees", {"b.html", "/"})},
            {"/b.html", Page("Page B", "Blue Flowers", {"a.html", "c.html"})},
            {"/c.html", Page("Page C", "Deep Roots", {})},
            {"/o.html", Page("Other Host", "Elsewhere", {})},
            {"/ru.html", Utf8ToWindows1251(Page("Русский лес", "Ёлка и берёза", {"a.html"}))},
            // Two pages that share their heading and link to each other, for the site report.
            {"/report-1.html", Page("Report One", "Shared Heading", {"report-2.html", "a.html"})},
            {"/report-2.html", Page("Report Two", "Shared Heading", {"report-1.html"})},
            // UTF-8 that declares itself only in the answer's header, with letters the code
            // page lacks in its address and its link.
            {"/\xC3\xBC"
             "ber.html",
             Page("\xC3\x9C"
                  "ber",
                  "Z\xC3\xBC"
                  "rich",
                  {"stra\xC3\x9F"
                   "e.html"})},
            {"/stra\xC3\x9F"
             "e.html",
             Page("Stra\xC3\x9F"
                  "e",
                  "Br\xC3\xBC"
                  "cke",
                  {})},
        };
        const auto page = pages.find(request.path);
        if (page == pages.end()) {
            response.status = 404;
            return;
        }
        response.set_content(page->second, request.path == "/ru.html"
                                               ? "text/html; charset=windows-1251"
                                               : "text/html; charset=utf-8");
    }

    // A Google result page of the old layout: organic results in <div class=g>.
    std::string ResultPage(const std::string& phrase) const {
        std::vector<std::string> results;
        if (phrase == "garden") {
            results = {Url("/a.html"), Site("webcache.google.localhost") + "/cached",
                       Url("/c.html")};
        }
        std::string page =
            "<html><head><title>Result Page</title></head><body>"
            "<p>Results <b>1</b> - <b>3</b> of about <b>3</b> for google</p>";
        for (const std::string& result : results) {
            page +=
                "<div class=g><h2 class=r><a href=\"" + result + "\" class=l>Result</a></h2></div>";
        }
        return page + "</body></html>";
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_bStopping{false};
    std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    std::map<std::string, std::string> m_userAgents;
};

}  // namespace lze::test
