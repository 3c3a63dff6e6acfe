/*
 * Gathers the collection kinds into one table and looks a kind up by its code. The macro list is
 * expanded twice, first to declare the definitions and then to take their addresses, so
 * declarations and table cannot drift apart, and the table keeps the order of the list. Both
 * finders walk that table and hand out pointers into the definitions themselves; nothing is
 * copied.
 */
#include "collections/kinds/kind_definition.h"

#include <cstring>

// Every built kind, one line each; its definition is collections/kinds/<kind>.cpp.
#define TAVRO_COLLECTION_KINDS(X)                                                                  \
    X(k_stamp)                                                                                     \
    X(k_coin)                                                                                      \
    X(k_note)                                                                                      \
    X(k_carnival)                                                                                  \
    X(k_antik)                                                                                     \
    X(k_map)                                                                                       \
    X(k_photo)                                                                                     \
    X(k_video)                                                                                     \
    X(k_art)                                                                                       \
    X(k_ceramic)                                                                                   \
    X(k_book)                                                                                      \
    X(k_my_collection)

// A name listed without a matching definition compiles here and fails at link time.
#define TAVRO_DECLARE_KIND(name) extern const Kind_Definition name;
TAVRO_COLLECTION_KINDS(TAVRO_DECLARE_KIND)
#undef TAVRO_DECLARE_KIND

namespace {

#define TAVRO_KIND_ADDRESS(name) &name,
constexpr const Kind_Definition *k_kinds[] = {TAVRO_COLLECTION_KINDS(TAVRO_KIND_ADDRESS)};
#undef TAVRO_KIND_ADDRESS

} // namespace

std::span<const Kind_Definition *const> All_Kinds()
{
    return k_kinds;
}

// The match on form.code is exact and case-sensitive. The first match wins, so codes must differ
// between kinds; null means no kind has the code.
const Kind_Definition *Find_Kind_Definition(const QString &code)
{
    for (const Kind_Definition *kind : k_kinds)
        if (code == QLatin1String(kind->form.code))
            return kind;
    return nullptr;
}

// The same search for a plain C string, which must not be null because strcmp reads it. The result
// points inside the kind's definition.
const Collection_Form_Kind *Find_Form_Kind(const char *code)
{
    for (const Kind_Definition *kind : k_kinds)
        if (std::strcmp(kind->form.code, code) == 0)
            return &kind->form;
    return nullptr;
}
