#pragma once
// File downloads over http and https, one file at a time per downloader.
//
// createDownloadFileTask queues a task; the downloader fetches one task at a time, in order, on a
// worker thread of its own. The body goes to "<storagePath>.tmp" next to the target; only when the
// transfer completed and the final HTTP status is 2xx is the file flushed and renamed over the
// target, so the target is always either the previous file or the whole new one. A task that
// names an expected MD5 digest is renamed into place only when the body's digest matches it. A
// failed, cut or mismatched download removes the temporary file and leaves the target as it was
// (or absent). The parent folder of the target is created when missing.
// Limits: those of HttpClient (http and https only, TLS verified, at most 5 redirects), the
// time-outs and the size limit of DownloaderHints. A body without a length that ends with a closed
// connection cannot be told from a cut one; such downloads count as complete (callers check
// digests).
// Callbacks run on the main thread through engine/net/MainThread.h; they are read when they run,
// so each may be replaced at any time (also from inside a callback). Destroying the downloader
// cancels its running and queued tasks: no callback runs afterwards. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

namespace detail { struct DownloaderState; }

struct DownloadTask {
    std::string identifier;   // the caller's, returned as given
    std::string requestURL;
    std::string storagePath;  // the target file
    std::string expectedMd5;  // 32 lowercase hexadecimal digits, or empty: not checked
};

struct DownloaderHints {
    int connectTimeout = 30;                      // seconds, longest wait for the connection
    int readTimeout = 60;                         // seconds without any byte arriving
    int totalTimeout = 0;                         // seconds for the whole file; 0: no limit
    int64_t maxFileSize = 256ll * 1024 * 1024;    // bytes; a larger body fails the task
};

class Downloader {
public:
    // Error kinds passed as errorCode; errorCodeInternal then holds the detail named here.
    enum ErrorCode : int {
        kErrorNetwork = 1,      // CURLcode: no connection, time-out, cut transfer, refused redirect...
        kErrorHttpStatus = 2,   // the final HTTP status (not 2xx)
        kErrorFile = 3,         // errno: the folder, the temporary file or the rename failed
        kErrorInvalidTask = 4,  // 0: empty URL or storage path, or a URL that is not http(s)://
        kErrorChecksum = 5,     // 0: the whole body arrived but its MD5 is not the expected one
    };

    explicit Downloader(const DownloaderHints& hints = {});
    ~Downloader();  // cancels; no callback afterwards; the temporary file is removed before return
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Queues the download of `url` to the file `storagePath`. The task's callbacks come later, on
    // the main thread, never from inside this call.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                                               const std::string& identifier = "");
    // The same, renamed into place only when the body's MD5 (lowercase hexadecimal) equals
    // `expectedMd5` exactly; otherwise the task fails with kErrorChecksum and the target stays.
    std::shared_ptr<const DownloadTask> createVerifiedDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& expectedMd5,
                                                                       const std::string& identifier = "");

    // Success: the file is in place at task.storagePath.
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    // Failure: no file at task.storagePath other than the one that was there before.
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;
    // Bytes since the last call, bytes so far and the announced length (-1 when unknown). Totals
    // grow with every call; the last call before success reports the whole body (when not empty).
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;

private:
    std::shared_ptr<detail::DownloaderState> _state;
};

}  // namespace engine::net
