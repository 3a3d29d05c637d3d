// The JSON form of a document, for developer tools (the save-file inspector's dump and pack).
//
// toJson lists the objects in the order and under the ids the encoder gives them, which are the
// ids in a file .NET wrote: classes with their library and members (name, declared type, value),
// strings, and arrays. Value types (enums, structs) appear inline where they are held; a string
// that is referenced more than once carries an id at its first use and is {"ref": id} after.
// fromJson reads that form back; encoding its result gives the same bytes as the original.
#pragma once

#include "engine/core/Result.h"
#include "engine/storage/nrbf/Document.h"

#include <string>
#include <string_view>

namespace engine::storage::nrbf {

Result<std::string> toJson(const Document& doc);
Result<Document> fromJson(std::string_view json);

}  // namespace engine::storage::nrbf
