/*
 * Gives tests an HTTP peer that runs on their own thread. The constructor takes a free port,
 * route() sets the answers, and pump() accepts what has arrived and moves each connection on:
 * read, choose a reply once the headers are complete, send, close. The sockets do not block, so
 * pump() returns when nothing can move and has to be called again and again.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// A tiny HTTP server on a loopback port, driven by pump() from the test's own loop (no
// threads). Each path answers with fixed bytes, or stalls: it reads the request and never
// answers. Every reply closes its connection, which also ends a body sent without a length.
class LoopbackServer {
 public:
  struct Reply {
    std::string bytes;
    // Wins over bytes, which are then not sent.
    bool stall = false;
  };

  // Without a length the client learns the end of the body from the close. Each line in headers
  // must bring its own CRLF, because the blank line follows directly.
  static std::string response(int status, const std::string& body, bool withLength = true,
                              const std::string& headers = "") {
    std::string r = "HTTP/1.1 " + std::to_string(status) + " Test\r\nConnection: close\r\n";
    if (withLength) r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return r + headers + "\r\n" + body;
  }

  LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, and getsockname below reads back which one it
    // was.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      throw std::runtime_error("cannot listen on loopback");
    port_ = ntohs(a.sin_port);
  }
  ~LoopbackServer() {
    for (auto& c : conns_) ::close(c.fd);
    ::close(listener_);
  }
  // A copy would close the same descriptors a second time.
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void route(const std::string& path, Reply reply) { routes_[path] = std::move(reply); }

  int connections() const { return accepted_; }
  // Connections the client closed before getting an answer.
  int abandoned() const { return abandoned_; }
  const std::vector<std::string>& requests() const { return requests_; }

  void pump() {
    for (;;) {
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) break;
      ++accepted_;
      Conn c;
      c.fd = fd;
      conns_.push_back(std::move(c));
    }
    // A finished connection is only marked with fd -1 during this loop and erased afterwards, so
    // the vector does not change while it is walked.
    for (auto& c : conns_) serve(c);
    std::erase_if(conns_, [](const Conn& c) { return c.fd < 0; });
  }

 private:
  struct Conn {
    int fd = -1;
    std::string in, out;
    size_t sent = 0;
    // answered means that a reply was chosen, not that it was sent; stalled is set only along with
    // it.
    bool answered = false, stalled = false;
  };

  void finish(Conn& c) {
    ::close(c.fd);
    c.fd = -1;
  }

  void serve(Conn& c) {
    char buf[4096];
    // A stalled connection is still read, since a read of 0 bytes is how the client's leaving is
    // noticed.
    if (!c.answered || c.stalled) {
      ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
      if (n == 0) {  // the client went away
        if (!c.answered || c.stalled) ++abandoned_;
        return finish(c);
      }
      if (n > 0) c.in.append(buf, static_cast<size_t>(n));
      // in gathers what earlier pumps read, so the blank line is found even when the request
      // arrives in pieces.
      if (!c.answered && c.in.find("\r\n\r\n") != std::string::npos) answer(c);
    }
    while (c.answered && !c.stalled && c.fd >= 0) {
      if (c.sent == c.out.size()) return finish(c);
      // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
      // SIGPIPE, which would end the test process. When the send buffer is full the rest waits for
      // the next pump, with sent keeping the place.
      ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) finish(c);
        return;
      }
      c.sent += static_cast<size_t>(n);
    }
  }

  void answer(Conn& c) {
    c.answered = true;
    // "GET /path HTTP/1.1"
    size_t start = c.in.find(' ') + 1, end = c.in.find(' ', start);
    // For "GET /a.png HTTP/1.1" start is 4 and end is 10, which gives "/a.png".
    std::string path = c.in.substr(start, end - start);
    requests_.push_back(path);
    auto it = routes_.find(path);
    if (it == routes_.end()) {
      c.out = response(404, "no such page");
    } else if (it->second.stall) {
      c.stalled = true;
    } else {
      c.out = it->second.bytes;
    }
  }

  int listener_ = -1;
  int port_ = 0;
  int accepted_ = 0;
  int abandoned_ = 0;
  std::map<std::string, Reply> routes_;
  std::vector<Conn> conns_;
  std::vector<std::string> requests_;
};

}  // namespace testing_support
