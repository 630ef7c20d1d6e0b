// kivdb: every job of the dialog builder library on files, one subcommand
// per job.
#include "tools/command.h"

int main(int argc, char** argv) { return kivdb_tool::RunTool(argc, argv); }
