// season FOLDER -o DIR: paired matches of two configurations against an opponent, until the
// sequential test decides.
#include <iostream>

#include "season/SeasonCommand.h"

int main(int argc, char* argv[]) {
  return runSeasonProgram(argc, argv, std::cout, std::cerr);
}
