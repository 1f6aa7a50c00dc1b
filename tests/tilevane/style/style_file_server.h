#pragma once
// A local HTTP server for style tests: serves files by path (the query
// counts when a file is registered with one), honours byte ranges, answers
// 404 for anything else, and records every request. Also the helper that
// runs the event loop until a task ends.
#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <qcoro/qcorotask.h>

#include "support/http/local_http_server.h"

namespace tilevane::testing {

// The application object, made once.
inline QCoreApplication& styleTestApp() {
  static int argc = 1;
  static char name[] = "style_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// Runs the event loop until the task ends and gives its value or rethrows.
template <typename T>
T awaitTask(QCoro::Task<T> task, int milliseconds = 20000) {
  struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
  };
  auto outcome = std::make_shared<Outcome>();
  [](QCoro::Task<T> t, std::shared_ptr<Outcome> o) -> QCoro::Task<void> {
    try {
      o->value.emplace(co_await std::move(t));
    } catch (...) {
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), outcome);
  QDeadlineTimer deadline(milliseconds);
  while (!outcome->done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!outcome->done) throw std::runtime_error("task did not finish in time");
  if (outcome->error) std::rethrow_exception(outcome->error);
  return std::move(*outcome->value);
}

// Runs the event loop until `done` holds (or a deadline that only guards
// against a hang).
template <typename Predicate>
bool spinUntil(Predicate done, int milliseconds = 5000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class StyleFileServer {
 public:
  struct File {
    int status = 200;
    QByteArray body;
  };

  StyleFileServer() : server_([this](const orvanta::testing::HttpRequest& r) { return answer(r); }) {}

  void put(const std::string& path, QByteArray body, int status = 200) { files_[path] = File{status, std::move(body)}; }
  void put(const std::string& path, const std::vector<std::uint8_t>& body) {
    put(path, QByteArray(reinterpret_cast<const char*>(body.data()), qsizetype(body.size())));
  }

  // Asked for paths that no put() names; nullopt answers 404.
  std::function<std::optional<File>(const std::string& path)> generate;

  std::string origin() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }
  std::string url(const std::string& path) const { return origin() + path; }

  // Paths (with their queries) in the order asked.
  std::vector<std::string> paths;
  std::vector<orvanta::testing::HttpRequest> requests;

  std::size_t count(const std::string& path) const { return std::count(paths.begin(), paths.end(), path); }

 private:
  QByteArray answer(const orvanta::testing::HttpRequest& request) {
    requests.push_back(request);
    const std::string target = request.path.toStdString();
    paths.push_back(target);
    auto found = files_.find(target);
    if (found == files_.end()) found = files_.find(target.substr(0, target.find('?')));
    std::optional<File> generated;
    if (found == files_.end() && generate) generated = generate(target);
    if (found == files_.end() && !generated) return respond(404, "Not Found", "missing");
    const File& file = generated ? *generated : found->second;
    if (file.status != 200) return respond(file.status, "Failed", "failed");
    const QByteArray range = request.header("range");
    if (range.startsWith("bytes=")) {
      const qsizetype dash = range.indexOf('-');
      const qsizetype first = range.mid(6, dash - 6).toLongLong();
      if (first >= file.body.size()) return respond(416, "Range Not Satisfiable", "");
      const qsizetype last = std::min<qsizetype>(range.mid(dash + 1).toLongLong(), file.body.size() - 1);
      return respond(206, "Partial Content", file.body.mid(first, last - first + 1));
    }
    return respond(200, "OK", file.body);
  }

  static QByteArray respond(int status, const char* reason, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
  }

  std::map<std::string, File> files_;
  orvanta::testing::LocalHttpServer server_;
};

}  // namespace tilevane::testing
