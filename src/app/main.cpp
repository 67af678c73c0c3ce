/*
 * Passes the arguments to runConversion and returns its exit status.
 */
#include "app/driver.h"

int main(int argc, char** argv) { return glyphsmith::runConversion(argc, argv); }
