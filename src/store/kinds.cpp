/*
 * Finds a collection kind by a linear, case-sensitive scan of k_collection_kinds.
 */
#include "store/kinds.h"

const Collection_Kind *Find_Kind(const QString &code)
{
    for (const Collection_Kind &kind : k_collection_kinds)
        if (code == QLatin1String(kind.code))
            return &kind;
    return nullptr;
}
