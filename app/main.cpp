// The console program aufgabengenerator. Arguments and environment are ignored.
#include <cstdio>

#include "app/program_flow.h"
#include "console/system_console.h"

int main() {
  aufgaben::SystemConsole console;
  aufgaben::ConsoleOutput output(console.output());
  aufgaben::ConsoleInput input(console.input(), output);
  const int status = aufgaben::run_program(input, output);
  // The run stopped because its output could not be written: stderr says so in one line.
  if (status == 1)
    std::fputs("aufgabengenerator: die Ausgabe konnte nicht geschrieben werden\n", stderr);
  return status;
}
