/*
 * Hands the command line to RunBalanceTool and returns its exit code.
 */
#include "tools/balance/BalanceTool.h"

int main(int argc, char** argv) {
    return RunBalanceTool(argc, argv);
}
