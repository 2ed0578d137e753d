#pragma once
// An HttpFetcher for tests: records every address and options it was asked
// for and answers from a queue the test fills (a connection failure once the
// queue is empty).

#include <win/httpfetch.h>

#include <deque>
#include <string>
#include <vector>

namespace keln::win::testing {

class ScriptedHttpFetcher final : public HttpFetcher {
 public:
  void answer(int status, std::string body) {
    HttpFetchResult r;
    r.error = HttpFetchError::None;
    r.status = status;
    r.body = std::move(body);
    answers.push_back(std::move(r));
  }
  void fail(HttpFetchError error) {
    HttpFetchResult r;
    r.error = error;
    answers.push_back(std::move(r));
  }

  [[nodiscard]] HttpFetchResult get(const std::string& url,
                                    const HttpFetchOptions& options) override {
    urls.push_back(url);
    lastOptions = options;
    if (answers.empty()) {
      HttpFetchResult r;
      r.error = HttpFetchError::Connect;
      return r;
    }
    HttpFetchResult r = std::move(answers.front());
    answers.pop_front();
    return r;
  }

  std::deque<HttpFetchResult> answers;
  std::vector<std::string> urls;
  HttpFetchOptions lastOptions;
};

}  // namespace keln::win::testing
