// WebRequest and FileDownload: the owners' side of a transfer, and address helpers.
#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/app/application.h"
#include "engine/net/transfer.h"

namespace kel {
namespace {

// Holds the setup that requests and downloads share. Callers must fill in the remaining fields
// before Submit, because they count as read-only once the worker has the transfer.
std::shared_ptr<WebRequest::Transfer> MakeTransfer(std::string url, WebRequestOptions options, std::size_t cap) {
  auto t = std::make_shared<WebRequest::Transfer>();
  t->url = std::move(url);
  t->options = options;
  // A caller can lower the cap but not raise it, and 0 means the cap itself: with a cap of 100,
  // maxBytes 30 gives 30, while 500 and 0 both give 100.
  t->limit = options.maxBytes > 0 ? std::min(options.maxBytes, cap) : cap;
  t->userAgent = Application::ProductName();  // read here, on the main thread, for the worker
  return t;
}

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  // One counter serves the whole process, so two downloads to the same target get different
  // temporary files: a/b.zip gives a/b.zip.part1 on the first call and a/b.zip.part2 on the
  // second.
  static std::atomic<unsigned> counter{0};
  auto name = path.filename().string() + ".part" + std::to_string(++counter);
  return path.parent_path() / name;
}

}  // namespace

std::string_view ToString(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
    case WebResult::Cancelled: return "Cancelled";
  }
  return "Unknown";
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
  std::size_t cap = options.body == WebBody::Image ? kMaxFileBytes : kMaxDocumentBytes;
  // The url is copied here because the request keeps its own string, which is moved out only at
  // the end.
  auto t = MakeTransfer(url, options, cap);
  net_detail::Submit(t);
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), std::move(t)));
}

WebRequest::WebRequest(std::string url, std::shared_ptr<Transfer> transfer)
    : url_(std::move(url)), transfer_(std::move(transfer)) {}

// Ownership of the transfer is shared, so the worker may still hold it after the request is gone.
WebRequest::~WebRequest() { net_detail::Cancel(transfer_); }

// The acquire load pairs with the worker's release store. The getters below test this first, so
// they read the outcome only after the worker has finished writing it.
bool WebRequest::IsDone() const { return transfer_->done.load(std::memory_order_acquire); }

WebResult WebRequest::Result() const { return IsDone() ? transfer_->result : WebResult::InProgress; }

long WebRequest::ResponseCode() const { return IsDone() ? transfer_->responseCode : 0; }

const std::string& WebRequest::Error() const {
  static const std::string kNone;
  return IsDone() ? transfer_->error : kNone;
}

const std::string& WebRequest::Text() const {
  static const std::string kNone;
  // Once done, the body is returned whatever the result was, so check Result() before relying on
  // it. The reference lives no longer than the transfer.
  return IsDone() ? transfer_->body : kNone;
}

std::vector<std::uint8_t> WebRequest::Bytes() const {
  const std::string& text = Text();
  return {text.begin(), text.end()};
}

const DecodedImage& WebRequest::Image() const {
  static const DecodedImage kNone;
  // Unlike Text(), this also needs Success; a failed request gives the empty image.
  return IsDone() && transfer_->result == WebResult::Success ? transfer_->image : kNone;
}

bool WebRequest::WaitUntilDone(double maxSeconds) const { return transfer_->WaitUntilDone(maxSeconds); }

std::unique_ptr<FileDownload> FileDownload::Start(std::string url, std::filesystem::path path,
                                                  Completion completion, WebRequestOptions options) {
  // Overrides the caller's choice, so a download never asks for an image body.
  options.body = WebBody::Text;
  auto t = MakeTransfer(url, options, kMaxFileBytes);
  t->isDownload = true;
  t->path = path;
  t->tempPath = TempPathFor(path);
  t->completion = std::move(completion);
  net_detail::Submit(t);
  return std::unique_ptr<FileDownload>(new FileDownload(std::move(t)));
}

FileDownload::FileDownload(std::shared_ptr<WebRequest::Transfer> transfer) : transfer_(std::move(transfer)) {}

FileDownload::~FileDownload() { net_detail::Cancel(transfer_); }

bool FileDownload::IsDone() const { return transfer_->done.load(std::memory_order_acquire); }

WebResult FileDownload::Result() const { return IsDone() ? transfer_->result : WebResult::InProgress; }

const std::string& FileDownload::Error() const {
  static const std::string kNone;
  return IsDone() ? transfer_->error : kNone;
}

long FileDownload::ResponseCode() const { return IsDone() ? transfer_->responseCode : 0; }

bool FileDownload::WaitUntilDone(double maxSeconds) const { return transfer_->WaitUntilDone(maxSeconds); }

std::string UrlEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 from going negative, which would break both isalnum
  // and the index into kHex. A space (0x20) becomes %20, and a two-byte UTF-8 letter becomes two
  // escapes.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string FileUrl(const std::filesystem::path& path) {
  std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
  std::string out = "file://";
  for (char c : absolute) {
    if (c == '/') {
      out += '/';
    } else {
      out += UrlEncode(std::string_view(&c, 1));
    }
  }
  return out;
}

}  // namespace kel
