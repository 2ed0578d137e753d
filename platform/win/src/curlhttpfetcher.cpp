#include <win/httpfetch.h>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>

namespace keln::win {
namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
  std::string body;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  bool stalled = false;
  bool stopped = false;  // the caller asked to stop
  std::chrono::milliseconds receiveTimeout{0};
  curl_off_t lastReceived = -1;
  Clock::time_point lastProgress = Clock::now();
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->maxBody) {
    t->tooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// libcurl's own stall limit counts whole seconds; this one counts the
// injected milliseconds since the last byte arrived.
int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  const auto now = Clock::now();
  if (received != t->lastReceived) {
    t->lastReceived = received;
    t->lastProgress = now;
    return 0;
  }
  if (now - t->lastProgress > t->receiveTimeout) {
    t->stalled = true;
    return 1;
  }
  return 0;
}

HttpFetchError errorOf(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT:
      return HttpFetchError::BadUrl;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return HttpFetchError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFetchError::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return HttpFetchError::Certificate;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_UNSUPPORTED_PROTOCOL:  // an answer without a status line, a redirect elsewhere
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP3:
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpFetchError::Protocol;
    default:
      return HttpFetchError::Other;
  }
}

class CurlHttpFetcher final : public HttpFetcher {
 public:
  CurlHttpFetcher() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  [[nodiscard]] HttpFetchResult get(const std::string& url,
                                    const HttpFetchOptions& options) override {
    HttpFetchResult result;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
      result.error = HttpFetchError::BadUrl;
      result.detail = "not an http:// or https:// address";
      return result;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
      result.detail = "curl_easy_init failed";
      return result;
    }
    Transfer t;
    t.maxBody = options.maxBodyBytes;
    t.receiveTimeout = options.receiveTimeout;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A query that started encrypted stays so: a redirect to plain HTTP
    // would send the address with its login and host words in the clear.
    const bool https = url.rfind("https://", 0) == 0;
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
      // Only the given authorities: the system's folder of them is left out.
      curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
      curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    if (!options.userAgent.empty())
      curl_easy_setopt(c, CURLOPT_USERAGENT, options.userAgent.c_str());
    const long connectMs = static_cast<long>(std::max<int64_t>(1, options.connectTimeout.count()));
    const long receiveMs = static_cast<long>(std::max<int64_t>(1, options.receiveTimeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, connectMs + receiveMs);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A stopped fetch whose name lookup still runs leaves the lookup's
    // thread to end by itself rather than waiting for it.
    curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);
#endif

    const CURLcode code = perform(c, t, options.stopRequested);
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
      result.error = HttpFetchError::None;
      result.status = static_cast<int>(status);
      result.body = std::move(t.body);
      return result;
    }
    if (t.stopped)
      result.error = HttpFetchError::Cancelled;
    else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      result.error = HttpFetchError::TooLarge;
    else if (t.stalled)
      result.error = HttpFetchError::TimedOut;
    else
      result.error = errorOf(code);
    result.detail = t.stopped ? "stopped on request" : error[0] ? error : curl_easy_strerror(code);
    return result;
  }

 private:
  // Runs the transfer on a multi handle of its own, so that the wait for
  // the server is cut into short polls between which the caller's stop
  // request is asked; the easy interface would only ask between the
  // progress calls, about once a second while the server is silent.
  static CURLcode perform(CURL* c, Transfer& t, const std::function<bool()>& stopRequested) {
    CURLM* multi = curl_multi_init();
    if (!multi)
      return CURLE_OUT_OF_MEMORY;
    CURLcode code = CURLE_OK;
    if (curl_multi_add_handle(multi, c) != CURLM_OK) {
      curl_multi_cleanup(multi);
      return CURLE_OUT_OF_MEMORY;
    }
    for (;;) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        code = CURLE_OUT_OF_MEMORY;
        break;
      }
      if (running == 0) {
        int left = 0;
        code = CURLE_GOT_NOTHING;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
          if (message->msg == CURLMSG_DONE && message->easy_handle == c)
            code = message->data.result;
        }
        break;
      }
      if (stopRequested && stopRequested()) {
        t.stopped = true;
        code = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      if (curl_multi_poll(multi, nullptr, 0, kStopPollMs, nullptr) != CURLM_OK) {
        code = CURLE_OUT_OF_MEMORY;
        break;
      }
    }
    curl_multi_remove_handle(multi, c);
    curl_multi_cleanup(multi);
    return code;
  }

  // The longest a stop request waits to be seen.
  static constexpr int kStopPollMs = 50;
};

}  // namespace

std::unique_ptr<HttpFetcher> makeCurlHttpFetcher() {
  return std::make_unique<CurlHttpFetcher>();
}

}  // namespace keln::win
