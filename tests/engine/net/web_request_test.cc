// Web requests and downloads against a real server on 127.0.0.1 and real files.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/net/net.h"
#include "tests/support/loopback/loopback_server.h"
#include "tests/support/mapped_libraries.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

namespace kel {
namespace {

using test::LoopbackServer;

constexpr double kWait = 10.0;  // generous bound on real waits for loopback transfers

// Builds the string from the iterator pair, so zero bytes inside a PNG survive and the whole
// picture is served.
std::string Text(const test::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Replaces what the file held. The parent directory must already exist, since a stream does not
// create it. The temporary stream closes at the end of the statement, so the text is on file
// before the caller goes on.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so a missing download shows as a failed
// comparison with its expected text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sleeps in slices of at most 0.1 s until the in-flight count is zero. After ten seconds it
// returns without a word, so a test that depends on zero has to check the count itself.
void WaitForAllTransfers() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (NetworkTransfersInFlight() > 0 && std::chrono::steady_clock::now() < deadline)
    WaitForNetworkActivity(0.1);
}

class WebRequestTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so served paths, hit counts and files do not
  // carry over from one test to the next.
  LoopbackServer server;
  test::TempDir dir;
};

// libcurl is opened by the network worker for the first request, not by starting the program;
// requests to the loopback server then answer as before, the first one and the next.
TEST_F(WebRequestTest, TheNetworkLibraryOpensWithTheFirstRequest) {
  // A mapped library belongs to the whole process, so the "not yet open" half can only be seen if
  // no earlier test made a request.
  if (test::LibraryMapped("libcurl.so")) GTEST_SKIP() << "another test of this process used the network first";
  server.Serve("/first", "one");
  server.Serve("/second", "two");
  // Checked after the server is up and has its pages, so setting those up is shown not to open the
  // library either.
  EXPECT_FALSE(test::LibraryMapped("libcurl.so"));
  auto first = WebRequest::Get(server.Url("/first"));
  ASSERT_TRUE(first->WaitUntilDone(kWait));
  EXPECT_EQ(first->Result(), WebResult::Success) << first->Error();
  EXPECT_EQ(first->Text(), "one");
  EXPECT_TRUE(test::LibraryMapped("libcurl.so"));
  test::TempDir target;
  // No completion is passed here; the outcome is read from the handle alone.
  auto download = FileDownload::Start(server.Url("/second"), target / "second.txt", nullptr);
  ASSERT_TRUE(download->WaitUntilDone(kWait));
  EXPECT_EQ(download->Result(), WebResult::Success) << download->Error();
  EXPECT_EQ(ReadFile(target / "second.txt"), "two");
}

TEST_F(WebRequestTest, NetworkFailuresAreKeptApartFromErrorStatuses) {
  server.Serve("/ok", "hello", 200);
  server.Serve("/broken", "{\"partial\": true}", 500);
  // The reply is cut off by the server. Its row below expects status 200 together with
  // ConnectionError: a status that arrived does not make a broken transfer a success.
  server.Handle("/drop", [](const std::string&) { return LoopbackServer::Reply{200, "never", "text/plain", true}; });
  test::TempDir spaced;
  // The space in the directory name makes the request go through the escaping in FileUrl and back
  // to the real path.
  auto file = spaced.Path() / "a b" / "doc.txt";
  std::filesystem::create_directories(file.parent_path());
  WriteFile(file, "packaged");
  std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x";

  struct Case {
    std::string url;
    bool allowFile;
    WebResult result;
    long status;
    std::string text;
  };
  const Case cases[] = {
      {server.Url("/ok"), true, WebResult::Success, 200, "hello"},
      {server.Url("/broken"), true, WebResult::ProtocolError, 500, "{\"partial\": true}"},
      {server.Url("/missing"), true, WebResult::ProtocolError, 404, "not found"},
      {refused, true, WebResult::ConnectionError, 0, ""},
      {server.Url("/drop"), true, WebResult::ConnectionError, 200, ""},
      {FileUrl(file), true, WebResult::Success, 0, "packaged"},
      {FileUrl(spaced.Path() / "absent.txt"), true, WebResult::ConnectionError, 0, ""},
      {FileUrl(file), false, WebResult::ConnectionError, 0, ""},
      {"ftp://127.0.0.1/x", true, WebResult::ConnectionError, 0, ""},
      {"", true, WebResult::ConnectionError, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The same existing file appears in two rows: with allowFile it is read, without it the
    // request ends as a ConnectionError, just as for an absent file.
    auto request = WebRequest::Get(c.url, {.allowFile = c.allowFile});
    ASSERT_TRUE(request->WaitUntilDone(kWait));
    EXPECT_EQ(request->Result(), c.result) << request->Error();
    EXPECT_EQ(request->IsNetworkError(), c.result == WebResult::ConnectionError);
    EXPECT_EQ(request->ResponseCode(), c.status);
    // An error status still delivers its body, as the 500 and 404 rows show. After a
    // ConnectionError the text is not compared, so the empty strings in those rows claim nothing.
    if (c.result != WebResult::ConnectionError) {
      EXPECT_EQ(request->Text(), c.text);
    }
    // Error is empty exactly on success, so a ProtocolError must carry a message too.
    EXPECT_EQ(request->Error().empty(), c.result == WebResult::Success);
  }
}

TEST_F(WebRequestTest, FileAddressesEncodeWhatAnAddressCannotHold) {
  // Slashes stay as separators, while a literal percent sign becomes %25; left alone, "%d." could
  // be taken for the start of an escape.
  EXPECT_EQ(FileUrl("/tmp/a b/c%d.txt"), "file:///tmp/a%20b/c%25d.txt");
  EXPECT_EQ(UrlEncode("com.vantrel.kelvora"), "com.vantrel.kelvora");
  // Escaping & and = keeps a value in one piece inside a query string.
  EXPECT_EQ(UrlEncode("a b&c=d"), "a%20b%26c%3Dd");
}

TEST_F(WebRequestTest, ATimeLimitEndsAnUnansweredRequestAsANetworkFailure) {
  server.Serve("/slow", "late");
  server.Hold("/slow");
  // The limit of 0.2 s is far below kWait, so the wait succeeds only because the request ended
  // itself. The page stays held until the checks are done, so no late answer can take the place of
  // the timeout.
  auto request = WebRequest::Get(server.Url("/slow"), {.timeoutSeconds = 0.2});
  ASSERT_TRUE(request->WaitUntilDone(kWait));
  EXPECT_EQ(request->Result(), WebResult::ConnectionError);
  // The first letter is left out so that both "Timed out" and "timed out" match.
  EXPECT_NE(request->Error().find("imed out"), std::string::npos) << request->Error();
  server.Release();
}

// The cap is inclusive: 1000 bytes against 999 are refused, and so is one byte over
// kMaxDocumentBytes, the cap when none is given, while a body of exactly that size passes.
TEST_F(WebRequestTest, BodiesOverTheirCapAreRefused) {
  server.Serve("/small", std::string(1000, 'x'));
  server.Serve("/document", std::string(kMaxDocumentBytes + 1, 'x'));
  server.Serve("/just", std::string(kMaxDocumentBytes, 'x'));

  auto capped = WebRequest::Get(server.Url("/small"), {.maxBytes = 999});
  auto tooLarge = WebRequest::Get(server.Url("/document"));
  auto atCap = WebRequest::Get(server.Url("/just"));
  for (auto* r : {capped.get(), tooLarge.get(), atCap.get()}) ASSERT_TRUE(r->WaitUntilDone(kWait));
  EXPECT_EQ(capped->Result(), WebResult::DataProcessingError);
  EXPECT_EQ(tooLarge->Result(), WebResult::DataProcessingError);
  // The number is written out, 8 × 1024 × 1024, so a change to kMaxDocumentBytes has to be made
  // here as well.
  EXPECT_EQ(tooLarge->Error(), "body larger than 8388608 bytes");
  EXPECT_EQ(atCap->Result(), WebResult::Success);
  EXPECT_EQ(atCap->Text().size(), kMaxDocumentBytes);
}

TEST_F(WebRequestTest, ImagesAreDecodedAndOversizedOrBrokenOnesRefused) {
  // Two rows of three RGBA pixels, 3 × 2 × 4 = 24 bytes, each row in one colour.
  const std::vector<std::uint8_t> px = {200, 100, 50, 255, 200, 100, 50, 255, 200, 100, 50, 255,
                                        1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255};
  server.Serve("/pic.png", Text(test::PngBytes(3, 2, px)), 200, "image/png");
  // Only the claimed width is over the limit, by one; the data is still that of the small picture,
  // so the test needs no large file.
  server.Serve("/huge.png", Text(test::PngClaiming(test::PngBytes(3, 2, px), kMaxImageSide + 1, 1)), 200, "image/png");
  // Arrives with a good status, so the failure comes from decoding and is a DataProcessingError,
  // not a ProtocolError.
  server.Serve("/text", "not a picture");
  // A 23-byte TGA claiming 8192 x 8192: not a format taken from the network.
  server.Serve("/exit.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\0\x20\0\x20\x20\0\1\2\3\4\5", 23), 200, "image/x-tga");

  auto pic = WebRequest::Get(server.Url("/pic.png"), {.body = WebBody::Image});
  auto huge = WebRequest::Get(server.Url("/huge.png"), {.body = WebBody::Image});
  auto text = WebRequest::Get(server.Url("/text"), {.body = WebBody::Image});
  auto tga = WebRequest::Get(server.Url("/exit.tga"), {.body = WebBody::Image});
  for (auto* r : {pic.get(), huge.get(), text.get(), tga.get()}) ASSERT_TRUE(r->WaitUntilDone(kWait));

  ASSERT_EQ(pic->Result(), WebResult::Success) << pic->Error();
  const DecodedImage& image = pic->Image();
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  ASSERT_EQ(image.rgba.size(), 3u * 2u * 4u);
  // Red, green and blue differ in the first pixel, so swapped channels would show.
  EXPECT_EQ((std::vector<int>{image.rgba[0], image.rgba[1], image.rgba[2], image.rgba[3]}),
            (std::vector<int>{200, 100, 50, 255}));
  EXPECT_EQ(huge->Result(), WebResult::DataProcessingError);
  EXPECT_FALSE(huge->Image().IsValid());
  EXPECT_EQ(text->Result(), WebResult::DataProcessingError);
  EXPECT_EQ(tga->Result(), WebResult::DataProcessingError);
  EXPECT_FALSE(tga->Image().IsValid());
}

TEST_F(WebRequestTest, ADroppedRequestIsCancelledWithoutAnAnswer) {
  server.Serve("/held", "late");
  server.Hold("/held");
  // The loop below waits until the server has seen the request; dropped sooner, it might be
  // cancelled before it was ever sent.
  auto request = WebRequest::Get(server.Url("/held"));
  while (server.Hits("/held") == 0) std::this_thread::yield();
  // Giving up the handle is the cancellation. The page is still held, so the count can fall to
  // zero only because the transfer was abandoned, not because it was answered.
  request.reset();
  WaitForAllTransfers();
  EXPECT_EQ(NetworkTransfersInFlight(), 0u);
  server.Release();
}

TEST_F(WebRequestTest, ADownloadIsMovedIntoPlaceOnlyWhenComplete) {
  server.Serve("/file.bin", "0123456789");
  server.Serve("/error.bin", "error page", 500);
  // The directory "sub" does not exist yet; the download has to create it.
  auto target = dir / "sub" / "file.bin";
  auto kept = dir / "kept.bin";
  WriteFile(kept, "old");

  // Starts as "unset" because success reports an empty string: only a completion that really ran
  // can leave "" here.
  std::string okError = "unset", failError;
  std::thread::id okThread;
  auto ok = FileDownload::Start(server.Url("/file.bin"), target, [&](const std::string& e) {
    okError = e;
    okThread = std::this_thread::get_id();
  });
  // Aimed at a file that already exists: the error page must neither replace nor empty it.
  auto failed = FileDownload::Start(server.Url("/error.bin"), kept, [&](const std::string& e) { failError = e; });
  ASSERT_TRUE(ok->WaitUntilDone(kWait));
  ASSERT_TRUE(failed->WaitUntilDone(kWait));
  WaitForAllTransfers();  // the completions run right after the outcome is published

  EXPECT_EQ(ok->Result(), WebResult::Success);
  EXPECT_EQ(okError, "");
  // Completions run on a thread other than the caller's, so whatever they capture must outlive the
  // transfer.
  EXPECT_NE(okThread, std::this_thread::get_id());
  EXPECT_EQ(ReadFile(target), "0123456789");
  EXPECT_EQ(failed->Result(), WebResult::ProtocolError);
  EXPECT_EQ(failError, "HTTP 500");
  EXPECT_EQ(ReadFile(kept), "old");
  // Counts below "sub" too, where directories add nothing: file.bin and kept.bin make two.
  int files = 0;
  for (auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);  // no temporary file left behind
}

TEST_F(WebRequestTest, ACancelledDownloadLeavesNothingAndNeverCompletes) {
  // One MiB, held back until the download has been dropped.
  server.Handle("/big", [](const std::string&) { return LoopbackServer::Reply{200, std::string(1 << 20, 'x')}; });
  server.Hold("/big");
  bool completed = false;
  auto download = FileDownload::Start(server.Url("/big"), dir / "big.bin", [&](const std::string&) { completed = true; });
  while (server.Hits("/big") == 0) std::this_thread::yield();
  download.reset();
  // Waiting comes before the checks, as the cancelled transfer may still be winding down on the
  // worker, and before Release, so that the body cannot arrive and complete it.
  WaitForAllTransfers();
  server.Release();
  EXPECT_FALSE(completed);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace kel
