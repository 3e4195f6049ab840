/*
 * Runs the slide show through the start-up code shared by the programs.
 */
#include "programs/quick/program_main.h"
#include "programs/show/slide_show.h"

int main(int argc, char** argv) {
  return zarpo::RunProgram("zarposs", zarpo::Program::Show, argc, argv, zarpo::RunSlideShow);
}
