// The stream buffer of a writer beside the sheet's own: its bytes go into the text of the part
// it writes (engine/side_by_side.h), and nowhere in between.
#pragma once

#include <streambuf>
#include <string>

namespace aufgaben {

// Bytes written into a string: the stream of a writer whose entries join the sheet after
// those before them. Without a string (before the first and after each part) the bytes are
// dropped, so that a writer left with bytes of a failed part never writes into a string that
// is gone.
class StringSink final : public std::streambuf {
 public:
  void write_into(std::string* target) { target_ = target; }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    if (target_ != nullptr) target_->append(text, static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (target_ != nullptr && !traits_type::eq_int_type(c, traits_type::eof())) {
      target_->push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }

 private:
  std::string* target_ = nullptr;
};

// Points a sink at a string for as long as it lives, however the part it writes ends.
class WritingInto {
 public:
  WritingInto(StringSink& sink, std::string& target) : sink_(sink) { sink_.write_into(&target); }
  WritingInto(const WritingInto&) = delete;
  WritingInto& operator=(const WritingInto&) = delete;
  ~WritingInto() { sink_.write_into(nullptr); }

 private:
  StringSink& sink_;
};

}  // namespace aufgaben
