/*
 * Downloads files one at a time over a curl worker thread and reports progress and results on the
 * main thread. startNext takes the front of the queue and submits a DownloadTransfer, which writes
 * the body to a temporary file, judges the result and posts the outcome; deliverOutcome then
 * starts the next task and calls the user's callback. The queue and DownloaderState belong to the
 * main thread, and the two sides share only the atomics in ProgressCounters. Posted calls carry
 * the task id, so one that arrives after its task is over is dropped.
 */
#include "engine/net/Downloader.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <utility>

#include "engine/base/Log.h"
#include "engine/net/MainThread.h"
#include "engine/net/detail/CurlWorker.h"

namespace engine::net {
namespace detail {

// Counters of the running task, written by the worker and read by the main thread. `pending` is
// set while a progress report is on its way, so a fast transfer posts one report per main-thread
// turn instead of one per received chunk.
struct ProgressCounters {
    std::atomic<int64_t> total{0};
    // -1 until the first chunk arrives, and afterwards too when the response gives no length.
    std::atomic<int64_t> expected{-1};
    std::atomic<bool> pending{false};
};

// Main-thread side of a downloader. Completions on their way hold a weak reference and check
// `owner`, which the destructor clears.
struct DownloaderState {
    Downloader* owner = nullptr;
    DownloaderHints hints;
    // Null once the destructor has begun, which also keeps startNext from submitting anything.
    std::unique_ptr<CurlWorker> worker;
    struct Queued {
        uint64_t id;
        std::shared_ptr<const DownloadTask> task;
    };
    std::deque<Queued> queue;
    uint64_t nextId = 1;
    // Ids start at 1, so 0 can mean idle.
    uint64_t currentId = 0;  // 0: no task running
    std::shared_ptr<const DownloadTask> current;
    std::shared_ptr<ProgressCounters> progress;
    int64_t reported = 0;  // total bytes of the last progress report
};

struct DownloadOutcome {
    bool succeeded = false;
    int errorCode = 0;
    int errorCodeInternal = 0;
    std::string errorStr;
};

}  // namespace detail

namespace {

using detail::DownloaderState;
using detail::DownloadOutcome;
using detail::ProgressCounters;

// Declared early because deliverOutcome starts the next task, while the definition needs
// DownloadTransfer.
void startNext(const std::shared_ptr<DownloaderState>& state);

bool is2xx(long status) { return status >= 200 && status < 300; }

// Reports the bytes received since the last report, if any. False when the downloader was
// destroyed by the callback.
bool reportProgress(const std::shared_ptr<DownloaderState>& state) {
    state->progress->pending.store(false);  // first: a chunk arriving after this posts again
    const int64_t total = state->progress->total.load();
    // Nothing new arrived, for instance when an earlier report already covered these bytes. With
    // 3000 reported and 5000 received, the callback gets a delta of 2000 and a total of 5000.
    if (total <= state->reported) return true;
    const int64_t delta = total - state->reported;
    state->reported = total;
    auto callback = state->owner->onTaskProgress;  // a copy: the callback may replace itself
    // Holds the task for the call, since the callback may destroy the downloader, which resets
    // `current`.
    const std::shared_ptr<const DownloadTask> task = state->current;
    if (callback) callback(*task, delta, total, state->progress->expected.load());
    return state->owner != nullptr;
}

void deliverProgress(const std::weak_ptr<DownloaderState>& weak, uint64_t id) {
    // The strong reference keeps the state alive to the end of this function even if a callback
    // destroys the downloader.
    std::shared_ptr<DownloaderState> state = weak.lock();
    if (!state || !state->owner || state->currentId != id) return;
    reportProgress(state);
}

void deliverOutcome(const std::weak_ptr<DownloaderState>& weak, uint64_t id, const DownloadOutcome& outcome) {
    std::shared_ptr<DownloaderState> state = weak.lock();
    if (!state || !state->owner || state->currentId != id) return;
    // Bytes not yet reported go out first, so the progress total is complete before the success
    // callback. A failed task skips this.
    if (outcome.succeeded && !reportProgress(state)) return;
    if (state->currentId != id) return;
    // The running task is taken out and its fields are cleared before startNext, which does
    // nothing while currentId is not 0.
    const std::shared_ptr<const DownloadTask> task = std::move(state->current);
    state->currentId = 0;
    state->progress.reset();
    startNext(state);  // queued tasks keep their place before tasks the callback creates
    if (outcome.succeeded) {
        auto callback = state->owner->onFileTaskSuccess;
        if (callback) callback(*task);
    } else {
        auto callback = state->owner->onTaskError;
        if (callback) callback(*task, outcome.errorCode, outcome.errorCodeInternal, outcome.errorStr);
    }
}

// One file task on the worker thread: body into "<target>.tmp", renamed over the target on success.
class DownloadTransfer final : public detail::Transfer {
public:
    // Takes copies of the task and the limits, so the worker thread never reads the main thread's
    // state. The state is held weakly: it owns the worker, and a strong reference here would keep
    // it alive from the inside.
    DownloadTransfer(uint64_t id, std::weak_ptr<DownloaderState> state, DownloadTask task,
                     const DownloaderHints& hints, std::shared_ptr<ProgressCounters> progress)
        : _id(id), _state(std::move(state)), _task(std::move(task)), _progress(std::move(progress)) {
        _limits.connectTimeout = hints.connectTimeout;
        _limits.readTimeout = hints.readTimeout;
        _limits.totalTimeout = hints.totalTimeout;
        _limits.maxBodyBytes = hints.maxFileSize;
        _tempPath = _task.storagePath + ".tmp";
    }
    // After a successful commit there is neither an open descriptor nor a temporary file left, so
    // this does not touch the target.
    ~DownloadTransfer() override {
        discardTemporary();
        if (_digest) EVP_MD_CTX_free(_digest);
    }

