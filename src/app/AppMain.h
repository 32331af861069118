/*
 * Declares app::run, which takes the process's argument count and vector.
 */
#pragma once

namespace app {
int run(int argc, char** argv);
}
