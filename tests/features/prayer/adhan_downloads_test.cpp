// Downloads of adhan recordings through the shared HTTP client against a
// local server, on virtual time; and the digest against FIPS 180-4 vectors.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <deque>

#include "adhan_fakes.h"
#include "core/net/http_client_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/prayer/application/adhan_downloads_controller.h"
#include "features/prayer/data/file_adhan_download_store.h"
#include "features/prayer/data/sha256_digest.h"
#include "qt_app.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using namespace std::chrono;

// The pieces grow as 1, 4, 13, 40 and so on, so their edges fall at odd places within SHA-256's
// 64-byte blocks. The 56-byte input arrives as 1, 4, 13 and 38 bytes; with its padding it no
// longer fits one block, which tests the step into a second.
TEST(AdhanDownloadDigest, FipsVectorsInUnevenChunks) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    Sha256Digest digest;
    std::size_t at = 0, step = 1;
    while (at < c.input.size()) {
      const std::size_t n = std::min(step, c.input.size() - at);
      digest.add(std::string_view(c.input).substr(at, n));
      at += n;
      step = step * 3 + 1;
    }
    EXPECT_EQ(digest.hexDigest(), c.digest) << c.input.size();
    // Reading the digest closes it: a later `add` throws instead of giving a hash of something
    // else.
    EXPECT_THROW(digest.add("x"), std::logic_error);
  }
  EXPECT_TRUE(Sha256Digest::isLowerHex(cases[1].digest));
  EXPECT_FALSE(Sha256Digest::isLowerHex(QByteArray(cases[1].digest).toUpper().toStdString()));
  EXPECT_FALSE(Sha256Digest::isLowerHex(""));
}

// Answers each request with the next scripted reply; closes the connection
// after it unless the reply holds it open (a stalled body).
class ScriptedServer {
 public:
  // `bytes` is the whole raw answer, status line and headers included, so a test can promise a
  // length it doesn't deliver or send a chunked body.
  struct Reply {
    QByteArray bytes;
    bool hold = false;
  };

  ScriptedServer() {
    // Port 0 lets the system pick a free port, so runs side by side don't collide; `url()` asks
    // for the number afterwards.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      // One signal can stand for several waiting connections, hence the loop until none is left.
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Each connection has its own buffer, kept alive by the handler below. A request head may
        // come in several reads and is answered only when its blank line has arrived.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
          buffer->append(socket->readAll());
          const auto end = buffer->indexOf("\r\n\r\n");
          if (end < 0) return;
          // Lower case lets tests look for a header without regard to its spelling. The head is
          // stored before the reply goes out, so the size of `heads` is the number of attempts so
          // far.
          heads.push_back(buffer->left(end).toLower());
          buffer->clear();
          // A request beyond the script gets a 500, so an unexpected attempt ends in an error and
          // not in a wait.
          const Reply reply = replies.empty() ? Reply{"HTTP/1.1 500 No\r\nContent-Length: 0\r\n\r\n"} : replies.front();
          if (!replies.empty()) replies.pop_front();
          socket->write(reply.bytes);
          socket->flush();
          // The socket still sends what was written before it closes. For a body shorter than
          // promised, this close is what tells the client that no more will come.
          if (!reply.hold) socket->disconnectFromHost();
        });
        // Deletion is put off to the event loop because the socket is still emitting its signal at
        // this point.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }

  std::string url(const char* path = "/a.mp3") const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
  }

  std::deque<Reply> replies;
  std::vector<QByteArray> heads;

 private:
  // Declared last, so the server and the sockets it owns are destroyed before the containers their
  // handlers use.
  QTcpServer server_;
};

// Pass `length` to promise another size than the body has: `ok(body.left(99), 100)` sends 99 bytes
// under a header that says 100.
QByteArray ok(const QByteArray& body, std::optional<qint64> length = std::nullopt) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length.value_or(body.size())) + "\r\n\r\n" + body;
}