    // Each refusal stores its reason in _invalid or _fileErrno, where judge looks before it
    // considers the curl result.
    bool begin(CURL* easy) override {
        if (_task.requestURL.empty() || _task.storagePath.empty() || _task.storagePath.back() == '/') {
            _invalid = "empty URL or storage path";
            return false;
        }
        // Turns away other schemes before any file or folder is created.
        if (!detail::hasHttpScheme(_task.requestURL)) {
            _invalid = "only http:// and https:// URLs are accepted";
            return false;
        }
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(_task.storagePath).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
            std::filesystem::create_directories(parent, ec);
            if (ec) {
                _fileErrno = ec.value();
                _fileWhat = "cannot create the folder " + parent.string();
                return false;
            }
        }
        // A temporary file left by an earlier run (power loss) goes first; O_EXCL then makes sure
        // the file written is our own new one.
        ::unlink(_tempPath.c_str());
        _fd = ::open(_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (_fd < 0) {
            _fileErrno = errno;
            _fileWhat = "cannot create " + _tempPath;
            return false;
        }
        // From here on the temporary file is ours, and discardTemporary may delete it.
        _tempCreated = true;
        if (!_task.expectedMd5.empty()) {
            _digest = EVP_MD_CTX_new();
            if (!_digest || EVP_DigestInit_ex(_digest, EVP_md5(), nullptr) != 1) {
                _invalid = "cannot compute MD5 digests";
                return false;
            }
        }
        _easy = easy;
        detail::applyCommonOptions(easy, _limits, _errorBuffer);
        curl_easy_setopt(easy, CURLOPT_URL, _task.requestURL.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadTransfer::onBody);
        // onBody is static, as curl takes a plain function pointer; it gets the object back
        // through this pointer.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        return true;
    }

    void finish(CURL* easy, CURLcode result) override {
        DownloadOutcome outcome = judge(easy, result);
        // commit can still turn a success into a file error, so the outcome is tested again
        // afterwards.
        if (outcome.succeeded) commit(outcome);
        if (!outcome.succeeded) {
            discardTemporary();
            logAt(LogLevel::Warning, "Downloader: %s failed: %s", detail::urlForLog(_task.requestURL).c_str(),
                  outcome.errorStr.c_str());
        }
        // Captures copies only, since the transfer may be gone by the time the main thread runs
        // this.
        postToMainThread([state = _state, id = _id, outcome = std::move(outcome)] { deliverOutcome(state, id, outcome); });
    }

