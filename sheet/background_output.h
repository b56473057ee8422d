// A stream buffer that passes everything on to another one from a thread of its own.
//
// A sheet of a whole pool is hundreds of megabytes, and handing them to a pipe or a file costs
// the system a copy of each byte: as long, nearly, as `cat` takes for the same bytes. Written
// from the thread that formats them, that copy comes on top of the formatting; from a thread of
// its own it goes on beside it, on the other core. So the bytes collect in one block of
// kBlock bytes while the other block, the one before, is written by the thread; a full block
// waits only until the one before is written, and then they trade places. A text of kBlock or
// more, such as a part of a sheet made on another core, is not copied into a block: the thread
// writes it from where it is, after the block before it, and the call returns once it is
// written. The bytes reach the target in the order they came, unchanged.
//
// The thread starts with the first full block; a short text is written by the calling thread
// itself, at sync() or at the end. A target that fails (writes less than it was given) is reported
// by every later write, which then takes nothing, and by sync(); a failure shows itself a block or
// two after the bytes it lost. Memory: two blocks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <streambuf>
#include <thread>
#include <vector>

namespace aufgaben {

class BackgroundOutput final : public std::streambuf {
 public:
  static constexpr std::size_t kBlock = 256 * 1024;

  // Everything goes to `target`, which nothing else may use while this buffer lives.
  explicit BackgroundOutput(std::streambuf& target);
  BackgroundOutput(const BackgroundOutput&) = delete;
  BackgroundOutput& operator=(const BackgroundOutput&) = delete;
  // Writes what is left and ends the thread.
  ~BackgroundOutput() override;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int_type overflow(int_type c) override;
  // Writes everything so far and syncs the target; -1 where anything was lost.
  int sync() override;

 private:
  // Hands the filling block to the thread once the one before is written.
  void hand_over();
  // Hands the caller's text to the thread once the block before is written; the caller keeps
  // it unchanged until it is written.
  void hand_over(const char* text, std::size_t count);
  // Waits until the thread has written every block handed to it.
  void wait_until_written();
  void run();

  std::streambuf& target_;
  std::vector<char> filling_;  // of this thread
  std::vector<char> writing_;  // of the writing thread while `pending_`
  std::mutex mutex_;
  std::condition_variable changed_;
  bool pending_ = false;  // writing_, or borrowed_ where set, holds a text to write
  const char* borrowed_ = nullptr;
  std::size_t borrowed_size_ = 0;
  bool stop_ = false;
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace aufgaben