// Uses Qt's hash and not `Sha256Digest`, so a mistake in that class can't cancel itself out in the
// expected values.
std::string sha(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

class AdhanDownloads : public ::testing::Test {
 protected:
  AdhanDownloads() {
    testing::qtApp();
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        adhanDownloadStoreProvider.overrideWithValue(std::shared_ptr<AdhanDownloadStore>(store)),
    });
  }

  // Runs the event loop until `done`, virtual time keeping pace with real
  // time (so a slow first connection never meets a virtual deadline).
  template <class F>
  bool pump(F done) {
    // At most 300 rounds, each advancing the clock by 100 ms, give up after 30 s of virtual time.
    // The result of the last `done()` tells the caller whether it ended or ran out of rounds.
    for (int i = 0; i < 300 && !done(); ++i) {
      testing::processEventsUntil(done, 100);
      if (!done()) time->advance(100ms);
    }
    return done();
  }

  // The id is fixed because `target()` and `partLeft()` look for files of that name.
  Muezzin reciter(std::string url, std::string digest, std::int64_t size = 0) {
    Muezzin m;
    m.id = "nur-x";
    m.name = "X";
    m.audioUrl = std::move(url);
    m.sha256 = std::move(digest);
    m.sizeBytes = size;
    return m;
  }

  // Downloads through the store; the failure's text, or empty on success.
  std::string download(const Muezzin& m) {
    // The task keeps its exception in `out->error`, and it is thrown again below to get at its
    // text. `progress` is not cleared here, so a test with several downloads finds the values of
    // all of them.
    auto out = testing::start(store->download(m, [this](double f) { progress.push_back(f); }));
    EXPECT_TRUE(pump([&] { return out->done; }));
    if (!out->error) return {};
    try {
      std::rethrow_exception(out->error);
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  QString target() const { return QDir(dir.path()).filePath("adhan/nur-x.mp3"); }
  bool partLeft() const { return QFile::exists(target() + ".part"); }

  // The application object must exist before the network objects below.
  const bool appReady_ = (testing::qtApp(), true);
  QTemporaryDir dir;
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(sys_days{2025y / 3 / 10});
  std::shared_ptr<net::HttpClient> client = net::makeQtHttpClient(time);
  // The store is built from the client, the folder and the clock, which must therefore be declared
  // above it. The policy lets it fetch plain http from the local server, which has no certificate.
  std::shared_ptr<FileAdhanDownloadStore> store = std::make_shared<FileAdhanDownloadStore>(
      client, dir.path(), time, FileAdhanDownloadStore::Policy{.allowLoopbackHttp = true});
  std::unique_ptr<state::ProviderContainer> scope;
  ScriptedServer server;
  std::vector<double> progress;
};

TEST_F(AdhanDownloads, ARecordingArrivesThroughAPartFileWithProgress) {
  const QByteArray body(300000, 'x');
  server.replies = {{ok(body)}};
  EXPECT_EQ(download(reciter(server.url(), sha(body))), "");
  ASSERT_EQ(server.heads.size(), 1u);
  // Length, progress and digest refer to the bytes of the recording itself. A compressed transfer
  // would make `Content-Length` count something else.
  EXPECT_TRUE(server.heads[0].contains("accept-encoding: identity"));
  QFile file(target());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), body);
  EXPECT_FALSE(partLeft());
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0);
  // 1.0 is kept for the last report, so a caller can take it as the end of the download.
  for (std::size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LT(progress[i], 1.0);
  auto path = testing::start(store->pathOf("nur-x"));
  // Two levels of optional: the outer one says that the task has finished, the inner one that
  // there is a recording.
  ASSERT_TRUE(path->value && *path->value);
  EXPECT_EQ(**path->value, QDir::toNativeSeparators(QFileInfo(target()).absoluteFilePath()).toStdString());
}

TEST_F(AdhanDownloads, AShortBodyIsRetriedOnceAndTheOldFileStays) {
  QDir().mkpath(QDir(dir.path()).filePath("adhan"));
  QFile old(target());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  const QByteArray body(100, 'y');
  // Both attempts deliver 99 of 100 promised bytes and close. The two recorded heads show one
  // retry and no third try.
  server.replies = {{ok(body.left(99), 100)}, {ok(body.left(99), 100)}};
  EXPECT_EQ(download(reciter(server.url(), sha(body))), "Incomplete adhan download");
  EXPECT_EQ(server.heads.size(), 2u);
  EXPECT_NE(std::find(progress.begin(), progress.end(), 0.0), progress.end()) << "0 before the retry";
  EXPECT_FALSE(partLeft());
  // Opened again by its path, so this reads whatever lies there now. The old recording may be
  // replaced only by a complete new one.
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old");
}

