#pragma once

#include "app/Options.h"

// Each returns the process exit code.
int runPlay(const Options& options);
int runCheck(const Options& options);
