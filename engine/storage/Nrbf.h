// The MS-NRBF codec (the .NET binary object-graph format of the save files): the document model,
// decode/encode, the builders and readers for .NET's common shapes, and the JSON form.
#pragma once

#include "engine/storage/nrbf/Codec.h"
#include "engine/storage/nrbf/Document.h"
#include "engine/storage/nrbf/Json.h"
#include "engine/storage/nrbf/MemberType.h"
#include "engine/storage/nrbf/Objects.h"
#include "engine/storage/nrbf/Shapes.h"
#include "engine/storage/nrbf/Types.h"
#include "engine/storage/nrbf/Value.h"
