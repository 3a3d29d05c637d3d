#pragma once

#include "engine/core/TypeRegistry.h"

#include <string>

// A reward or a payment: a label and an amount. Passed in argument lists as a shared record.
struct RewardID {
  std::string name;  // a label; no component reads it
  float amount = 0;

  static void reflect(engine::TypeRegistry& r);
};
