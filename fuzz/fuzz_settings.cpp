// Feeds arbitrary bytes to the settings file's reader. Besides not crashing:
// what it reads writes out and reads back the same, every section and key
// with its value, so a save never loses what the file held; and values set
// by the program (not kept as read) write out and read back as set.
#include "fuzz_support.h"

#include "platform/settings_ini.h"

namespace {

using settings_ini::Sections;

bool same(const Sections &a, const Sections &b)
{
    if (a.size() != b.size())
        return false;
    for (auto s = a.begin(), t = b.begin(); s != a.end(); ++s, ++t) {
        if (s->first != t->first || s->second.size() != t->second.size())
            return false;
        for (auto k = s->second.begin(), l = t->second.begin(); k != s->second.end(); ++k, ++l)
            if (k->first != l->first || k->second.valid != l->second.valid ||
                (k->second.valid && k->second.value != l->second.value))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Sections read = settings_ini::parse(Fuzz_Bytes(data, size));
    Fuzz_Check(same(read, settings_ini::parse(settings_ini::write(read))),
               "the settings read write out and read back otherwise");

    Sections set;
    for (const auto &[section, keys] : read)
        for (const auto &[key, entry] : keys) {
            settings_ini::Entry fresh;
            fresh.value = entry.value;
            fresh.valid = entry.valid;
            set[section][key] = fresh;
        }
    Fuzz_Check(same(set, settings_ini::parse(settings_ini::write(set))),
               "settings set by the program write out and read back otherwise");
    return 0;
}
