// The real console: standard input and output of the process.
#pragma once

#include <memory>

#include "console/console_input.h"
#include "console/console_output.h"

namespace aufgaben {

// Standard input (file descriptor 0) and standard output (file descriptor 1) in the
// platform's convention: as they are on Linux; on Windows in binary mode, with CR LF line ends
// translated both ways. Only the program's entry creates one.
class SystemConsole {
 public:
  SystemConsole();
  ~SystemConsole();
  SystemConsole(const SystemConsole&) = delete;
  SystemConsole& operator=(const SystemConsole&) = delete;

  InputSource& input();
  OutputSink& output();

 private:
  struct Streams;
  std::unique_ptr<Streams> streams_;
};

}  // namespace aufgaben
