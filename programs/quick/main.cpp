/*
 * Starts the quick viewer by handing its body, RunQuickViewer, to RunProgram.
 */
#include "programs/quick/program_main.h"
#include "programs/quick/quick_viewer.h"

int main(int argc, char** argv) {
  return zarpo::RunProgram("zarpoq", zarpo::Program::Quick, argc, argv, zarpo::RunQuickViewer);
}
