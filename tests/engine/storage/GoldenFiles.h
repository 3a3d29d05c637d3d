// The files .NET's BinaryFormatter wrote for the save records, shared by the codec tests.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage::testing {

inline constexpr std::array<std::string_view, 12> kGoldenFiles = {
    "int.dat",
    "float.dat",
    "bool.dat",
    "string.dat",
    "datetime.dat",
    "json.dat",
    "LevelSaveData.dat",
    "SoundData.dat",
    "DailyGiftsData.dat",
    "SessionsData.dat",
    "SessionsDataSharedString.dat",
    "Inventory.dat",
};

// The library name the golden files carry.
inline constexpr std::string_view kGoldenLibrary =
    "nrbf-peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline std::filesystem::path goldenDir() {
  return std::filesystem::path(GAPSHOT_TESTDATA_DIR) / "nrbf";
}

inline std::vector<std::uint8_t> readGolden(std::string_view name) {
  std::ifstream in(goldenDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace engine::storage::testing
