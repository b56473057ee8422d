#include "sheet/background_output.h"

#include <cassert>

namespace aufgaben {

BackgroundOutput::BackgroundOutput(std::streambuf& target) : target_(target) {
  filling_.reserve(kBlock);
}

BackgroundOutput::~BackgroundOutput() {
  sync();
  if (thread_.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
}

std::streamsize BackgroundOutput::xsputn(const char* text, std::streamsize count) {
  if (failed_.load(std::memory_order_relaxed)) return 0;
  if (static_cast<std::size_t>(count) >= kBlock) {
    // A long text is written by the thread from where it is, without a copy; it is the
    // caller's again once written.
    if (!filling_.empty()) hand_over();
    hand_over(text, static_cast<std::size_t>(count));
    wait_until_written();
    return failed_ ? 0 : count;
  }
  filling_.insert(filling_.end(), text, text + count);
  if (filling_.size() >= kBlock) hand_over();
  return count;
}

BackgroundOutput::int_type BackgroundOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

int BackgroundOutput::sync() {
  if (!thread_.joinable()) {
    // Nothing was handed over yet: a short text goes out from here, without a thread.
    const auto size = static_cast<std::streamsize>(filling_.size());
    if (!failed_ && target_.sputn(filling_.data(), size) != size) failed_ = true;
    filling_.clear();
  } else {
    if (!filling_.empty()) hand_over();
    wait_until_written();
  }
  // The thread is idle now: the target is this thread's to sync.
  if (target_.pubsync() != 0) failed_ = true;
  return failed_ ? -1 : 0;
}

void BackgroundOutput::hand_over() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !pending_; });
  filling_.swap(writing_);
  pending_ = true;
  borrowed_ = nullptr;
  lock.unlock();
  changed_.notify_all();
  filling_.clear();
  filling_.reserve(kBlock);
}

void BackgroundOutput::hand_over(const char* text, std::size_t count) {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !pending_; });
  pending_ = true;
  borrowed_ = text;
  borrowed_size_ = count;
  lock.unlock();
  changed_.notify_all();
}

void BackgroundOutput::wait_until_written() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !pending_; });
}

void BackgroundOutput::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;  // stopped, with nothing left
    const char* const text = borrowed_ ? borrowed_ : writing_.data();
    const auto size = static_cast<std::streamsize>(borrowed_ ? borrowed_size_ : writing_.size());
    lock.unlock();
    // The text is this thread's until pending_ is cleared.
    if (!failed_ && target_.sputn(text, size) != size) failed_ = true;
    lock.lock();
    pending_ = false;
    changed_.notify_all();
  }
}

}  // namespace aufgaben