TEST_F(AdhanDownloads, StatusDigestAndSizeFailuresAreNotRetried) {
  const QByteArray body(1000, 'z');
  // The wrong body has the right length, so only the digest can tell it apart. The last reply
  // promises 41943040 bytes, which is 40 MiB, but sends 1000; the expected error names the limit
  // and not an incomplete download, so the promised length decides.
  struct Case {
    QByteArray reply;
    std::string error;
  } cases[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!", "HTTP 404"},
      {ok(QByteArray(1000, 'q')), "SHA-256 mismatch"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 41943040\r\n\r\n" + body, "the recording is larger than 32 MiB"},
  };
  for (const auto& c : cases) {
    server.heads.clear();
    // A good reply waits behind each bad one. A retry would use it and succeed, so the expected
    // error also proves that there was none.
    server.replies = {{c.reply}, {ok(body)}};
    EXPECT_EQ(download(reciter(server.url(), sha(body))), c.error);
    EXPECT_EQ(server.heads.size(), 1u) << c.error;
    EXPECT_FALSE(partLeft()) << c.error;
    EXPECT_FALSE(QFile::exists(target())) << c.error;
  }
}

// Every byte arrived and matched, but the disk took none of them (here the
// ".part" file leads to /dev/full, so only the flush fails): the download is
// a failure, not a verified recording, and nothing is put in place.
TEST_F(AdhanDownloads, BytesTheDiskDidNotTakeNeverCountAsVerified) {
  if (!QFileInfo(QStringLiteral("/dev/full")).exists()) GTEST_SKIP() << "no /dev/full on this system";
  const QDir folder(QDir(dir.path()).filePath("adhan"));
  ASSERT_TRUE(folder.mkpath("."));
  // Opening the ".part" name follows the link, so the download writes to the device without
  // knowing it.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), target() + ".part"));
  const QByteArray body(1000, 'w');
  server.replies = {{ok(body)}, {ok(body)}};
  EXPECT_EQ(download(reciter(server.url(), sha(body))), "the download could not be written");
  EXPECT_EQ(server.heads.size(), 1u) << "a file error is not retried";
  // `exists()` follows a link while `isSymLink()` looks at the entry itself; both must be false to
  // show that nothing has the final name, not even the moved link.
  EXPECT_FALSE(QFileInfo(target()).exists() || QFileInfo(target()).isSymLink());
  EXPECT_FALSE(QFileInfo(target() + ".part").isSymLink());
}

TEST_F(AdhanDownloads, AStalledBodyTimesOutAndIsRetriedOnce) {
  const QByteArray body(100, 's');
  // Ten of 100 bytes arrive and the connection stays open, so neither a close nor an error ends
  // the attempt; only the clock can.
  server.replies = {{ok(body.left(10), 100), true}, {ok(body.left(10), 100), true}};
  auto out = testing::start(store->download(reciter(server.url(), sha(body)), {}));
  // Each attempt stalls after its first bytes; 30 s without a chunk end it.
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    ASSERT_TRUE(testing::processEventsUntil([&] { return server.heads.size() == attempt; }, 10000));
    // The condition is never true, so this simply runs the event loop for 100 ms of real time. The
    // first bytes can reach the client before the clock jumps; otherwise the jump could hit an
    // earlier stage of the request.
    testing::processEventsUntil([] { return false; }, 100);
    time->advance(31s);
    // After the first attempt a new head shows the retry; after the second, `done` shows the end.
    ASSERT_TRUE(pump([&] { return out->done || server.heads.size() > attempt; }));
  }
  ASSERT_TRUE(out->done);
  EXPECT_TRUE(out->error);
  EXPECT_EQ(server.heads.size(), 2u);
  EXPECT_FALSE(partLeft());
}

TEST_F(AdhanDownloads, AnUnknownSizeReportsNoProgressUntilTheEnd) {
  const QByteArray body(5000, 'u');
  // A chunk's size is written in hexadecimal, 5000 as 1388, and a chunk of size 0 ends the body.
  // No header gives the total, and the reciter's own size is 0 too, so no fraction can be worked
  // out.
  server.replies = {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(body.size(), 16) +
                     "\r\n" + body + "\r\n0\r\n\r\n"}};
  EXPECT_EQ(download(reciter(server.url(), sha(body))), "");
  EXPECT_EQ(progress, std::vector<double>{1.0});
}

