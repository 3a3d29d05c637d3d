// `gapshot sim --careers`: the balance lab. Each career plays in a process of its own (the
// runtime keeps state per process), in a fresh save folder; the careers of a run are its parts,
// merged as `gapshot sim merge` merges shards, so the summary is the same whatever the number of
// jobs or shards.
#pragma once

#include "app/LabSummary.h"
#include "app/Options.h"

#include <string>

struct LabRun {
  LabPlan plan;
  int shardIndex = 1;   // this run plays shard shardIndex of shardCount: careers u with
  int shardCount = 1;   // u % shardCount == shardIndex - 1, counted over skills, then careers
  int jobs = 1;         // careers played at once
  std::string program;  // the gapshot executable the careers run in
  bool json = false;
  std::string report;  // an HTML page to write; empty: none
};

// Plays the run's careers and prints its summary; returns the exit code.
int runLab(const Options& options, const LabRun& run);

// Prints a summary (and writes its page) as runLab does; 1 when a career in it failed.
int printLabSummary(const nlohmann::json& summary, bool json, const std::string& report);
