#pragma once

#include "app/Options.h"

#include <string>

// Each returns the process exit code.
int runPlay(const Options& options);
int runCheck(const Options& options);
// Decodes a save file (a path, or a name in the data folder) and prints its records as JSON.
int runSaveDump(const std::string& file);
// Writes such JSON back as a save file.
int runSavePack(const std::string& jsonFile, const std::string& out);
