#pragma once
// Hand-over of network completions to the main thread.
//
// The workers of engine/net never run game code: every completion (HTTP response callback,
// download success, error and progress) is handed to the main-thread poster, which must queue the
// function and run it later on the main thread, in the order posted. Until the application installs
// a poster, completions wait in a queue of this module that drainCompletions() runs; tests call it
// from their "main" thread.
//
// The Director wires the module to its scheduler with one line at start-up:
//   engine::net::setMainThreadPoster(
//       [scheduler](std::function<void()> f) { scheduler->performFunctionInMainThread(std::move(f)); });
#include <cstddef>
#include <functional>

namespace engine::net {

using MainThreadPoster = std::function<void(std::function<void()>)>;

// Installs the poster; nullptr restores the module's own queue. Functions already waiting in the
// module's queue are handed to the new poster first, in order. Safe from any thread.
// The poster is called from worker threads under this module's lock: it must only queue the
// function (never run it in place) and must not call back into this module.
void setMainThreadPoster(MainThreadPoster poster);

// Runs, on the calling thread, the functions that wait in the module's own queue (those queued
// before the call; later ones wait for the next call). Returns how many ran. Main thread only.
// Does nothing while a poster is installed (its queue is the scheduler's).
size_t drainCompletions();

// Hands a function to the poster (or the module's queue). Safe from any thread; used by the
// workers of this module.
void postToMainThread(std::function<void()> function);

}  // namespace engine::net