TEST_F(AdhanDownloads, RefusedBeforeAnyNetworkAccess) {
  const std::string digest = sha("x");
  // The ftp address points to the loopback, so the exception for tests covers plain http there and
  // not every scheme. A digest in upper case is refused like a missing one.
  struct Case {
    Muezzin m;
    std::string error;
  } cases[] = {
      {reciter("http://example.com/a.mp3", digest), "adhan downloads must use https"},
      {reciter("ftp://127.0.0.1/a.mp3", digest), "adhan downloads must use https"},
      {reciter(server.url(), ""), "no valid sha256 for nur-x"},
      {reciter(server.url(), QByteArray::fromStdString(digest).toUpper().toStdString()), "no valid sha256 for nur-x"},
  };
  for (const auto& c : cases) EXPECT_EQ(download(c.m), c.error);
  Muezzin noUrl = reciter(server.url(), digest);
  noUrl.audioUrl.reset();
  EXPECT_EQ(download(noUrl), "no audio url for nur-x");
  for (const char* id : {"..", "a/b", "a\\b", "c:x", "CON", "nul"}) {
    Muezzin bad = reciter(server.url(), digest);
    bad.id = id;
    EXPECT_EQ(download(bad), "not a plain reciter id") << id;
    const auto located = testing::start(store->pathOf(id));
    ASSERT_TRUE(located->value);
    // For a bad id `pathOf` finishes with no path, where `download` fails with an error.
    EXPECT_FALSE(*located->value) << id;
  }
  // Built without a policy, so the default applies: the same address that works in the other tests
  // is refused.
  FileAdhanDownloadStore strict(client, dir.path(), time);
  auto refused = testing::start(strict.download(reciter(server.url(), digest), {}));
  EXPECT_TRUE(pump([&] { return refused->done; }));
  EXPECT_TRUE(refused->error) << "plain http to the loopback only where a test allows it";
  // Checked once at the end, this covers every call above that was given the local server's
  // address.
  EXPECT_TRUE(server.heads.empty());
}

TEST_F(AdhanDownloads, TheListHoldsOnlyRecordings) {
  const QDir folder(QDir(dir.path()).filePath("adhan"));
  folder.mkpath(".");
  // Only "a.mp3" qualifies. The others are an unfinished part, an ending in upper case, a device
  // name and an id with a space; the folder "e.mp3" made below has a good name but is not a file.
  for (const char* name : {"a.mp3", "b.mp3.part", "c.MP3", "CON.mp3", "d e.mp3"}) {
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  folder.mkpath("e.mp3");
  auto listed = testing::start(store->downloaded());
  EXPECT_EQ(listed->value, (std::optional<std::set<std::string>>(std::set<std::string>{"a"})));
}

TEST_F(AdhanDownloads, TheControllerKeepsOneDownloadPerReciterAndItsFailure) {
  const QByteArray body(2000, 'c');
  // One reply is enough, because the second call must not reach the server.
  server.replies = {{ok(body)}};
  auto& downloads = scope->read(adhanDownloadsProvider.notifier());
  auto first = testing::start(downloads.download(reciter(server.url(), sha(body))));
  // Started before the event loop has run, so the first download is certainly still under way. The
  // call returns false at once and neither waits for the first nor starts another.
  auto second = testing::start(downloads.download(reciter(server.url(), sha(body))));
  ASSERT_TRUE(second->done);
  EXPECT_EQ(second->value, false);
  EXPECT_TRUE(scope->read(adhanDownloadsProvider).progress.contains("nur-x"));
  ASSERT_TRUE(pump([&] { return first->done; }));
  EXPECT_EQ(first->value, true);
  auto state = scope->read(adhanDownloadsProvider);
  EXPECT_TRUE(state.downloaded.contains("nur-x"));
  EXPECT_TRUE(state.progress.empty());

  server.replies = {{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}};
  // The reciter is already downloaded, yet the call goes to the server again, as its 404 shows.
  // The failure is kept under the reciter's id, where a screen can read it after the task has
  // ended.
  auto failed = testing::start(downloads.download(reciter(server.url(), sha(body))));
  ASSERT_TRUE(pump([&] { return failed->done; }));
  EXPECT_EQ(failed->value, false);
  EXPECT_EQ(scope->read(adhanDownloadsProvider).failed.at("nur-x"), AdhanDownloadFailure::other);

  // Removal finishes without the event loop, and must clear both the entry in the state and the
  // file on disk.
  auto removed = testing::start(downloads.remove("nur-x"));
  ASSERT_TRUE(removed->done);
  EXPECT_FALSE(scope->read(adhanDownloadsProvider).downloaded.contains("nur-x"));
  EXPECT_FALSE(QFile::exists(target()));
}

}  // namespace
}  // namespace orvanta
