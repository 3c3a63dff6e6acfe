// A pick-list file built from the input, damaged and read: see fuzz_damaged.h.
#include "fuzz_damaged.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return Fuzz_Damaged_File(record_damage::File_Kind::Pick_List, data, size);
}