    // Posts no outcome, so a cancelled task brings no callback.
    void cancelled() override { discardTemporary(); }

private:
    // The order of the tests matters. When onBody returns 0, curl reports only a general write
    // error, so the exact causes (a file error, a bad status) are tested before the curl result.
    // The digest is compared last, on a complete body.
    DownloadOutcome judge(CURL* easy, CURLcode result) const {
        DownloadOutcome o;
        long status = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (!_invalid.empty()) {
            o.errorCode = Downloader::kErrorInvalidTask;
            o.errorStr = _invalid;
        } else if (_fileErrno != 0) {
            o.errorCode = Downloader::kErrorFile;
            o.errorCodeInternal = _fileErrno;
            o.errorStr = _fileWhat + ": " + std::strerror(_fileErrno);
        } else if (_badStatus != 0 || (result == CURLE_OK && !is2xx(status))) {
            o.errorCode = Downloader::kErrorHttpStatus;
            o.errorCodeInternal = static_cast<int>(_badStatus != 0 ? _badStatus : status);
            o.errorStr = "HTTP status " + std::to_string(o.errorCodeInternal);
        } else if (result != CURLE_OK) {
            o.errorCode = Downloader::kErrorNetwork;
            o.errorCodeInternal = static_cast<int>(result);
            o.errorStr = _overLimit ? "file larger than " + std::to_string(_limits.maxBodyBytes) + " bytes"
                                    : detail::describeFailure(result, _errorBuffer);
        } else if (!_task.expectedMd5.empty() && bodyDigest() != _task.expectedMd5) {
            o.errorCode = Downloader::kErrorChecksum;
            o.errorStr = "MD5 " + bodyDigest() + " is not the expected " + _task.expectedMd5;
        } else {
            o.succeeded = true;
        }
        return o;
    }

    // The lowercase hexadecimal MD5 of the body received (computed once, at the end).
    std::string bodyDigest() const {
        // The context can be finalized only once, so the text is kept; judge asks for it twice
        // when the digests differ.
        if (_digestHex.empty() && _digest) {
            unsigned char bytes[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            if (EVP_DigestFinal_ex(_digest, bytes, &length) == 1) {
                static const char kHex[] = "0123456789abcdef";
                for (unsigned int i = 0; i < length; ++i) {
                    // High half first: byte 0xAF becomes "af".
                    _digestHex += kHex[bytes[i] >> 4];
                    _digestHex += kHex[bytes[i] & 15];
                }
            } else {
                // Not empty, so finalizing is not tried again, and it cannot equal a real digest.
                _digestHex = "(none)";
            }
        }
        return _digestHex;
    }

    // Flushes and closes the temporary file and renames it over the target.
    void commit(DownloadOutcome& o) {
        const char* step = nullptr;
        // Flushed before the rename, so the target name is not given to a file whose data has not
        // reached the disk.
        if (::fsync(_fd) != 0) step = "cannot flush ";
        const int closed = ::close(_fd);
        // Cleared whether or not close succeeded, so discardTemporary does not close the same
        // number again.
        _fd = -1;
        if (!step && closed != 0) step = "cannot close ";
        if (!step && std::rename(_tempPath.c_str(), _task.storagePath.c_str()) != 0) step = "cannot rename to ";
        if (!step) {
            _tempCreated = false;  // it is the target now
            return;
        }
        const int error = errno;
        o.succeeded = false;
        o.errorCode = Downloader::kErrorFile;
        o.errorCodeInternal = error;
        o.errorStr = std::string(step) + _task.storagePath + ": " + std::strerror(error);
    }

    // Can be called repeatedly: finish, cancelled and the destructor all use it, and each step
    // clears its own mark.
    void discardTemporary() {
        if (_fd >= 0) {
            ::close(_fd);
            _fd = -1;
        }
        if (_tempCreated) {
            ::unlink(_tempPath.c_str());
            _tempCreated = false;
        }
    }

    // Runs on the worker for each chunk. Returning anything other than the chunk's size makes curl
    // abort the transfer, which is how the failures below stop it.
    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<DownloadTransfer*>(self);
        const size_t n = size * count;
        if (t->_received == 0) {
            // The first bytes of the final response (curl skips the bodies of followed redirects):
            // an error page is not written into the file.
            long status = 0;
            curl_easy_getinfo(t->_easy, CURLINFO_RESPONSE_CODE, &status);
            if (!is2xx(status)) {
                t->_badStatus = status;
                return 0;
            }
            curl_off_t expected = -1;
            curl_easy_getinfo(t->_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            t->_progress->expected.store(expected >= 0 ? static_cast<int64_t>(expected) : -1);
        }
        // Tested before writing, so the file never exceeds the limit: with a limit of 1000 and 900
        // received, a chunk of 200 is refused whole. 0 means no limit.
        if (t->_limits.maxBodyBytes > 0 && t->_received + static_cast<int64_t>(n) > t->_limits.maxBodyBytes) {
            t->_overLimit = true;
            return 0;
        }
        size_t written = 0;
        // write may take only part of the data, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        while (written < n) {
            const ssize_t w = ::write(t->_fd, data + written, n - written);
            if (w < 0) {
                if (errno == EINTR) continue;
                t->_fileErrno = errno;
                t->_fileWhat = "cannot write " + t->_tempPath;
                return 0;
            }
            written += static_cast<size_t>(w);
        }
        if (t->_digest) EVP_DigestUpdate(t->_digest, data, n);
        t->_received += static_cast<int64_t>(n);
        t->_progress->total.store(t->_received);
        // The total is stored before `pending` is tested, and reportProgress clears `pending`
        // before it reads the total. In this order a chunk is either seen by the report under way
        // or posts a new one.
        if (!t->_progress->pending.exchange(true)) {
            postToMainThread([state = t->_state, id = t->_id] { deliverProgress(state, id); });
        }
        return n;
    }

