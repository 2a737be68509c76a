// What the tests of firmware images share: the board's identity, and the firmware's decompression
// service, which the LZMA path only asks to be there.
#pragma once

#include "tests/firmware/firmware.h"
#include "tools/capsule/capsule_writer.h"

namespace vorn::test {

inline const tools::ImageIdentity kSampleIdentity{"ZELTA Q9-ULTRA", "43", "01", "03/04/2019"};

// Until the next PowerCycle. It unpacks nothing of the standard compression.
void InstallDecompressService(Firmware& firmware);

}  // namespace vorn::test
