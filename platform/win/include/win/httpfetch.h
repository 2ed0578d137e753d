#pragma once
// One HTTP GET of a whole answer: the program's seam over the internet
// services (libcurl here, win/testing/scriptedhttpfetcher.h in tests).
// Every answer is outside input: its size is capped and a server that
// stops sending is given up after the receive time-out.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace keln::win {

struct HttpFetchOptions {
  // Longest wait for the connection (name lookup, TCP and TLS handshake).
  std::chrono::milliseconds connectTimeout{10000};
  // Longest silence of the server once connected; the whole answer must
  // also arrive within connectTimeout + receiveTimeout.
  std::chrono::milliseconds receiveTimeout{10000};
  // An answer body longer than this is refused as a whole.
  std::size_t maxBodyBytes = 1024 * 1024;
  std::string userAgent;
  // A PEM file of the authorities an https:// server's certificate must
  // chain to, in place of the system's; empty: the system's.
  std::string caFile;
  // Asked on the fetching thread several times a second while the fetch
  // waits (name lookup, connection, answer); true ends the fetch at once
  // as Cancelled. Empty: the fetch ends only by itself.
  std::function<bool()> stopRequested;
};

enum class HttpFetchError {
  None,         // an HTTP status was read; the body is whole
  BadUrl,       // not an http:// or https:// address the fetcher accepts
  Connect,      // name lookup or connection failed, or the connection closed
  TimedOut,     // the connect or receive time-out passed
  TooLarge,     // the body passed maxBodyBytes
  Protocol,     // the server's answer is not HTTP
  Certificate,  // an https:// server whose certificate did not pass the checks
  Cancelled,    // the options' stopRequested said so
  Other,
};

struct HttpFetchResult {
  HttpFetchError error = HttpFetchError::Other;
  int status = 0;      // the HTTP status when error is None
  std::string body;    // empty unless error is None
  std::string detail;  // the library's words on a failure, for the log
};

class HttpFetcher {
 public:
  virtual ~HttpFetcher() = default;
  // Fetches `url` (http:// or https://, following at most five redirects
  // that stay on those two schemes; from an https:// address only to
  // https:// ones, a redirect to plain HTTP failing as Protocol, so that
  // nothing of the query leaves in the clear). https:// checks the server's
  // certificate and name against the system's authorities, or those of
  // the options' caFile. The system's
  // proxy settings (http_proxy, no_proxy) apply. Blocks the calling thread
  // for at most the options' time-outs, or until stopRequested says so.
  [[nodiscard]] virtual HttpFetchResult get(const std::string& url,
                                            const HttpFetchOptions& options) = 0;
};

// The fetcher over libcurl. Callable from any thread; each call is independent.
std::unique_ptr<HttpFetcher> makeCurlHttpFetcher();

}  // namespace keln::win