    const uint64_t _id;
    const std::weak_ptr<DownloaderState> _state;
    const DownloadTask _task;
    const std::shared_ptr<ProgressCounters> _progress;
    detail::TransferLimits _limits;
    std::string _tempPath;
    CURL* _easy = nullptr;
    int _fd = -1;
    bool _tempCreated = false;
    // A member, because curl writes into it during the transfer and judge reads it afterwards.
    char _errorBuffer[CURL_ERROR_SIZE] = {};
    int64_t _received = 0;
    long _badStatus = 0;
    std::string _invalid;  // why begin() refused the task
    bool _overLimit = false;
    int _fileErrno = 0;
    std::string _fileWhat;
    EVP_MD_CTX* _digest = nullptr;     // only when the task names an expected digest
    mutable std::string _digestHex;    // bodyDigest(), once finished
};

void startNext(const std::shared_ptr<DownloaderState>& state) {
    // Can be called at any time: it does nothing while a task runs, the queue is empty or the
    // worker is gone.
    if (state->currentId != 0 || state->queue.empty() || !state->worker) return;
    DownloaderState::Queued next = std::move(state->queue.front());
    state->queue.pop_front();
    state->currentId = next.id;
    state->current = next.task;
    // Fresh counters for each task, so a transfer that is finishing cannot add to the numbers of
    // the next.
    state->progress = std::make_shared<ProgressCounters>();
    state->reported = 0;
    state->worker->submit(std::make_unique<DownloadTransfer>(next.id, state, *next.task, state->hints, state->progress));
}

}  // namespace

Downloader::Downloader(const DownloaderHints& hints) : _state(std::make_shared<detail::DownloaderState>()) {
    _state->owner = this;
    _state->hints = hints;
    // Created last, when owner and hints are in place.
    _state->worker = std::make_unique<detail::CurlWorker>(1);
}

Downloader::~Downloader() {
    // Cleared first, so a delivery that still finds the state alive does not call into a destroyed
    // downloader.
    _state->owner = nullptr;
    _state->worker.reset();  // cancels the running task (its temporary file goes) and joins
    _state->queue.clear();
    _state->current.reset();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    // An empty digest turns the check off.
    return createVerifiedDownloadFileTask(url, storagePath, "", identifier);
}

std::shared_ptr<const DownloadTask> Downloader::createVerifiedDownloadFileTask(const std::string& url,
                                                                               const std::string& storagePath,
                                                                               const std::string& expectedMd5,
                                                                               const std::string& identifier) {
    auto task = std::make_shared<const DownloadTask>(DownloadTask{identifier, url, storagePath, expectedMd5});
    // Only warns: the task is still queued and fails in begin, so the caller learns of it through
    // onTaskError like any other failure.
    if (url.empty() || storagePath.empty())
        logAt(LogLevel::Warning, "Downloader: task with an empty URL or storage path will fail");
    _state->queue.push_back({_state->nextId++, task});
    startNext(_state);
    // The callbacks receive this same object, so a caller can recognise its task by address.
    return task;
}

}  // namespace engine::net
