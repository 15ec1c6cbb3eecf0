// Writes accrua-cli's bash completion (cli/bash_completion.h) into the file
// its argument names; run when the tool is built.
#include <fstream>
#include <iostream>

#include "cli/bash_completion.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: accrua-cli-completion FILE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << accrua::cli::bashCompletionScript(accrua::cli::allCommands());
  out.close();
  if (!out) {
    std::cerr << "accrua-cli-completion: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
