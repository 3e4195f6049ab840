/*
 * Hands RunListViewer to RunProgram as the list program's body.
 */
#include "programs/list/list_viewer.h"
#include "programs/quick/program_main.h"

int main(int argc, char** argv) {
  return zarpo::RunProgram("zarpol", zarpo::Program::List, argc, argv, zarpo::RunListViewer);
}
