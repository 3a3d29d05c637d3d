/*
 * Declares the single call that registers the presentation types for reflection.
 */
#pragma once

#include "engine/core/TypeRegistry.h"

void registerPresentationTypes(engine::TypeRegistry& r);
