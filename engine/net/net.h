// net: web requests (http, https, file) and file downloads, run on the network worker thread.
//
//   auto request = WebRequest::Get(url, {.timeoutSeconds = 15});
//   co_await WaitFor(*request);                  // polled once a frame
//   if (request->IsNetworkError()) ...           // no connection, unreachable, timed out
//   else Use(request->ResponseCode(), request->Text());   // an error status still has a body
//
// A network-level failure (nothing answered) is kept apart from a reply that carries an error
// status (the server answered, with a body). Certificate checks are always on for https. A
// request or download dropped before it finishes is cancelled and its resources are freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace kel {

/// Largest body read into memory as text or bytes (configuration documents, small answers).
inline constexpr std::size_t kMaxDocumentBytes = 8u << 20;
/// Largest body of an image request, and largest file a download writes.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
/// Largest image width or height decoded.
inline constexpr int kMaxImageSide = 8192;

enum class WebResult {
  InProgress,
  Success,              // a reply with a status below 400 (or a file read)
  ConnectionError,      // network level: no connection, unreachable host, refused, timed out, TLS
  ProtocolError,        // the server replied with an error status (400 and above); the body is kept
  DataProcessingError,  // a reply arrived but its body was refused (too large, not an image)
  Cancelled,
};

/// "InProgress", "Success", … for log lines and reports.
std::string_view ToString(WebResult result);

/// A decoded picture: RGBA, 8 bits a channel, rows from the top.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool IsValid() const { return width > 0 && height > 0; }
};

enum class WebBody { Text, Image };

struct WebRequestOptions {
  /// Whole-request time limit in real seconds; 0 for none. Expiry is a ConnectionError.
  double timeoutSeconds = 0;
  /// Text: the body is kept as text/bytes (at most kMaxDocumentBytes). Image: the body (at most
  /// kMaxFileBytes) is decoded on the worker; an undecodable body is a DataProcessingError.
  WebBody body = WebBody::Text;
  /// Largest body accepted; 0 takes the body kind's cap.
  std::size_t maxBytes = 0;
  /// Whether file:// addresses are allowed. Addresses that come from outside (a server's
  /// document) are fetched with this off, so they can name nothing on the device.
  bool allowFile = true;
};

/// One GET. Create with Get; poll IsDone (or co_await WaitFor(*request)) on the main thread.
class WebRequest final : public Pollable {
 public:
  /// Starts the request at once on the network worker. An address that is not http, https or
  /// (when allowed) file ends as a ConnectionError.
  static std::unique_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});

  /// Cancels the request when it has not finished and frees its transfer.
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const override;
  /// InProgress until done.
  WebResult Result() const;
  /// Done with a network-level failure (ConnectionError).
  bool IsNetworkError() const { return Result() == WebResult::ConnectionError; }
  /// Done with status below 400 and an accepted body.
  bool Succeeded() const { return Result() == WebResult::Success; }
  /// The reply's HTTP status; 0 for file reads and when nothing answered.
  long ResponseCode() const;
  /// Why the request failed ("Couldn't connect to server", "HTTP 500", …); empty on success.
  const std::string& Error() const;
  /// The body as text (also set for error statuses); empty until done.
  const std::string& Text() const;
  /// The same body as bytes.
  std::vector<std::uint8_t> Bytes() const;
  /// The decoded picture of an Image request that succeeded; invalid otherwise.
  const DecodedImage& Image() const;
  const std::string& Url() const { return url_; }

  /// Blocks the calling thread until the request is done or `maxSeconds` pass (tools and tests;
  /// never in a frame). True when done.
  bool WaitUntilDone(double maxSeconds) const;

  struct Transfer;

 private:
  WebRequest(std::string url, std::shared_ptr<Transfer> transfer);
  std::string url_;
  std::shared_ptr<Transfer> transfer_;
};

/// Downloads an address to a file: the body goes to a temporary file beside `path`, which is
/// moved into place only when the whole body has arrived with a status below 400. On failure
/// nothing is left at the temporary path and `path` is untouched.
class FileDownload final : public Pollable {
 public:
  /// Called once on the network worker thread when the download ends; `error` is empty on
  /// success. Post game work to the main thread from here. Not called for a cancelled download.
  using Completion = std::function<void(const std::string& error)>;

  static std::unique_ptr<FileDownload> Start(std::string url, std::filesystem::path path,
                                             Completion completion = {}, WebRequestOptions options = {});
  /// Cancels an unfinished download (its completion is not called afterwards; a completion
  /// already running is waited for). Do not destroy a download from its own completion.
  ~FileDownload() override;
  FileDownload(const FileDownload&) = delete;
  FileDownload& operator=(const FileDownload&) = delete;

  bool IsDone() const override;
  WebResult Result() const;
  const std::string& Error() const;
  long ResponseCode() const;
  bool WaitUntilDone(double maxSeconds) const;

 private:
  explicit FileDownload(std::shared_ptr<WebRequest::Transfer> transfer);
  std::shared_ptr<WebRequest::Transfer> transfer_;
};

/// Decodes a JPEG or PNG picture held in memory (engine/ui's picture decoder). An invalid
/// image, with `error` set, for any other format, damaged data, or a picture above the caps
/// (kMaxPictureSide on a side, kMaxPicturePixels in all).
DecodedImage DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);

/// "file://" + the absolute path, with the characters an address cannot hold percent-encoded.
std::string FileUrl(const std::filesystem::path& path);
/// Percent-encodes everything but letters, digits and "-._~" (a query parameter's value).
std::string UrlEncode(std::string_view text);

/// Web requests and downloads not yet finished, across the process.
std::size_t NetworkTransfersInFlight();
/// Blocks until a request or download finishes or `maxSeconds` pass. Returns at once when
/// none is in flight or one has finished since the previous call. Headless runs call it
/// between frames so that the virtual clock does not run ahead of the network.
void WaitForNetworkActivity(double maxSeconds);

}  // namespace kel
