// The console program aufgabengenerator. Arguments and environment are ignored.
#include "app/program_flow.h"
#include "console/system_console.h"

int main() {
  aufgaben::SystemConsole console;
  aufgaben::ConsoleOutput output(console.output());
  aufgaben::ConsoleInput input(console.input(), output);
  return aufgaben::run_program(input, output);
}
