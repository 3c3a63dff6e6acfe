#include "store/text_collation.h"

#include <QLocale>

namespace {

// The C locale has no collation of its own (Qt then compares code units, case
// counting); the system's texts are then ordered as in English.
QLocale collation_locale()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}

} // namespace

Text_Collation::Text_Collation() : collator_(collation_locale())
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setNumericMode(false);
    collator_.setIgnorePunctuation(false);
}
